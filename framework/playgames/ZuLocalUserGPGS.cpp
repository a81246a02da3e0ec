// framework/playgames/ZuLocalUserGPGS.cpp - sign-in and the player record

#include "framework/playgames/ZuLocalUserGPGS.h"

#include <mutex>

#include "engine/java/JavaValues.h"
#include "framework/android/ZuAndroidJavaCallback.h"
#include "framework/core/SimpleTypeName.h"
#include "framework/playgames/ZuSocialGPGS.h"
#include "framework/playgames/ZuPluginAnswer.h"
#include "runtime/Errors.h"


namespace {

std::mutex classMutex;               // guards the handle below
engine::JavaClass classLocalUser;    // opened on first use

}  // namespace

// The single instance, made on first use.
ZuLocalUserGPGS& ZuLocalUserGPGS::Instance() { return *SharedInstance(); }

// The single instance as a shared pointer.
std::shared_ptr<ZuLocalUserGPGS> ZuLocalUserGPGS::SharedInstance() {
    static const std::shared_ptr<ZuLocalUserGPGS> instance(new ZuLocalUserGPGS());
    return instance;
}

// The handle is opened lazily: no plugin host exists while statics are initialised.
engine::JavaClass ZuLocalUserGPGS::ClassLocalUser() {
    std::lock_guard<std::mutex> lock(classMutex);
    if (!classLocalUser.IsOpen())
        classLocalUser = engine::JavaClass::Open("com.zucore." + std::string(InternalSingleton::SimpleTypeName<ZuSocialGPGS>()) +
                                                 "." + InternalSingleton::SimpleTypeName<ZuLocalUserGPGS>());
    return classLocalUser;
}

// Starts the sign-in; the plugin answers once through the proxy.
void ZuLocalUserGPGS::Authenticate(const runtime::Action<bool>& callback) {
    runtime::Action<bool> handler([this, callback](bool success) { OnAuthenticated(success, callback); });
    ClassLocalUser().CallStatic(METHOD_AUTHENTICATE, {engine::BoxProxy(ZuAndroidJavaCallback::ProxyCallback(handler, -1))});
}

// Reads the player record after a success, then answers the caller.
void ZuLocalUserGPGS::OnAuthenticated(bool success, const runtime::Action<bool>& callback) {
    if (success) {
        const std::string json = ClassLocalUser().CallStatic<std::string>(METHOD_GET_CURRENT_PLAYER_JSON);
        if (!json.empty()) {
            if (std::optional<ZuNativeUserProfile> profile = ZuPluginAnswer::ReadRecord<ZuNativeUserProfile>(json))
                CopyFields(*profile);
        }
    }
    if (callback) callback(success);
}

// Asked of the plugin on every read.
bool ZuLocalUserGPGS::authenticated() const { return ClassLocalUser().CallStatic<bool>(METHOD_IS_AUTHENTICATED); }

// Asked of the plugin on every read.
bool ZuLocalUserGPGS::underage() const { return ClassLocalUser().CallStatic<bool>(METHOD_IS_UNDERAGE); }

// Friends are not supported.
ZuLocalUserGPGS::Friends ZuLocalUserGPGS::friends() const { throw runtime::NotImplementedError(); }

// Not supported.
void ZuLocalUserGPGS::Authenticate(const runtime::Action<bool, std::string>&) { throw runtime::NotImplementedError(); }

// Not supported.
void ZuLocalUserGPGS::LoadFriends(const runtime::Action<bool>&) { throw runtime::NotImplementedError(); }
