// framework/core/PoolableObjectInfo.h - the marker on every pooled copy: its pool and whether it is parked
//
// ObjectPool::CreateNewObject adds one to each copy it makes (or reuses one the template
// carries) and points it at the pool. ReturnToPool parks the copy again; returning a copy that
// is already parked, or whose pool is gone, does nothing. The automatic-return settings
// (distances and lifetime) are data for content that wants them; the pool itself never acts
// on them. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class ObjectPool;

class PoolableObjectInfo : public engine::CopyableComponent<PoolableObjectInfo> {
public:
    // ---- Pool ---------------------------------------------------------------------------------
    engine::Ref<ObjectPool> poolReference;   // the owning pool (absent: none or gone)
    bool inPool = false;                     // true while parked

    // ---- Automatic return settings (not used by the pool) ---------------------------------------
    float distanceToPutToPoolX = -30.0f;       // left limit
    float distanceToPutToPoolRightX = -30.0f;  // right limit
    float distanceToPutToPoolY = -30.0f;       // lower limit
    float distanceToPutToPoolZ = -30.0f;       // near limit
    bool checkX = true;                        // watch the left limit
    bool checkRightX = true;                   // watch the right limit
    bool checkY = true;                        // watch the lower limit
    bool checkZ = true;                        // watch the near limit
    bool isDisappearDistanceZFixed = false;    // the near limit is absolute, not relative
    bool checkLifeTime = false;                // return after lifeTime seconds
    float lifeTime = 0.0f;                     // seconds before the return

    // ---- Operations ---------------------------------------------------------------------------
    engine::Transform* CachedTransform();      // this object's transform, fetched once
    void ReturnToPool();                       // parks the copy unless parked or orphaned
    void CheckPool();                          // finds or makes a pool for this object when none
    ObjectPool* GetPool();                     // CheckPool, then the pool
    void RemapReferences(const engine::CloneContext& context) override;

private:
    engine::Ref<engine::Transform> cachedTransform;   // filled on first use
};
