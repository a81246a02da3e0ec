// framework/core/ObjectPoolHelper.cpp - clone from a pool, return to it
#include "framework/core/ObjectPoolHelper.h"

#include "framework/core/PoolManager.h"
#include "framework/core/PoolableObjectInfo.h"
#include "runtime/Errors.h"

using engine::SceneObject;

// From the template's pool when there is one, else a plain copy named like the template.
SceneObject* ObjectPoolHelper::Clone(SceneObject* t, bool autocreatepool, const ObjectPool::PreAction& preAction) {
    if (t == nullptr || !t->IsAlive()) throw runtime::ArgumentNullError("t");
    ObjectPool* pool = nullptr;
    if (auto* info = t->GetComponent<PoolableObjectInfo>()) {
        info->CheckPool();
        pool = info->poolReference.Get();
    } else if (autocreatepool) {
        pool = PoolManager::Instance()->PoolForObject(t);
    }
    SceneObject* result = pool != nullptr ? pool->Pop(preAction) : nullptr;
    if (result == nullptr) {
        result = engine::Object::Instantiate(t);
        result->SetName(t->Name());
    }
    return result;
}

// Parks a pooled copy; anything else is destroyed at the end of the frame.
void ObjectPoolHelper::ReturnToPool(SceneObject* t) {
    if (t == nullptr || !t->IsAlive()) return;
    if (auto* info = t->GetComponent<PoolableObjectInfo>()) info->ReturnToPool();
    else engine::Object::Destroy(t);
}
