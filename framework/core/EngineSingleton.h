// framework/core/EngineSingleton.h - the per-type bookkeeping behind SingletonComponent<T>
//
// Each component type T has its own static set: the current instance, how many T components
// have been created and not yet destroyed, and whether that count has dropped back to 0 (after
// which no T is created automatically any more, so singletons are not re-made while the world
// shuts down). Automatically created singletons live under one shared root object,
// "AutoSingletons", kept across scene loads; every T finds it by name.
//
// Main thread only, with one allowance: once the instance exists, GetSingleton may be read from
// another thread (it then only reads), which is how the scheduler receives work handed over
// from other threads.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/core/CustomDebug.h"
#include "framework/core/SimpleTypeName.h"

namespace InternalSingleton {

// What a singleton component tells the bookkeeping about itself.
class ISingletonComponent {
public:
    virtual ~ISingletonComponent() = default;
    virtual bool IsSingletonObject() const = 0;   // false keeps the object out of the bookkeeping
};

template <class T>
class EngineSingleton {
public:
    static inline const std::string autocreateRooName = "AutoSingletons";  // the shared root's name

    static engine::Transform* AutocreateRoot();     // the shared root, found or made on first use
    static void InternalRegister(T* instance);      // a T was created
    static void InternalDestroy();                  // a T was destroyed
    static T* GetSingleton(bool autoCreate);        // the live instance, made when allowed
    static bool HasFoundInstance();                 // whether the instance is a live object

    // Forgets the instance, the counts and the cached root, as at program start (a new world).
    static void Reset();

private:
    EngineSingleton() = delete;

    static const std::string& TypeName() { return SimpleTypeName<T>(); }  // names the object

    static inline engine::Ref<T> instanceT;                      // the current instance
    static inline int globalInstanceCount = 0;                   // created and not yet destroyed
    static inline bool destroySingletonCalled = false;           // the count went back to 0
    static inline engine::Ref<engine::Transform> autoCreateRoot; // cached shared root
};

// ---- Template definitions ------------------------------------------------------------------------

// Finds the root by name (another type may have made it) or makes it, kept across scene loads.
template <class T>
engine::Transform* EngineSingleton<T>::AutocreateRoot() {
    if (!autoCreateRoot) {
        engine::SceneObject* root = engine::SceneObject::Find(autocreateRooName);
        if (root == nullptr) {
            root = engine::SceneObject::Create(autocreateRooName);
            engine::Object::DontDestroyOnLoad(root);
        }
        autoCreateRoot = root->transform();
    }
    return autoCreateRoot.Get();
}

// Counts the new T; the first one becomes the instance, later ones are warned about.
template <class T>
void EngineSingleton<T>::InternalRegister(T* instance) {
    ++globalInstanceCount;
    if (globalInstanceCount >= 2) {
        CustomDebug::LogWarning("More than one awake of SingletonComponent " + TypeName());
        return;
    }
    instanceT = instance;
}

// Uncounts a destroyed T; the last one clears the instance and stops automatic creation.
template <class T>
void EngineSingleton<T>::InternalDestroy() {
    if (globalInstanceCount <= 0) {
        CustomDebug::LogWarning("More than one destroy of SingletonComponent " + TypeName());
        return;
    }
    --globalInstanceCount;
    if (globalInstanceCount > 0) return;
    destroySingletonCalled = true;
    instanceT.Reset();
}

// The live instance; otherwise a new object named after T under the shared root, when allowed.
template <class T>
T* EngineSingleton<T>::GetSingleton(bool autoCreate) {
    if (T* live = instanceT.Get()) return live;
    T* result = nullptr;
    if (autoCreate && !destroySingletonCalled) {
        engine::SceneObject* object = engine::SceneObject::Create(TypeName());
        object->AddComponent<T>();
        object->SetParent(AutocreateRoot()->Owner());
        CustomDebug::LogWarning("Create singleton : " + TypeName());
        result = object->GetComponent<T>();
        if (result == nullptr)
            CustomDebug::LogError("Auto created object does not have component " + TypeName());
    }
    instanceT = result;
    return result;
}

// Whether the instance is a live object.
template <class T>
bool EngineSingleton<T>::HasFoundInstance() {
    return instanceT.Get() != nullptr;
}

// Back to the state at program start.
template <class T>
void EngineSingleton<T>::Reset() {
    instanceT.Reset();
    globalInstanceCount = 0;
    destroySingletonCalled = false;
    autoCreateRoot.Reset();
}

}  // namespace InternalSingleton
