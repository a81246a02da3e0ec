// framework/core/ObjectPool.cpp - parking, taking out and making copies
#include "framework/core/ObjectPool.h"

#include "engine/core/CloneContext.h"
#include "framework/core/CustomDebug.h"
#include "framework/core/IPoolCallback.h"
#include "framework/core/PoolManager.h"
#include "framework/core/PoolableObjectInfo.h"
#include "runtime/Errors.h"

using engine::SceneObject;
using engine::Transform;

namespace {

using PoolHook = void (IPoolCallback::*)();

// Runs hook on the IPoolCallback components of object itself, in component order.
void CallOwn(SceneObject* object, PoolHook hook) {
    for (int i = 0; i < object->ComponentCount() && object->IsAlive(); ++i) {
        engine::Component* component = object->ComponentAt(i);
        if (!component->IsAlive()) continue;
        if (auto* callback = dynamic_cast<IPoolCallback*>(component)) (callback->*hook)();
    }
}

// Runs hook on object and on its descendants that are active in the hierarchy, depth first.
// Walks by index instead of collecting a list, so a pool round trip allocates nothing.
void CallTree(SceneObject* object, PoolHook hook) {
    CallOwn(object, hook);
    for (int i = 0; i < object->ChildCount() && object->IsAlive(); ++i) {
        SceneObject* child = object->GetChild(i);
        if (child->IsAlive() && child->ActiveSelf()) CallTree(child, hook);
    }
}

}  // namespace

// ---- Taking and returning ------------------------------------------------------------------------

// Marks, stacks, tells the callbacks, then moves the copy out of the way and deactivates it.
void ObjectPool::Push(SceneObject* go) {
    if (go == nullptr || !go->IsAlive()) throw runtime::ArgumentNullError("go");
    auto* info = go->GetComponent<PoolableObjectInfo>();
    if (info == nullptr)
        throw runtime::InvalidOperationError("Cannot push " + go->Name() + " to pool " + Name() +
                                             ": the object has no PoolableObjectInfo");
    ObjectPool* owner = info->poolReference.Get();
    if (owner != nullptr && owner != this) {
        CustomDebug::LogError("Object belongs to another pool : " + go->Name(), go);
        return;
    }
    if (owner == this && info->inPool) {
        CustomDebug::LogError("Object is already in pool : " + go->Name(), go);
        return;
    }
    info->poolReference = this;   // an orphaned copy joins the pool it is parked in

    info->inPool = true;
    PushObject(go);
    CallTree(go, &IPoolCallback::OnReturnToPool);
    if (go->IsAlive()) CallOwn(go, &IPoolCallback::OnPush);
    if (go->IsAlive()) {
        Transform* own = go->transform();
        own->SetPosition(GO_POOL_POSITION);
        Transform* parking = Parent.Get();
        if (parking == nullptr) parking = PoolManager::Instance()->PoolObjectsRoot();
        if (own->Parent() != parking) own->SetParent(parking, true);
        go->SetActive(false);
    }
    currentCount = GetObjectsCount();
}

// A parked copy, or a new one when allowed; activated, handed to preAction, then told.
SceneObject* ObjectPool::Pop(const PreAction& preAction) {
    SceneObject* copy = GetObjectsCount() > 0 ? PopObject() : nullptr;
    if (copy == nullptr && autoExtend) copy = CreateNewObject();
    if (copy == nullptr) {
        currentCount = GetObjectsCount();
        return nullptr;
    }
    copy->SetActive(true);
    if (auto* info = copy->GetComponent<PoolableObjectInfo>()) info->inPool = false;
    if (preAction) preAction(copy);
    if (copy->IsAlive()) CallTree(copy, &IPoolCallback::OnCreateFromPool);
    if (copy->IsAlive()) CallOwn(copy, &IPoolCallback::OnPop);
    currentCount = GetObjectsCount();
    return copy;
}

// ---- Stack ---------------------------------------------------------------------------------------

// Entries on the stack (a copy destroyed while parked counts until Pop passes it).
int ObjectPool::GetObjectsCount() const { return static_cast<int>(stack.size()); }

// Raw push.
void ObjectPool::PushObject(SceneObject* go) { stack.emplace_back(go); }

// Raw pop of the top live copy; destroyed copies on the way are dropped.
SceneObject* ObjectPool::PopObject() {
    while (!stack.empty()) {
        SceneObject* top = stack.back().Get();
        stack.pop_back();
        if (top != nullptr) return top;
    }
    return nullptr;
}

// A copy of the blueprint named exactly like it, marked as this pool's and not parked.
SceneObject* ObjectPool::CreateNewObject() {
    SceneObject* source = blueprint.Get();
    if (source == nullptr) throw runtime::InvalidOperationError("Missing blueprint in pool : " + Name());
    SceneObject* copy = engine::Object::Instantiate(source);
    copy->SetName(source->Name());
    auto* info = copy->GetComponent<PoolableObjectInfo>();
    if (info == nullptr) info = copy->AddComponent<PoolableObjectInfo>();
    info->poolReference = this;
    info->inPool = false;   // a template that was itself parked passes its flag on
    return copy;
}

// ---- Hooks ---------------------------------------------------------------------------------------

// Parks copies under the pool's own transform and makes the pre-made ones.
void ObjectPool::OnStart() {
    Parent = transform();
    for (int i = 0; i < preInstantiateCount; ++i) Push(CreateNewObject());
}

// A copied pool points into its own tree; parked copies outside that tree stay with the original.
void ObjectPool::RemapReferences(const engine::CloneContext& context) {
    context.RemapInPlace(blueprint);
    context.RemapInPlace(Parent);
    std::vector<engine::Ref<SceneObject>> copied;
    for (const engine::Ref<SceneObject>& parked : stack)
        if (engine::Object* copy = context.Find(parked.Get()))
            copied.emplace_back(dynamic_cast<SceneObject*>(copy));
    stack = std::move(copied);
}
