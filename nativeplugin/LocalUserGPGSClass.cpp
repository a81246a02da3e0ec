// nativeplugin/LocalUserGPGSClass.cpp - sign-in of the local player

#include "nativeplugin/LocalUserGPGSClass.h"

#include "engine/platform/Log.h"
#include "nativeplugin/PluginClassRegistry.h"

namespace nativeplugin {

// Binds four Java method names to the shared games store. Sign-in state lives in that store rather
// than in a member here, so each query reads it afresh under the local player's name. Authenticate
// writes the sign-in and answers through a callback, while the queries return their result
// directly. A runtime::Error from the store is logged and becomes false or an empty string instead
// of reaching the caller.
NATIVEPLUGIN_CLASS(LocalUserGPGSClass);

namespace {

using engine::JavaResult;
using engine::JavaType;

}  // namespace

// Declares the class's methods.
LocalUserGPGSClass::LocalUserGPGSClass(const PluginContext& context)
    : PluginClass(kClassName, context), service(GamesService::For(context.DataFolder())) {
    AddMethod("ZuLocalUserGPGSAuthenticate", JavaResult::Void, {JavaType::Proxy}, [this](const engine::JavaArgs& a) {
        Authenticate(engine::UnboxProxy(a[0]));
        return runtime::Value();
    });
    AddMethod("ZuLocalUserGPGSIsAuthenticated", JavaResult::Bool, {},
              [this](const engine::JavaArgs&) { return runtime::Value(IsAuthenticated()); });
    AddMethod("ZuLocalUserGPGSIsUnderage", JavaResult::Bool, {},
              [](const engine::JavaArgs&) { return runtime::Value(false); });
    AddMethod("ZuLocalUserGPGSGetCurrentPlayerJSON", JavaResult::String, {},
              [this](const engine::JavaArgs&) { return runtime::Value(CurrentPlayerJson()); });
}

// Signs the local player in; the answer comes on the plugin's thread.
void LocalUserGPGSClass::Authenticate(const std::shared_ptr<engine::JavaProxy>& answer) {
    bool signedIn = false;
    try {
        service->Store().SignIn(GamesService::LocalPlayerName(), GamesService::NowMillis());
        // Reached only when SignIn returned without throwing, so a store failure leaves the flag
        // false.
        signedIn = true;
    } catch (const runtime::Error& error) {
        engine::Log::Warning(std::string("The games service could not sign the player in: ") + error.what());
    }
    // Stands after the try block so that the proxy is answered on both paths, true after a sign-in
    // and false after a caught error.
    Context().CallBack(answer, {runtime::Value(signedIn)});
}

// True while a player is signed in.
bool LocalUserGPGSClass::IsAuthenticated() {
    try {
        return service->Store().SignedInPlayer(GamesService::LocalPlayerName()).has_value();
    } catch (const runtime::Error& error) {
        engine::Log::Warning(std::string("The games service could not read the player: ") + error.what());
        // An unreadable store gives the same answer as a signed-out player; only the log tells the
        // two apart.
        return false;
    }
}

// The signed-in player's record, "" while signed out.
std::string LocalUserGPGSClass::CurrentPlayerJson() {
    try {
        std::optional<GamesStore::Player> player = service->Store().SignedInPlayer(GamesService::LocalPlayerName());
        return player ? GamesService::PlayerJson(*player) : std::string();
    } catch (const runtime::Error& error) {
        engine::Log::Warning(std::string("The games service could not read the player: ") + error.what());
        return "";
    }
}

}  // namespace nativeplugin
