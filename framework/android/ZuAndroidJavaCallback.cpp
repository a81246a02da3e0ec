// framework/android/ZuAndroidJavaCallback.cpp - the callback proxy and its twelve overloads

#include "framework/android/ZuAndroidJavaCallback.h"

#include <mutex>

#include "framework/android/ZuAndroidCallback.h"
#include "framework/android/ZuNativePlugin.h"
#include "framework/core/Scheduler.h"

namespace {

std::mutex dummyMutex;                                  // guards dummyObject
engine::Ref<engine::SceneObject> dummyObject;           // the owner of deferred callbacks

}  // namespace

// The proxy of the plugin's callback interface; each OnCallback forwards to its holder.
class ZuAndroidJavaCallback::CallbackProxy : public engine::JavaProxy {
public:
    static constexpr const char* ZUCORE_INTERFACE_CALLBACK = ZuNativePlugin::CALLBACK_INTERFACE;

    CallbackProxy(ZuAndroidCallback::Delegate callback, float time);

    void OnCallback() { Forward({}); }
    void OnCallback(const std::string& message) { Forward({message}); }
    void OnCallback(const std::string& messageString, bool messageBool) { Forward({messageString, messageBool}); }
    void OnCallback(const std::string& messageString, int messageInt) { Forward({messageString, messageInt}); }
    void OnCallback(const std::string& messageString1, const std::string& messageString2) {
        Forward({messageString1, messageString2});
    }
    void OnCallback(const std::string& messageString1, const std::string& messageString2, bool messageBool1,
                    bool messageBool2) {
        Forward({messageString1, messageString2, messageBool1, messageBool2});
    }
    void OnCallback(bool messageBool) { Forward({messageBool}); }
    void OnCallback(int messageInt) { Forward({messageInt}); }
    void OnCallback(const std::string& messageString1, const std::string& messageString2,
                    const std::string& messageString3, int messageInt) {
        Forward({messageString1, messageString2, messageString3, messageInt});
    }
    void OnCallback(const std::string& messageString1, const std::string& messageString2, int messageInt) {
        Forward({messageString1, messageString2, messageInt});
    }
    void OnCallback(const std::string& messageString1, const std::string& messageString2, int messageInt1,
                    int messageInt2) {
        Forward({messageString1, messageString2, messageInt1, messageInt2});
    }
    void OnCallback(int messageInt, bool messageBool) { Forward({messageInt, messageBool}); }

private:
    // Declares the twelve overloads to the bridge; the plugin's arguments are passed on as they
    // came, so a null string stays null.
    void DeclareOverloads();
    // Hands the arguments to the holder.
    void Forward(std::vector<runtime::Value> args) const {
        if (proxyCallback) proxyCallback->DynamicInvoke(std::move(args));
    }

    std::unique_ptr<ZuAndroidCallback> proxyCallback;   // the holder of the delegate and delay
};

// Makes the dummy object when needed and the holder.
ZuAndroidJavaCallback::CallbackProxy::CallbackProxy(ZuAndroidCallback::Delegate callback, float time)
    : engine::JavaProxy(ZUCORE_INTERFACE_CALLBACK) {
    DeclareOverloads();
    EnsureDummyObject();
    if (time >= 0.0f) Scheduler::Instance();
    proxyCallback = std::make_unique<ZuAndroidCallback>();
    proxyCallback->Setup(std::move(callback), time);
}

// The twelve parameter lists of the callback interface.
void ZuAndroidJavaCallback::CallbackProxy::DeclareOverloads() {
    using engine::JavaType;
    const JavaType S = JavaType::String;
    const JavaType B = JavaType::Bool;
    const JavaType I = JavaType::Int;
    const std::vector<std::vector<JavaType>> lists = {
        {},           {S},          {S, B},       {S, I},       {S, S},       {S, S, B, B},
        {B},          {I},          {S, S, S, I}, {S, S, I},    {S, S, I, I}, {I, B},
    };
    for (const std::vector<JavaType>& parameters : lists)
        AddOverload(ZuNativePlugin::CALLBACK_METHOD, parameters,
                    [this](const engine::JavaArgs& args) { Forward(args); });
}

// ---- Factories ---------------------------------------------------------------------------------

namespace {

// A new proxy around any delegate.
template <class Proxy, class... Args>
std::shared_ptr<engine::JavaProxy> MakeProxy(const runtime::Action<Args...>& callback, float time) {
    return std::make_shared<Proxy>(ZuAndroidCallback::Delegate(callback), time);
}

}  // namespace

#define ZU_PROXY_CALLBACK(...)                                                                               \
    ZuAndroidJavaCallback::Proxy ZuAndroidJavaCallback::ProxyCallback(const runtime::Action<__VA_ARGS__>& callback, \
                                                                      float time) {                          \
        return MakeProxy<CallbackProxy>(callback, time);                                                     \
    }

ZuAndroidJavaCallback::Proxy ZuAndroidJavaCallback::ProxyCallback(const runtime::Action<>& callback, float time) {
    return MakeProxy<CallbackProxy>(callback, time);
}
ZU_PROXY_CALLBACK(std::string)
ZU_PROXY_CALLBACK(std::string, bool)
ZU_PROXY_CALLBACK(std::string, int)
ZU_PROXY_CALLBACK(std::string, std::string)
ZU_PROXY_CALLBACK(std::string, std::string, bool, bool)
ZU_PROXY_CALLBACK(bool)
ZU_PROXY_CALLBACK(int)
ZU_PROXY_CALLBACK(std::string, std::string, std::string, int)
ZU_PROXY_CALLBACK(std::string, std::string, int)
ZU_PROXY_CALLBACK(std::string, std::string, int, int)
ZU_PROXY_CALLBACK(int, bool)

#undef ZU_PROXY_CALLBACK

// The dummy object, made when it does not exist.
engine::Ref<engine::SceneObject> ZuAndroidJavaCallback::EnsureDummyObject() {
    std::lock_guard<std::mutex> lock(dummyMutex);
    if (!dummyObject) dummyObject = engine::SceneObject::Create("AndroidCallbacksDummy");
    return dummyObject;
}

// The current dummy object.
engine::Ref<engine::SceneObject> ZuAndroidJavaCallback::DummyObject() {
    std::lock_guard<std::mutex> lock(dummyMutex);
    return dummyObject;
}
