// framework/android/ZuAndroidJavaSingletone.h - static calls on the plugin class of a facade type
//
// ZuAndroidJavaSingletone<T> keeps one handle to the plugin class that belongs to the facade
// type T, opened on the first call for T and used by every later one. Its name is
// "com.zucore.{0}.{1}" with the class name in both places; the class name is the one given to
// RegisterClassName before the first call, or else the simple name of T without namespace
// (InternalSingleton::SimpleTypeName, read from the compiler's type information, the same name
// the framework's singletons use), so a facade needs no registration of its own.
//
//     ZuAndroidJavaSingletone<ZuActivity>::CallStatic("ZuActivityShowToast", {text});
//     bool update = ZuAndroidJavaSingletone<ZuActivity>::CallStatic<bool>("ZuActivityIsNeedToUpdate");
//
// Arguments are boxed values (engine/java/JavaValues.h: engine::BoxProxy, BoxStringArray).
// A missing class is an error of the first call that needs it, a missing method an error of
// its call (engine::JavaError). Normally called on the main thread; the handle is guarded, so
// a callback on the plugin's thread may call too.
#pragma once

#include <mutex>
#include <string>

#include "engine/java/JavaClass.h"
#include "framework/android/ZuNativePlugin.h"
#include "framework/core/SimpleTypeName.h"

template <class T>
class ZuAndroidJavaSingletone {
public:
    // Stores name as the class name; after the first call the open handle stays in use.
    static void RegisterClassName(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex);
        className = name;
    }
    // Calls the static plugin method methodName with args; no result.
    static void CallStatic(const std::string& methodName, const engine::JavaArgs& args = {}) {
        Instance().CallStatic(methodName, args);
    }
    // The same, returning the method's bool, int32_t or std::string result.
    template <class ReturnType>
    static ReturnType CallStatic(const std::string& methodName, const engine::JavaArgs& args = {}) {
        return Instance().template CallStatic<ReturnType>(methodName, args);
    }
    // The class name: registered, made by the first call, or empty.
    static std::string ClassName() {
        std::lock_guard<std::mutex> lock(mutex);
        return className;
    }

private:
    // The cached handle, opened on first use; never replaced.
    static engine::JavaClass Instance() {
        std::lock_guard<std::mutex> lock(mutex);
        if (!instance.IsOpen()) {
            if (className.empty()) className = InternalSingleton::SimpleTypeName<T>();
            instance = engine::JavaClass::Open(ZuNativePlugin::ClassName(className));
        }
        return instance;
    }

    static inline std::mutex mutex;               // guards the two below
    static inline engine::JavaClass instance;     // the plugin class of T; empty until the first call
    static inline std::string className;          // empty until registered or first used
};
