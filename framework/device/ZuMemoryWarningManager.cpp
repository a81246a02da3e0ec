// framework/device/ZuMemoryWarningManager.cpp - registration and the native warning entry
#include "framework/device/ZuMemoryWarningManager.h"

#include <string>

#include "engine/java/JavaValues.h"
#include "framework/android/ZuAndroidJavaCallback.h"
#include "framework/android/ZuAndroidJavaSingletone.h"
#include "framework/core/CustomDebug.h"
#include "framework/device/ZuActivity.h"

// Adds the callback after the first-time set-up.
void ZuMemoryWarningManager::RegisterMemoryWarning(const runtime::Action<>& callback) {
    Initialize();
    OnMemoryWarning += callback;
}

// Removes the callback after the first-time set-up.
void ZuMemoryWarningManager::UnregisterMemoryWarning(const runtime::Action<>& callback) {
    Initialize();
    OnMemoryWarning -= callback;
}

// Forgets everything.
void ZuMemoryWarningManager::ResetForTesting() {
    OnMemoryWarning = nullptr;
    initialized = false;
}

// Memory warnings are optional: a plugin that cannot deliver them must not break registration.
void ZuMemoryWarningManager::Initialize() {
    if (initialized) return;
    initialized = true;
    auto proxy = ZuAndroidJavaCallback::ProxyCallback(runtime::Action<>(&ZuMemoryWarningManager::MemoryWarningCallback),
                                                      -1.0f);
    try {
        ZuAndroidJavaSingletone<ZuActivity>::CallStatic(METHOD_SET_CALLBACK_MEMORY_WARNING, {engine::BoxProxy(proxy)});
    } catch (const engine::JavaError& failure) {
        CustomDebug::LogWarning(std::string("Memory warnings are not available: ") + failure.what());
    }
}

// Runs on the plugin's thread when the plugin reports low memory.
void ZuMemoryWarningManager::MemoryWarningCallback() {
    if (OnMemoryWarning) OnMemoryWarning();
}
