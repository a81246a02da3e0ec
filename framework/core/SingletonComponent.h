// framework/core/SingletonComponent.h - a component type reachable through a static Instance
//
// Derive as `class Scheduler : public SingletonComponent<Scheduler>`. The first T created in a
// scene becomes the instance; when none exists, Instance() makes one on the spot, on an object
// named after T under the shared "AutoSingletons" root (EngineSingleton.h). A subclass that
// overrides OnCreate or OnDestroy calls this class's version; one that returns false from
// IsSingletonObject stays out of the bookkeeping. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "framework/core/EngineSingleton.h"

template <class T>
class SingletonComponent : public engine::Component, public InternalSingleton::ISingletonComponent {
public:
    static T* Instance() { return InternalSingleton::EngineSingleton<T>::GetSingleton(true); }
    static T* InstanceIfExist() { return InternalSingleton::EngineSingleton<T>::GetSingleton(false); }
    static bool HasFoundInstance() { return InternalSingleton::EngineSingleton<T>::HasFoundInstance(); }

    // Registers this object as a T (the first one becomes the instance).
    void OnCreate() override {
        if (IsSingletonObject()) InternalSingleton::EngineSingleton<T>::InternalRegister(static_cast<T*>(this));
    }
    // Tells the bookkeeping that a T is gone.
    void OnDestroy() override {
        if (IsSingletonObject()) InternalSingleton::EngineSingleton<T>::InternalDestroy();
    }
    bool IsSingletonObject() const override { return true; }

protected:
    SingletonComponent() = default;
};
