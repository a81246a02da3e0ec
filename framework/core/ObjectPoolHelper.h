// framework/core/ObjectPoolHelper.h - clone and return, the two calls content makes
//
// Clone takes a copy of a template from its pool: the pool named by the template's own
// PoolableObjectInfo (found or made when it names none), else, when autocreatepool is set, the
// manager's pool for the template. Without a pool, or from an empty pool that may not grow, it
// falls back to a plain copy named like the template (preAction is then not called).
// ReturnToPool parks a pooled copy and destroys (at the end of the frame) anything else.
// Main thread only.
#pragma once

#include "engine/core/SceneObject.h"
#include "framework/core/ObjectPool.h"

class ObjectPoolHelper final {
public:
    // A copy of t, from a pool when there is one; ArgumentNullError when t is absent.
    static engine::SceneObject* Clone(engine::SceneObject* t, bool autocreatepool = true,
                                      const ObjectPool::PreAction& preAction = nullptr);
    // Parks a pooled copy; destroys an object without a PoolableObjectInfo; null does nothing.
    static void ReturnToPool(engine::SceneObject* t);

private:
    ObjectPoolHelper() = delete;
};
