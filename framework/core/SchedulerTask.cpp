// framework/core/SchedulerTask.cpp - accumulating time and calling a scheduled method
#include "framework/core/SchedulerTask.h"

#include <cmath>
#include <limits>

#include "framework/core/Scheduler.h"

// ---- SchedulerTarget ---------------------------------------------------------------------------

// An engine object, tracked through its liveness record.
SchedulerTarget::SchedulerTarget(const engine::Object* object)
    : identity(object), life(object != nullptr ? object->Life() : nullptr) {}

// Absent, or an engine object that has been destroyed.
bool SchedulerTarget::IsNone() const {
    if (identity == nullptr) return true;
    return life != nullptr && !life->alive;
}

// Engine objects match by liveness record, which stays unique even if their memory is reused.
bool SchedulerTarget::operator==(const SchedulerTarget& other) const {
    if (life != nullptr || other.life != nullptr) return life == other.life;
    return identity == other.identity;
}

// ---- SchedulerTask -----------------------------------------------------------------------------

// A task that has accumulated nothing yet and is not paused.
SchedulerTask::SchedulerTask(SchedulerTarget target, Callback method, float interval,
                             bool isNeedUseUnscaledDeltaTime, bool autoRemove)
    : Target(std::move(target)),
      Method(std::move(method)),
      Interval(interval),
      AutoRemove(autoRemove),
      IsNeedUnscaledDeltaTime(isNeedUseUnscaledDeltaTime) {}

// The excess over the interval carries over to the next period. An interval that is not a
// number or is infinite is never reached (a negative infinity, like any negative interval, is
// shorter than every frame). A one-shot task is handed back to the scheduler even when its
// method throws, so a failing call is not repeated.
void SchedulerTask::CustomUpdate(float deltaTime) {
    if (Target.IsNone() || !Method || Paused) return;
    Elapsed += deltaTime;
    if (IsNeverDue() || !(Elapsed >= Interval)) return;
    Elapsed -= Interval;
    std::shared_ptr<SchedulerTask> self = weak_from_this().lock();
    auto unscheduleIfOneShot = [&] {
        if (AutoRemove && self != nullptr)
            if (Scheduler* scheduler = Scheduler::Instance()) scheduler->UnscheduleTask(self);
    };
    try {
        Method();
    } catch (...) {
        unscheduleIfOneShot();
        throw;
    }
    unscheduleIfOneShot();
}

// Not a number, or positive infinity.
bool SchedulerTask::IsNeverDue() const {
    return std::isnan(Interval) || Interval == std::numeric_limits<float>::infinity();
}

// Time left until the next call, never below 0 nor above the interval; infinite for a task
// that is never due.
float SchedulerTask::GetRemainingTime() const {
    if (IsNeverDue()) return std::numeric_limits<float>::infinity();
    float remaining = Interval - Elapsed;
    if (remaining < 0.0f) remaining = 0.0f;
    else if (remaining > Interval) remaining = Interval;
    return remaining;
}
