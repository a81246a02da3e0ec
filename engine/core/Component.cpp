// engine/core/Component.cpp - owner access, the enabled flag, frame tasks, destruction
#include "engine/core/Component.h"

#include "engine/core/ErrorReport.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/Lifetime.h"
#include "runtime/Errors.h"

namespace engine {

namespace {
const std::string kNoName;  // name of a component that has no owner yet
}  // namespace

// ---- Construction -----------------------------------------------------------------------------

// A detached component; the scene object attaches it.
Component::Component() : Object(std::string()) {}

// A detached copy carrying only the enabled flag.
Component::Component(const Component& other) : Object(other), enabled(other.enabled) {}

// Forgets any task records still naming this component.
Component::~Component() { TaskScheduler::StopAll(this); }

// ---- Owner ------------------------------------------------------------------------------------

// The owner's transform.
Transform* Component::transform() const { return owner ? owner->transform() : nullptr; }

// A component carries its object's name.
const std::string& Component::Name() const { return owner ? owner->Name() : kNoName; }

// Renames the owner.
void Component::SetName(const std::string& value) {
    if (owner) owner->SetName(value);
}

// ---- Enabled ----------------------------------------------------------------------------------

// Flips the flag and runs OnEnable/OnDisable when the enabled-and-active state changes.
void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (!IsAlive() || owner == nullptr) return;
    if (value) {
        if (owner->ActiveInHierarchy() && !owner->IsBeingDestroyed()) Lifetime::ActivateComponent(this);
    } else if (enableNotified) {
        enableNotified = false;
        Lifetime::CallHook(this, &Component::OnDisable, "OnDisable");
    }
}

// Enabled, alive and on an object active in the hierarchy.
bool Component::IsActiveAndEnabled() const {
    return enabled && IsAlive() && owner != nullptr && owner->ActiveInHierarchy();
}

// ---- Frame tasks ------------------------------------------------------------------------------

// Hands the task to the scheduler, which runs its first step now.
TaskHandle Component::StartTask(FrameTask task) {
    if (task.IsEmpty()) return {};
    if (!IsAlive() || owner == nullptr || !owner->ActiveInHierarchy() || owner->IsBeingDestroyed() ||
        tornDown) {
        ReportError("Frame task of " + Lifetime::Describe(this) +
                    " not started: its object is inactive or destroyed");
        return {};
    }
    return TaskScheduler::Start(this, std::move(task));
}

// Stops one of this component's tasks.
void Component::StopTask(TaskHandle handle) { TaskScheduler::Stop(this, handle); }

// Stops all of this component's tasks.
void Component::StopAllTasks() { TaskScheduler::StopAll(this); }

// Whether the task is still going.
bool Component::IsTaskRunning(TaskHandle handle) const { return TaskScheduler::IsRunning(this, handle); }

// ---- Copying ----------------------------------------------------------------------------------

// A component type must opt in to copying.
std::unique_ptr<Component> Component::Clone() const {
    throw runtime::NotSupportedError("Component " + Lifetime::Describe(this) +
                                     " cannot be copied: derive it from CopyableComponent");
}

// ---- Destruction ------------------------------------------------------------------------------

// Hooks, then dead, then out of the object (memory kept until the end of the frame).
void Component::DestroyNow() {
    if (!IsAlive() || tornDown) return;
    if (owner != nullptr && !owner->IsBeingDestroyed() && owner->ComponentAt(0) == this) {
        ReportError("The transform of " + Lifetime::Describe(owner) +
                    " cannot be destroyed on its own; destroy the scene object instead");
        return;
    }
    Lifetime::TearDownComponent(this);
    MarkDead();
    if (owner == nullptr) return;
    auto& list = owner->components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == this) {
            std::unique_ptr<Component> self = std::move(*it);
            list.erase(it);
            owner->ComponentsChanged();
            Lifetime::Bury(std::move(self));
            return;
        }
    }
}

}  // namespace engine
