// framework/core/PoolableObjectInfo.cpp - the pooled copy's way back to its pool
#include "framework/core/PoolableObjectInfo.h"

#include "engine/core/CloneContext.h"
#include "framework/core/ObjectPool.h"
#include "framework/core/PoolManager.h"

// The transform, fetched on first use.
engine::Transform* PoolableObjectInfo::CachedTransform() {
    if (!cachedTransform) cachedTransform = transform();
    return cachedTransform.Get();
}

// Parks the copy when it has a live pool and is not parked already.
void PoolableObjectInfo::ReturnToPool() {
    ObjectPool* pool = poolReference.Get();
    if (pool != nullptr && !inPool) pool->Push(Owner());
}

// Gives an object without a pool the manager's pool for it.
void PoolableObjectInfo::CheckPool() {
    if (!poolReference) poolReference = PoolManager::Instance()->PoolForObject(Owner());
}

// The pool, found or made.
ObjectPool* PoolableObjectInfo::GetPool() {
    CheckPool();
    return poolReference.Get();
}

// A copied marker keeps its pool unless the pool was copied along; its cache follows the copy.
void PoolableObjectInfo::RemapReferences(const engine::CloneContext& context) {
    context.RemapInPlace(poolReference);
    context.RemapInPlace(cachedTransform);
}
