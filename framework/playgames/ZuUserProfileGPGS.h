// framework/playgames/ZuUserProfileGPGS.h - a player of the games service as the engine sees one
//
// Keeps the id and display name of a plugin player record; friendship and image are never
// set and the state is always Online. The two strings may be replaced on the plugin's thread
// (a sign-in answer) while the main thread reads them, so they are guarded.
#pragma once

#include <mutex>
#include <string>

#include "engine/social/IUserProfile.h"
#include "framework/playgames/ZuNativeUserProfile.h"

class ZuUserProfileGPGS : public virtual engine::social::IUserProfile {
public:
    ZuUserProfileGPGS() = default;                                   // empty id and name
    explicit ZuUserProfileGPGS(const ZuNativeUserProfile& profile);  // id and displayName

    std::string userName() const override;                          // _userName
    std::string id() const override;                                // _id
    bool isFriend() const override { return _isFriend; }            // never set: false
    engine::social::UserState state() const override { return engine::social::UserState::Online; }
    engine::Ref<engine::Texture2D> image() const override { return _image; }  // never set: empty

protected:
    // Copies the record's id and displayName; name, title and image addresses are not kept.
    void CopyFields(const ZuNativeUserProfile& profile);

private:
    mutable std::mutex fieldsMutex;          // guards the two strings
    std::string _id;                         // the player id
    std::string _userName;                   // the display name
    bool _isFriend = false;                  // never set
    engine::Ref<engine::Texture2D> _image;   // never set
};
