// engine/core/Lifetime.cpp - ids, creation order, deferred destruction, graveyard, activation
#include "engine/core/detail/Lifetime.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/ErrorReport.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {

struct LifetimeState {
    int32_t nextInstanceId = 1;
    uint64_t nextCreationOrder = 1;
    std::vector<Component*> components;                   // creation order, dead ones pruned
    std::vector<Object*> destroyQueue;                    // Object::Destroy, in call order
    std::vector<std::unique_ptr<Object>> graveyard;       // dead, memory kept for this frame
    std::vector<std::unique_ptr<Scene>> sceneGraveyard;   // unloaded scenes
};

// Allocated once and never freed (see the header).
LifetimeState& State() {
    static LifetimeState* state = new LifetimeState();
    return *state;
}

// A borrowed list for one activation walk. Walks nest (a hook may activate another object), so
// each walk takes its own list from a spare stack and gives it back with its capacity kept:
// once warm, activating and deactivating objects allocates nothing.
template <class T>
class Snapshot {
public:
    Snapshot() {
        std::vector<std::vector<T*>>& spare = Spare();
        if (!spare.empty()) {
            list = std::move(spare.back());
            spare.pop_back();
        }
    }
    ~Snapshot() {
        list.clear();
        Spare().push_back(std::move(list));
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    std::vector<T*> list;   // the snapshot itself

private:
    // Allocated once and never freed, like the rest of the state here.
    static std::vector<std::vector<T*>>& Spare() {
        static auto* spare = new std::vector<std::vector<T*>>();
        return *spare;
    }
};

// Snapshot of a scene object's live components.
void ComponentsOf(const SceneObject* object, std::vector<Component*>& list) {
    for (int i = 0; i < object->ComponentCount(); ++i) list.push_back(object->ComponentAt(i));
}

// Snapshot of a scene object's children.
void ChildrenOf(const SceneObject* object, std::vector<SceneObject*>& list) {
    for (int i = 0; i < object->ChildCount(); ++i) list.push_back(object->GetChild(i));
}

}  // namespace

// ---- Identity and order -----------------------------------------------------------------------

// A fresh instance id.
int32_t Lifetime::NextInstanceId() { return State().nextInstanceId++; }

// A fresh position in the per-frame order.
uint64_t Lifetime::NextCreationOrder() { return State().nextCreationOrder++; }

// Appends a component to the per-frame order.
void Lifetime::RegisterComponent(Component* component) { State().components.push_back(component); }

// Components in creation order (dead ones may remain until the end of the frame).
std::vector<Component*>& Lifetime::ComponentsInCreationOrder() { return State().components; }

// ---- Destruction ------------------------------------------------------------------------------

// Queues an object for the end of the frame, once.
void Lifetime::QueueDestroy(Object* object) {
    if (object == nullptr || !object->IsAlive() || object->destroyPending) return;
    object->destroyPending = true;
    State().destroyQueue.push_back(object);
}

// Runs an object's own destruction.
void Lifetime::DestroyNow(Object* object) {
    if (object == nullptr || !object->IsAlive()) return;
    object->DestroyNow();
}

// Destroys the queued objects in order; objects queued meanwhile are handled in the same pass.
void Lifetime::RunDeferredDestruction() {
    auto& queue = State().destroyQueue;
    for (size_t i = 0; i < queue.size(); ++i) {
        Object* object = queue[i];
        if (object->IsAlive()) object->DestroyNow();
        object->destroyPending = false;
    }
    queue.clear();
}

// Keeps a dead object's memory until FreeGraveyard.
void Lifetime::Bury(std::unique_ptr<Object> object) {
    if (object) State().graveyard.push_back(std::move(object));
}

// Keeps an unloaded scene's memory until FreeGraveyard.
void Lifetime::BuryScene(std::unique_ptr<Scene> scene) {
    if (scene) State().sceneGraveyard.push_back(std::move(scene));
}

