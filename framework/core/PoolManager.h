// framework/core/PoolManager.h - finds or makes the pool of a template
//
// A singleton component. Pools placed as components on the manager's object or its active
// children are collected when the manager is created; PoolForObject makes the others, each on a
// child object named after the template + "Pool", with autoExtend on. Pools are keyed by the
// template's instance id.
//
// The manager that Instance() makes is a root object named "PoolManager", and the
// "PoolObjectsRoot" it makes for copies of pools without a parent is another root; both are
// kept across scene loads, so the pools made on demand and their parked copies survive a
// scene change. A manager placed in a scene by content lives as long as its scene.
// Main thread only.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/core/ObjectPool.h"
#include "framework/core/SingletonComponent.h"

class PoolManager : public SingletonComponent<PoolManager> {
public:
    std::vector<engine::Ref<ObjectPool>> pools;                     // every pool, in order found
    std::unordered_map<int32_t, engine::Ref<ObjectPool>> poolMap;   // template id -> its pool

    // The existing manager, else a new kept "PoolManager" object's.
    static PoolManager* Instance();

    engine::Transform* PoolObjectsRoot();                                   // made on first use
    ObjectPool* FindPool(const engine::SceneObject* blueprint) const;       // the live pool, or null
    ObjectPool* PoolForObject(engine::SceneObject* blueprint);              // found or made
    void RemoveObjectPool(ObjectPool* pool);                                // forgets, keeps the object

    void OnCreate() override;   // registers, then collects the pools on this object

private:
    engine::Ref<engine::Transform> poolObjectsRoot;   // parent of copies of unparented pools
};
