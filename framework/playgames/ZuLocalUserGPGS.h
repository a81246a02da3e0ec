// framework/playgames/ZuLocalUserGPGS.h - the signed-in player of the games service
//
// One lazily made instance. Its calls go straight to the plugin class
// "com.zucore.ZuSocialGPGS.ZuLocalUserGPGS" (not through the facade of ZuAndroidJavaSingletone).
// authenticated() and underage() ask the plugin on every read. Authenticate signs in; its
// answer runs on the plugin's thread, where a success reads the player record (JSON) and takes
// its id and displayName, and then the caller's callback runs there too. An empty or
// unreadable record leaves the profile as it was; the callback still receives true. Friends
// are not supported: friends(), the two-argument Authenticate and LoadFriends raise
// runtime::NotImplementedError.
#pragma once

#include <memory>
#include <string>

#include "engine/java/JavaClass.h"
#include "engine/social/ILocalUser.h"
#include "framework/playgames/ZuUserProfileGPGS.h"

class ZuLocalUserGPGS : public ZuUserProfileGPGS, public engine::social::ILocalUser {
public:
    static constexpr const char* METHOD_AUTHENTICATE = "ZuLocalUserGPGSAuthenticate";
    static constexpr const char* METHOD_IS_AUTHENTICATED = "ZuLocalUserGPGSIsAuthenticated";
    static constexpr const char* METHOD_IS_UNDERAGE = "ZuLocalUserGPGSIsUnderage";
    static constexpr const char* METHOD_GET_CURRENT_PLAYER_JSON = "ZuLocalUserGPGSGetCurrentPlayerJSON";
    static constexpr const char* METHOD_LOAD_FRIENDS = "ZuLocalUserGPGSLoadFriends";   // not called
    static constexpr const char* METHOD_GET_FRIENDS = "ZuLocalUserGPGSFriends";        // not called

    static ZuLocalUserGPGS& Instance();                                  // the single instance
    static std::shared_ptr<ZuLocalUserGPGS> SharedInstance();           // the same, shared

    void Authenticate(const runtime::Action<bool>& callback) override;  // sign-in
    bool authenticated() const override;                                // asks the plugin
    Friends friends() const override;                                   // not implemented
    bool underage() const override;                                     // asks the plugin
    void Authenticate(const runtime::Action<bool, std::string>& callback) override;  // not implemented
    void LoadFriends(const runtime::Action<bool>& callback) override;   // not implemented

    // The plugin class "com.zucore." + ZuSocialGPGS + "." + ZuLocalUserGPGS, opened on first use.
    static engine::JavaClass ClassLocalUser();
    // Empties the profile, as in a fresh process. Tests only.
    void ForgetProfileForTesting() { CopyFields(ZuNativeUserProfile{}); }

private:
    // The sign-in answer, on the plugin's thread.
    void OnAuthenticated(bool success, const runtime::Action<bool>& callback);
};
