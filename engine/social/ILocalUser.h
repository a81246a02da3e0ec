// engine/social/ILocalUser.h - the player signed in on this device
//
// Sign-in answers through the callback, possibly on another thread (the platform says which).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/social/IUserProfile.h"
#include "runtime/Delegate.h"

namespace engine::social {

class ILocalUser : public virtual IUserProfile {
public:
    using Friends = std::vector<std::shared_ptr<IUserProfile>>;

    virtual void Authenticate(const runtime::Action<bool>& callback) = 0;                 // sign in
    virtual bool authenticated() const = 0;                                               // signed in now
    virtual Friends friends() const = 0;                                                  // loaded friends
    virtual bool underage() const = 0;                                                    // a minor's account
    virtual void Authenticate(const runtime::Action<bool, std::string>& callback) = 0;   // with an error text
    virtual void LoadFriends(const runtime::Action<bool>& callback) = 0;                  // fills friends
};

}  // namespace engine::social
