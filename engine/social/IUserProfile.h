// engine/social/IUserProfile.h - a player as the social platform knows them
//
// Platforms implement it; generic game code reads it. The image is a texture the platform
// may leave empty.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/social/UserState.h"

namespace engine {
class Texture2D;
}

namespace engine::social {

class IUserProfile {
public:
    virtual ~IUserProfile() = default;

    virtual std::string userName() const = 0;             // display name
    virtual std::string id() const = 0;                   // the platform's player id
    virtual bool isFriend() const = 0;                    // a friend of the local player
    virtual UserState state() const = 0;                  // presence
    virtual Ref<Texture2D> image() const = 0;             // avatar; may be empty
};

}  // namespace engine::social
