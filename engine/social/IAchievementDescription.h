// engine/social/IAchievementDescription.h - what an achievement is: its texts and its worth
#pragma once

#include <string>

#include "engine/core/Ref.h"

namespace engine {
class Texture2D;
}

namespace engine::social {

class IAchievementDescription {
public:
    virtual ~IAchievementDescription() = default;

    virtual std::string id() const = 0;                        // the platform's id
    virtual void SetId(const std::string& value) = 0;
    virtual std::string title() const = 0;                     // name shown to players
    virtual Ref<Texture2D> image() const = 0;                  // icon; may be empty
    virtual std::string achievedDescription() const = 0;       // text once unlocked
    virtual std::string unachievedDescription() const = 0;     // text while locked
    virtual bool hidden() const = 0;                           // not shown until unlocked
    virtual int points() const = 0;                            // worth in points
};

}  // namespace engine::social
