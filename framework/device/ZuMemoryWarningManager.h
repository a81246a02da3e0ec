// framework/device/ZuMemoryWarningManager.h - the callbacks run on a low-memory warning
//
// Register callbacks from the main thread; MemoryWarningCallback raises them all when the
// platform reports that memory runs low. The first registration (or unregistration) hands the
// plugin's activity class one proxy of MemoryWarningCallback ("ZuActivitySetCallbackMemoryWarning",
// delay -1), so the callbacks run on the plugin's thread and must hand work on engine objects to
// the main thread. A plugin without that method leaves the warnings off: the failure is logged
// as a warning and the callbacks stay registered for anything else that raises them.
#pragma once

#include "runtime/Delegate.h"

class ZuMemoryWarningManager {
public:
    static constexpr const char* METHOD_SET_CALLBACK_MEMORY_WARNING = "ZuActivitySetCallbackMemoryWarning";

    using ZuMemoryManagerDelegate = void (*)();   // the shape of a callback handed to native code

    // Initialize, then adds callback.
    static void RegisterMemoryWarning(const runtime::Action<>& callback);
    // Initialize, then removes callback.
    static void UnregisterMemoryWarning(const runtime::Action<>& callback);
    static bool IsInitialized() { return initialized; }

    // Forgets the callbacks and the initialisation, as in a fresh process. Tests only.
    static void ResetForTesting();

private:
    // The first time: registers the warning proxy with the plugin.
    static void Initialize();
    // Raises OnMemoryWarning when it has callbacks; the entry a native warning calls.
    static void MemoryWarningCallback();

    static inline runtime::Action<> OnMemoryWarning;   // the registered callbacks
    static inline bool initialized = false;            // Initialize has run
};
