// framework/android/ZuAndroidJavaCallback.cpp - the callback proxy, its twelve overloads and the dummy that owns deferred calls

#include "framework/android/ZuAndroidJavaCallback.h"

#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/MainThreadQueue.h"
#include "framework/android/ZuAndroidCallback.h"
#include "framework/android/ZuNativePlugin.h"
#include "framework/core/Scheduler.h"
#include "runtime/Errors.h"

namespace {

std::mutex dummyMutex;                                  // guards dummyObject
engine::Ref<engine::SceneObject> dummyObject;           // the owner of deferred callbacks; emptied when it goes

// The scheduler; once the world has shut its singletons down there is none to defer to. Only
// reads the instance, so the plugin's thread may ask (the proxy made it on the main thread).
Scheduler& RequireScheduler() {
    if (!Scheduler::HasFoundInstance())
        throw runtime::InvalidOperationError("No scheduler is running to deliver a deferred plugin callback");
    return *Scheduler::Instance();
}

// Moves the tasks of a dummy that went to a fresh one (main thread, at the start of a frame).
void MoveTasksOfGoneDummy(const SchedulerTarget& gone) {
    Scheduler* scheduler = Scheduler::InstanceIfExist();
    if (scheduler == nullptr || !scheduler->HasMethodsForTarget(gone)) return;
    scheduler->MoveAllMethodsToTarget(gone, SchedulerTarget(ZuAndroidJavaCallback::EnsureDummyObject()));
}

// Sits on the dummy to tell when it goes. Its tasks cannot move at once: the scene that takes
// the fresh dummy may not exist yet (a load unloads first), so they move at the next frame.
class DummyWatch : public engine::Component {
public:
    // Empties the slot, so that later hand-overs go through the main thread.
    void OnDestroy() override {
        engine::Ref<engine::SceneObject> gone(Owner());
        {
            std::lock_guard<std::mutex> lock(dummyMutex);
            if (dummyObject.LifeRecord() == gone.LifeRecord()) dummyObject.Reset();
        }
        const SchedulerTarget target(gone);
        engine::MainThreadQueue::Post([target] { MoveTasksOfGoneDummy(target); });
    }
};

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

// The dummy object, made when it does not exist (or is dead: the main thread may ask).
engine::Ref<engine::SceneObject> ZuAndroidJavaCallback::EnsureDummyObject() {
    std::lock_guard<std::mutex> lock(dummyMutex);
    if (!dummyObject) {
        engine::SceneObject* dummy = engine::SceneObject::Create("AndroidCallbacksDummy");
        dummy->AddComponent<DummyWatch>();
        dummyObject = dummy;
    }
    return dummyObject;
}

// The current dummy object, whatever its state.
engine::Ref<engine::SceneObject> ZuAndroidJavaCallback::DummyObject() {
    std::lock_guard<std::mutex> lock(dummyMutex);
    return dummyObject;
}

// The task joins the scheduler under the slot's lock, so it is either listed before the dummy's
// end empties the slot (and then moves with the dummy's tasks) or sees the empty slot.
void ZuAndroidJavaCallback::CallOnMainThread(const runtime::Action<>& task, float delay) {
    {
        std::lock_guard<std::mutex> lock(dummyMutex);
        if (dummyObject.RawPointer() != nullptr) {
            RequireScheduler().CallMethodWithDelay(SchedulerTarget(dummyObject), task, delay, true);
            return;
        }
    }
    // No dummy: the main thread makes a fresh one first (the delay then starts at the next frame).
    engine::MainThreadQueue::Post([task, delay] {
        RequireScheduler().CallMethodWithDelay(SchedulerTarget(EnsureDummyObject()), task, delay, true);
    });
}
