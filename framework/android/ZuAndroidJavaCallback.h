// framework/android/ZuAndroidJavaCallback.h - callback proxies the native plugin can call
//
// ProxyCallback wraps a delegate and a delay into a new proxy of the plugin's callback
// interface ("com.zucore.ZuActivity.IZuCoreCallback"); pass it to a plugin call with
// engine::BoxProxy. The proxy has twelve OnCallback overloads, one per parameter list below;
// the bridge picks the one whose parameter types match the plugin's call (a call no overload
// takes is refused with engine::JavaError) and the proxy forwards the arguments to its
// ZuAndroidCallback (ZuAndroidCallback.h: at once on the plugin's thread for a negative delay,
// else on the main thread through the scheduler). A proxy may be called any number of times,
// from any thread; it lives as long as the plugin or a caller holds it.
//
// Pass a typed action, so that the overload is plain:
//     ZuAndroidJavaCallback::ProxyCallback(runtime::Action<bool>(&ZuActivity::InvokeOnChangeVisibleState), -1);
//
// Making a proxy (main thread) also makes the scene object "AndroidCallbacksDummy", the owner of
// deferred callbacks, when it does not exist (never made, or gone with its scene). A proxy with
// a delay of 0 or more makes sure the scheduler exists, so that a later call from the plugin's
// thread finds it.
//
// Deferred callbacks outlive their dummy: when it goes (a scene load), the tasks it owns move,
// at the start of the next frame, to a fresh dummy in the active scene, keeping the time they
// have waited, so every deferred call runs exactly once. The plugin's thread never asks whether
// the dummy is alive (only the main thread may); it hands its task to the dummy in the slot, or,
// when the slot was emptied by the dummy's end, to the main thread, which makes a new one.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/java/JavaProxy.h"
#include "runtime/Delegate.h"

class ZuAndroidJavaCallback {
public:
    using Proxy = std::shared_ptr<engine::JavaProxy>;

    static Proxy ProxyCallback(const runtime::Action<>& callback, float time);
    static Proxy ProxyCallback(const runtime::Action<std::string>& callback, float time);
    static Proxy ProxyCallback(const runtime::Action<std::string, bool>& callback, float time);
    static Proxy ProxyCallback(const runtime::Action<std::string, int>& callback, float time);
    static Proxy ProxyCallback(const runtime::Action<std::string, std::string>& callback, float time);
    static Proxy ProxyCallback(const runtime::Action<std::string, std::string, bool, bool>& callback, float time);
    static Proxy ProxyCallback(const runtime::Action<bool>& callback, float time);
    static Proxy ProxyCallback(const runtime::Action<int>& callback, float time);
    static Proxy ProxyCallback(const runtime::Action<std::string, std::string, std::string, int>& callback, float time);
    static Proxy ProxyCallback(const runtime::Action<std::string, std::string, int>& callback, float time);
    static Proxy ProxyCallback(const runtime::Action<std::string, std::string, int, int>& callback, float time);
    static Proxy ProxyCallback(const runtime::Action<int, bool>& callback, float time);

    // The current "AndroidCallbacksDummy" (absent before the first proxy and after its scene
    // went). Any thread may take the handle; only the main thread may ask whether it is alive.
    static engine::Ref<engine::SceneObject> DummyObject();
    // The dummy object, made first when it does not exist. Main thread only.
    static engine::Ref<engine::SceneObject> EnsureDummyObject();
    // A one-shot task of the dummy, run on the main thread once `delay` seconds of unscaled
    // time have passed (0: at the scheduler's next update). Any thread.
    static void CallOnMainThread(const runtime::Action<>& task, float delay);

private:
    class CallbackProxy;
};