// Drops dead components from the order, then frees every buried object and scene.
void Lifetime::FreeGraveyard() {
    LifetimeState& state = State();
    std::erase_if(state.components, [](Component* component) { return !component->IsAlive(); });
    // Destructors of buried objects may not bury more, but move the list out to be safe.
    while (!state.graveyard.empty() || !state.sceneGraveyard.empty()) {
        auto objects = std::move(state.graveyard);
        auto scenes = std::move(state.sceneGraveyard);
        state.graveyard.clear();
        state.sceneGraveyard.clear();
        objects.clear();
        scenes.clear();
    }
}

// Whether Object::Destroy calls wait for the end of the frame.
bool Lifetime::HasPendingDestruction() { return !State().destroyQueue.empty(); }

// ---- Activation -------------------------------------------------------------------------------

// OnCreate the first time, then OnEnable, as long as the object stays active.
void Lifetime::ActivateComponent(Component* component) {
    SceneObject* owner = component->Owner();
    if (!component->IsAlive() || owner == nullptr || !owner->ActiveInHierarchy()) return;
    if (!component->created) {
        component->created = true;
        CallHook(component, &Component::OnCreate, "OnCreate");
    }
    if (component->IsAlive() && component->enabled && !component->enableNotified &&
        owner->ActiveInHierarchy()) {
        component->enableNotified = true;
        CallHook(component, &Component::OnEnable, "OnEnable");
    }
}

// Walks the subtree that just became active; children inactive themselves stay untouched.
void Lifetime::NotifyActivated(SceneObject* object) {
    Snapshot<Component> components;
    ComponentsOf(object, components.list);
    for (Component* component : components.list) {
        if (!object->IsAlive() || !object->ActiveInHierarchy()) return;
        if (component->IsAlive() && component->Owner() == object) ActivateComponent(component);
    }
    Snapshot<SceneObject> children;
    ChildrenOf(object, children.list);
    for (SceneObject* child : children.list) {
        if (!object->IsAlive() || !object->ActiveInHierarchy()) return;
        if (child->IsAlive() && child->Parent() == object && child->ActiveSelf()) NotifyActivated(child);
    }
}

// Walks the subtree that just became inactive: tasks stop, OnDisable where OnEnable ran.
void Lifetime::NotifyDeactivated(SceneObject* object) {
    Snapshot<Component> components;
    ComponentsOf(object, components.list);
    for (Component* component : components.list) {
        if (!component->IsAlive()) continue;
        component->StopAllTasks();
        if (component->enableNotified) {
            component->enableNotified = false;
            CallHook(component, &Component::OnDisable, "OnDisable");
        }
    }
    Snapshot<SceneObject> children;
    ChildrenOf(object, children.list);
    for (SceneObject* child : children.list)
        if (child->IsAlive() && child->Parent() == object && child->ActiveSelf()) NotifyDeactivated(child);
}

// The hooks of a component that goes away, once.
void Lifetime::TearDownComponent(Component* component) {
    if (component->tornDown) return;
    component->tornDown = true;
    component->StopAllTasks();
    if (component->enableNotified) {
        component->enableNotified = false;
        CallHook(component, &Component::OnDisable, "OnDisable");
    }
    if (component->created) CallHook(component, &Component::OnDestroy, "OnDestroy");
    component->StopAllTasks();  // tasks started by the hooks themselves
}

// ---- Hook calls -------------------------------------------------------------------------------

// Runs one hook; an exception is reported and goes no further.
void Lifetime::CallHook(Component* component, void (Component::*hook)(), const char* hookName) {
    try {
        (component->*hook)();
    } catch (const std::exception& error) {
        ReportError(std::string("Exception in ") + hookName + " of " + Describe(component) + ": " +
                    error.what());
    } catch (...) {
        ReportError(std::string("Exception in ") + hookName + " of " + Describe(component) +
                    ": unknown error");
    }
}

// "<type> '<name>'" for messages.
std::string Lifetime::Describe(const Object* object) {
    if (object == nullptr) return "null";
    const char* mangled = typeid(*object).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string type = (status == 0 && readable != nullptr) ? readable : mangled;
    std::free(readable);
    return type + " '" + object->Name() + "'";
}

}  // namespace engine
