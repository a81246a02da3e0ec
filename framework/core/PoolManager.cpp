// framework/core/PoolManager.cpp - the pools by template, and the roots kept across loads
#include "framework/core/PoolManager.h"

#include <algorithm>

#include "framework/core/CustomDebug.h"
#include "runtime/Errors.h"

using engine::SceneObject;

// The live manager, else a new one on a kept root object.
PoolManager* PoolManager::Instance() {
    if (PoolManager* existing = InstanceIfExist()) return existing;
    SceneObject* object = SceneObject::Create("PoolManager");
    engine::Object::DontDestroyOnLoad(object);
    return object->AddComponent<PoolManager>();
}

// The kept parent of parked copies whose pool has no Parent yet.
engine::Transform* PoolManager::PoolObjectsRoot() {
    if (!poolObjectsRoot) {
        SceneObject* root = SceneObject::Create("PoolObjectsRoot");
        engine::Object::DontDestroyOnLoad(root);
        poolObjectsRoot = root->transform();
    }
    return poolObjectsRoot.Get();
}

// The live pool entered for the template.
ObjectPool* PoolManager::FindPool(const SceneObject* blueprint) const {
    if (blueprint == nullptr) return nullptr;
    auto found = poolMap.find(blueprint->InstanceId());
    return found == poolMap.end() ? nullptr : found->second.Get();
}

// The template's pool; a new auto-extending one on a child "<name>Pool" at the origin if none.
ObjectPool* PoolManager::PoolForObject(SceneObject* blueprint) {
    if (blueprint == nullptr || !blueprint->IsAlive()) throw runtime::ArgumentNullError("blueprint");
    if (ObjectPool* found = FindPool(blueprint)) return found;
    SceneObject* object = SceneObject::Create(blueprint->Name() + "Pool");
    object->SetParent(Owner(), true);
    auto* pool = object->AddComponent<ObjectPool>();
    pool->blueprint = blueprint;
    pool->autoExtend = true;
    pools.emplace_back(pool);
    poolMap[blueprint->InstanceId()] = pool;   // replaces the entry of a destroyed pool
    return pool;
}

// Forgets the pool (its object stays).
void PoolManager::RemoveObjectPool(ObjectPool* pool) {
    if (pool == nullptr) return;
    std::erase_if(pools, [pool](const engine::Ref<ObjectPool>& listed) { return listed.RawPointer() == pool; });
    std::erase_if(poolMap, [pool](const auto& entry) { return entry.second.RawPointer() == pool; });
}

// Registers as the singleton, then enters the pools of this object and its active children.
void PoolManager::OnCreate() {
    SingletonComponent::OnCreate();
    for (ObjectPool* pool : Owner()->GetComponentsInChildren<ObjectPool>()) {
        pools.emplace_back(pool);
        SceneObject* blueprint = pool->blueprint.Get();
        if (blueprint == nullptr) {
            CustomDebug::LogError("Missing blueprint in pool : " + pool->Name(), pool);
        } else if (poolMap.contains(blueprint->InstanceId())) {
            CustomDebug::LogError("Duplicate : " + blueprint->Name(), pool);
        } else {
            poolMap[blueprint->InstanceId()] = pool;
        }
    }
}
