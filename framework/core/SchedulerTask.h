// framework/core/SchedulerTask.h - one method the Scheduler calls at an interval or once
//
// A task belongs to a target (its owner), by which tasks are found and removed. The target is
// an identity: an engine object (which reads as gone once destroyed; it is identified by its
// liveness record, so a later object at the same address is another target) or any other
// object (identified by address, never gone). A task whose target is gone or absent is skipped
// but stays listed until it is unscheduled. To name an engine object whose frame of destruction
// is over, pass a Ref to it: a raw pointer to freed memory cannot be read. Tasks are shared
// (std::shared_ptr) between the scheduler's lists and callers.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "runtime/Delegate.h"
#include "runtime/ObjectRef.h"

// The owner of scheduled tasks, compared by identity.
class SchedulerTarget {
public:
    SchedulerTarget() = default;                               // none
    SchedulerTarget(std::nullptr_t) {}                         // none
    SchedulerTarget(const engine::Object* object);             // an engine object; gone once destroyed
    SchedulerTarget(const void* object) : identity(object) {}  // any other owner; never gone
    template <class T>                                         // an engine object, alive or not
    SchedulerTarget(const engine::Ref<T>& object) : identity(object.RawPointer()), life(object.LifeRecord()) {}

    bool IsNone() const;                                       // absent, or a destroyed engine object
    bool operator==(const SchedulerTarget& other) const;      // the same owner

private:
    const void* identity = nullptr;                            // the owner's address
    std::shared_ptr<runtime::Liveness> life;                   // an engine object's identity and liveness
};

class SchedulerTask : public std::enable_shared_from_this<SchedulerTask> {
public:
    using Callback = runtime::Action<>;

    SchedulerTask(SchedulerTarget target, Callback method, float interval, bool isNeedUseUnscaledDeltaTime,
                  bool autoRemove = false);

    SchedulerTarget Target;                // the owner
    Callback Method;                       // what is called
    float Interval = 0;                    // period, or the delay of a one-shot task, seconds
    float Elapsed = 0;                     // time accumulated since the last call, seconds
    bool AutoRemove = false;               // one-shot: removed after its first call
    bool Paused = false;                   // neither accumulates time nor calls
    bool IsNeedUnscaledDeltaTime = false;  // counts real time instead of game time

    // Accumulates the step and calls Method once the interval is reached (at most once).
    void CustomUpdate(float deltaTime);
    // Interval - Elapsed, clamped to 0..Interval (infinite when never due).
    float GetRemainingTime() const;
    // An interval that is not a number or +infinity: the task is never called.
    bool IsNeverDue() const;
};
