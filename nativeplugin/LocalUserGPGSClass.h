// nativeplugin/LocalUserGPGSClass.h - the desktop games service's local-user class
//
// Answers "com.zucore.ZuSocialGPGS.ZuLocalUserGPGS": sign-in of the local player (the
// operating system's user name as the display name, a stable id made at the first sign-in and
// kept in the store), answered true on the plugin's thread (false when the store fails);
// whether a player is signed in (sign-out is remembered across runs); never underage; the
// player record as JSON ("" while signed out).
#pragma once

#include <memory>

#include "nativeplugin/GamesService.h"
#include "nativeplugin/PluginClass.h"

namespace nativeplugin {

class LocalUserGPGSClass : public PluginClass {
public:
    static constexpr const char* kClassName = "com.zucore.ZuSocialGPGS.ZuLocalUserGPGS";

    explicit LocalUserGPGSClass(const PluginContext& context);

private:
    void Authenticate(const std::shared_ptr<engine::JavaProxy>& answer);   // "ZuLocalUserGPGSAuthenticate"
    bool IsAuthenticated();                                               // "ZuLocalUserGPGSIsAuthenticated"
    std::string CurrentPlayerJson();                                      // "ZuLocalUserGPGSGetCurrentPlayerJSON"

    std::shared_ptr<GamesService> service;   // shared with the other games classes
};

}  // namespace nativeplugin
