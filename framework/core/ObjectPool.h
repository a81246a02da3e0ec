// framework/core/ObjectPool.h - a stack of parked copies of one template
//
// Put an ObjectPool on a scene object, set `blueprint` (and optionally `preInstantiateCount`
// and `autoExtend`), or let PoolManager::PoolForObject make one. On its first frame the pool
// takes its own transform as `Parent` and makes and parks `preInstantiateCount` copies.
//
// Parked copies are inactive, at (0, 0, -1000), children of `Parent` (or of the manager's
// "PoolObjectsRoot" while `Parent` is unset), marked inPool, last in first out. Pop activates a
// copy, runs the optional preAction on it, then its IPoolCallback hooks; Push runs the hooks,
// then parks it. Once the stack and the parents' child lists have grown to their peak,
// taking and returning copies allocates nothing.
//
// Refusals: pushing an object without a PoolableObjectInfo is an InvalidOperationError (the
// marker is required); pushing a copy that is already parked, or one that belongs to another
// live pool, logs an error and leaves everything as it was (parking it again would hand the
// same copy out twice, or mix templates). Copies destroyed while parked are skipped by Pop.
// Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class ObjectPool : public engine::CopyableComponent<ObjectPool> {
public:
    using PreAction = std::function<void(engine::SceneObject*)>;   // sees a copy before its hooks

    engine::Ref<engine::SceneObject> blueprint;   // what the pool makes copies of
    engine::Ref<engine::Transform> Parent;        // where parked copies lie
    int preInstantiateCount = 0;                  // copies made and parked on the first frame
    bool autoExtend = false;                      // an empty pool makes a new copy on Pop
    int currentCount = 0;                         // parked copies after the last Push or Pop

    // ---- Taking and returning -----------------------------------------------------------------
    virtual void Push(engine::SceneObject* go);                                // parks go
    virtual engine::SceneObject* Pop(const PreAction& preAction = nullptr);    // a copy, or null

    // ---- Stack --------------------------------------------------------------------------------
    virtual int GetObjectsCount() const;                   // parked copies
    int GetStackLenght() const { return GetObjectsCount(); }
    virtual void PushObject(engine::SceneObject* go);      // raw push
    virtual engine::SceneObject* PopObject();              // raw pop of a live copy, or null
    engine::SceneObject* PopObjectForUnload() { return PopObject(); }
    virtual engine::SceneObject* CreateNewObject();        // a new, unparked copy

    // ---- Hooks --------------------------------------------------------------------------------
    void OnStart() override;                               // Parent and the pre-made copies
    void RemapReferences(const engine::CloneContext& context) override;

protected:
    std::vector<engine::Ref<engine::SceneObject>> stack;   // parked copies, top last

private:
    static constexpr engine::Vector3 GO_POOL_POSITION{0.0f, 0.0f, -1000.0f};   // where parked copies sit
};
