// framework/core/ScriptableSingleton.h - a settings asset type reachable through a static Instance
//
// Derive as `class ZuVibrationSettings : public ScriptableSingleton<ZuVibrationSettings>` and
// register the type and its fields with the runtime type registry (RUNTIME_TYPE in its .cpp).
// On first use the settings asset named after the type's simple name is read from the
// resources folder (Resources/<FileName>.json, see engine/platform/Resources.h) and cached.
// An asset that is missing or holds another type gives a default-valued T, after the warning
// "No instance of <FileName> found, using default values"; a damaged asset is the platform's
// runtime::FormatError and reaches the caller. Once cached, the instance stays for the life of
// the process. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "framework/core/CustomDebug.h"
#include "framework/core/SimpleTypeName.h"
#include "runtime/TypeRegistry.h"

namespace InternalSingleton {

// The settings asset called name when it holds a `wanted` (or a type derived from it), boxed;
// null when there is no such asset or it holds another type.
runtime::Value LoadSettingsAsset(const std::string& name, const runtime::TypeInfo& wanted);

}  // namespace InternalSingleton

template <class T>
class ScriptableSingleton {
public:
    // The simple name of T, which is also the name of its settings asset.
    static const std::string& FileName() { return InternalSingleton::SimpleTypeName<T>(); }
    // The cached settings; loaded, or made with default values, on first use. Never null.
    static T* Instance();
    // Loads the asset as Instance() does when nothing is cached; never makes a default one.
    static bool DoesInstanceExist();

protected:
    ScriptableSingleton() = default;

private:
    // Caches the asset named FileName when there is one and it is a T.
    static void LoadCached();

    static inline std::shared_ptr<T> cachedInstance;   // empty until loaded or made
};

// ---- Template definitions ------------------------------------------------------------------------

// Caches the asset when it exists and holds a T.
template <class T>
void ScriptableSingleton<T>::LoadCached() {
    runtime::Value asset = InternalSingleton::LoadSettingsAsset(FileName(), *runtime::TypeOf<T>());
    if (!asset.IsNull()) cachedInstance = runtime::Unbox<std::shared_ptr<T>>(asset);
}

// The cached settings, or defaults after one warning when there is no asset.
template <class T>
T* ScriptableSingleton<T>::Instance() {
    if (!cachedInstance) LoadCached();
    if (!cachedInstance) {
        CustomDebug::LogWarning("No instance of " + FileName() + " found, using default values");
        cachedInstance = std::make_shared<T>();
    }
    return cachedInstance.get();
}

// Whether settings are cached after trying the asset.
template <class T>
bool ScriptableSingleton<T>::DoesInstanceExist() {
    if (!cachedInstance) LoadCached();
    return cachedInstance != nullptr;
}
