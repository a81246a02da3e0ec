// framework/device/ZuApplicationStateRegister.h - the application going to and from the background
//
// Initialize subscribes to ZuActivity's visibility event (each call once more: calling it
// twice raises every change twice; nothing unsubscribes). OnApplicationEnteredBackground is then
// raised with true when the application went to the background and false when it came back,
// on the thread that delivers visibility (the plugin's thread). Subscribe from the main thread.
#pragma once

#include "engine/core/Component.h"
#include "runtime/Delegate.h"

class ZuApplicationStateRegister : public engine::CopyableComponent<ZuApplicationStateRegister> {
public:
    static inline runtime::Action<bool> OnApplicationEnteredBackground;   // true: went to the background

    // Subscribes ApplicationChangedState to ZuActivity::OnChangeVisibleState.
    static void Initialize();
    // Raises the event with !result (result is the visibility) when it has subscribers.
    static void ApplicationChangedState(bool result);
};
