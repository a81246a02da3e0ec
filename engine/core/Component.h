// engine/core/Component.h - behaviour attached to a scene object
//
// A component belongs to exactly one scene object, which owns it. The engine calls its hooks:
//   OnCreate()   once, when it is added to an object active in the hierarchy, or else when the
//                object first becomes active;
//   OnEnable()   after OnCreate, and whenever it becomes enabled on an active object;
//   OnStart()    once, in the frame step 3 of the first frame it is enabled and active;
//   OnUpdate()   every frame (step 4, creation order) while enabled on an active object;
//   OnGui()      in the GUI pass of the render step, same condition;
//   OnDisable()  when it stops being enabled-and-active (disabled, object inactive, destroyed);
//   OnDestroy()  when it is destroyed, if OnCreate ran;
//   OnReset()    called by tools that put a component back to its defaults (never by the loop).
// An exception escaping a hook is reported (ReportError) and the loop carries on.
//
// Copying: Instantiate copies components through Clone(). Derive from
// CopyableComponent<Derived, Base> to get a Clone() that uses Derived's copy constructor;
// override RemapReferences to point Ref<T> fields into the copied tree (CloneContext.h).
// A component class without Clone() cannot be instantiated (NotSupportedError).
//
// Frame tasks (FrameTask.h) are owned by the component that starts them. They keep running while
// the component is disabled; they stop when its object becomes inactive in the hierarchy or the
// component is destroyed.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/FrameTask.h"
#include "engine/core/Object.h"

namespace engine {

class CloneContext;
class SceneObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    // ---- Owner -----------------------------------------------------------------------------
    SceneObject* Owner() const { return owner; }          // the scene object holding it
    Transform* transform() const;                         // the owner's transform
    const std::string& Name() const override;             // the owner's name
    void SetName(const std::string& value) override;      // renames the owner

    // ---- Enabled ---------------------------------------------------------------------------
    bool Enabled() const { return enabled; }              // own enabled flag
    void SetEnabled(bool value);                          // runs OnEnable/OnDisable as needed
    bool IsActiveAndEnabled() const;                      // enabled on an object active in hierarchy
    bool HasStarted() const { return started; }           // OnStart has run

    // ---- Lookups on the owner (defined in SceneObject.h) --------------------------------------
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // ---- Frame tasks -----------------------------------------------------------------------
    // Starts task; its first step runs before this returns. Refused (error reported, empty
    // handle) when the owner is not active in the hierarchy or the component is dead.
    TaskHandle StartTask(FrameTask task);
    // Stops one task of this component (nothing if it has ended or belongs to another).
    void StopTask(TaskHandle handle);
    // Stops every task of this component.
    void StopAllTasks();
    // Whether the task is still running (started and neither ended nor stopped).
    bool IsTaskRunning(TaskHandle handle) const;

    // ---- Copying ---------------------------------------------------------------------------
    // A detached copy of this component's state (no owner, no tasks, hooks not run).
    virtual std::unique_ptr<Component> Clone() const;
    // After a whole tree was copied: replace references into the original tree.
    virtual void RemapReferences(const CloneContext& context) { (void)context; }

    // ---- Hooks -----------------------------------------------------------------------------
    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnGui() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnReset() {}

protected:
    Component();
    // Copies the enabled flag (and the name); owner, tasks and hook state are not copied.
    Component(const Component& other);

    void DestroyNow() override;

private:
    friend class SceneObject;
    friend class Lifetime;
    friend class FrameLoop;

    SceneObject* owner = nullptr;      // set when attached
    bool enabled = true;               // own flag
    bool created = false;              // OnCreate ran
    bool started = false;              // OnStart ran
    bool enableNotified = false;       // OnEnable ran and OnDisable has not yet
    bool tornDown = false;             // OnDisable/OnDestroy of its destruction ran
    uint64_t creationOrder = 0;        // position in the per-frame order
};

// Clone() through Derived's copy constructor, for components that are plain to copy.
template <class Derived, class Base = Component>
class CopyableComponent : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    CopyableComponent() = default;
    CopyableComponent(const CopyableComponent&) = default;
};

}  // namespace engine

#include "engine/core/SceneObject.h"
