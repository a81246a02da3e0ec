// framework/core/Scheduler.cpp - task lists and the per-frame update
#include "framework/core/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/ErrorReport.h"
#include "engine/core/Time.h"
#include "framework/core/CustomDebug.h"
#include "runtime/Format.h"

namespace {

// How a callback shows in the scheduler's messages.
constexpr const char* kCallbackText = "Action";

// The text of an exception that escaped a scheduled method.
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

// ---- Lookups -----------------------------------------------------------------------------------

// Active tasks first, then pending ones (read under the hand-off lock).
template <class Match>
std::list<Scheduler::TaskPointer> Scheduler::FindTasks(const Match& match) const {
    std::list<TaskPointer> found;
    for (const TaskPointer& task : schedulers)
        if (match(*task)) found.push_back(task);
    std::lock_guard lock(addLock);
    for (const TaskPointer& task : addList)
        if (match(*task)) found.push_back(task);
    return found;
}

// Pauses or resumes every matching task of both lists.
template <class Match>
void Scheduler::SetPaused(const Match& match, bool paused) {
    for (const TaskPointer& task : FindTasks(match)) task->Paused = paused;
}

// Whether the task is already listed for removal.
bool Scheduler::IsBeingRemoved(const SchedulerTask& task) const {
    return std::any_of(removeList.begin(), removeList.end(),
                       [&](const TaskPointer& listed) { return listed.get() == &task; });
}

// A copy of the tasks waiting to join, taken under the hand-off lock.
std::list<Scheduler::TaskPointer> Scheduler::PendingTasks() const {
    std::lock_guard lock(addLock);
    return addList;
}

// ---- Scheduling --------------------------------------------------------------------------------

// An existing task of the same target and method keeps its place and time setting; only its
// interval changes (and its elapsed time restarts). A task already waiting in removeList does not
// count, or scheduling right after unscheduling in the same frame would end with no task at all.
void Scheduler::ScheduleMethod(SchedulerTarget target, const Callback& selector, float pInterval,
                               bool isNeedUnscaledDeltaTime) {
    const std::list<TaskPointer> existing = FindTasks([&](const SchedulerTask& task) {
        return task.Target == target && task.Method == selector && !IsBeingRemoved(task);
    });
    for (const TaskPointer& task : existing) {
        CustomDebug::Log(runtime::Format("Scheduler: update interval for method {0} from: {1} to: {2}",
                                         kCallbackText, task->Interval, pInterval));
        task->Interval = pInterval;
        task->Elapsed = 0.0f;
    }
    if (!existing.empty()) return;
    auto task = std::make_shared<SchedulerTask>(std::move(target), selector, pInterval, isNeedUnscaledDeltaTime);
    std::lock_guard lock(addLock);
    addList.push_back(std::move(task));
}

// Every frame, on game time.
void Scheduler::ScheduleMethod(SchedulerTarget target, const Callback& selector) {
    ScheduleMethod(std::move(target), selector, 0.0f, false);
}

// A one-shot task appended under the hand-off lock; safe from any thread.
Scheduler::TaskPointer Scheduler::CallMethodWithDelay(SchedulerTarget target, const Callback& selector, float delay,
                                                      bool isNeedUnscaledDeltaTime) {
    auto task = std::make_shared<SchedulerTask>(std::move(target), selector, delay, isNeedUnscaledDeltaTime, true);
    std::lock_guard lock(addLock);
    addList.push_back(task);
    return task;
}

// ---- Removing ----------------------------------------------------------------------------------

// Lists one task for removal at the start of the next frame.
void Scheduler::UnscheduleTask(const TaskPointer& unTask) { removeList.push_back(unTask); }

// Lists every task of the target and method for removal.
void Scheduler::UnscheduleMethod(SchedulerTarget target, const Callback& selector) {
    removeList.splice(removeList.end(), FindTasks([&](const SchedulerTask& task) {
                          return task.Target == target && task.Method == selector;
                      }));
}

// Lists every task of the target for removal.
void Scheduler::UnscheduleAllMethodForTarget(SchedulerTarget target) {
    removeList.splice(removeList.end(), FindTasks([&](const SchedulerTask& task) { return task.Target == target; }));
}

// ---- Pausing -----------------------------------------------------------------------------------

// Pauses the tasks of the target and method.
void Scheduler::PauseMethod(SchedulerTarget target, const Callback& selector) {
    SetPaused([&](const SchedulerTask& task) { return task.Target == target && task.Method == selector; }, true);
}

// Resumes the tasks of the target and method.
void Scheduler::UnpauseMethod(SchedulerTarget target, const Callback& selector) {
    SetPaused([&](const SchedulerTask& task) { return task.Target == target && task.Method == selector; }, false);
}

// Pauses every task of the target.
void Scheduler::PauseAllMethodForTarget(SchedulerTarget target) {
    SetPaused([&](const SchedulerTask& task) { return task.Target == target; }, true);
}

// Resumes every task of the target.
void Scheduler::UnpauseAllMethodForTarget(SchedulerTarget target) {
    SetPaused([&](const SchedulerTask& task) { return task.Target == target; }, false);
}

// ---- Owners ------------------------------------------------------------------------------------

// Tasks already listed for removal do not count: they will not run again.
bool Scheduler::HasMethodsForTarget(SchedulerTarget target) const {
    return !FindTasks([&](const SchedulerTask& task) { return task.Target == target && !IsBeingRemoved(task); }).empty();
}

// A pending task's fields belong to the main thread once it is listed: its maker let go of it.
void Scheduler::MoveAllMethodsToTarget(SchedulerTarget from, SchedulerTarget to) {
    for (const TaskPointer& task : FindTasks([&](const SchedulerTask& listed) { return listed.Target == from; }))
        task->Target = to;
}

// ---- Frame -------------------------------------------------------------------------------------

// The pending tasks join first, so a task added and removed within one frame never runs. The
// walk is over `schedulers` itself: called methods only append to addList and removeList.
void Scheduler::OnUpdate() {
    {
        std::lock_guard lock(addLock);
        schedulers.splice(schedulers.end(), addList);
    }
    for (const TaskPointer& task : removeList) {
        auto found = std::find(schedulers.begin(), schedulers.end(), task);
        if (found != schedulers.end()) schedulers.erase(found);
    }
    removeList.clear();

    const float gameStep = engine::Time::DeltaTime();
    const float realStep = engine::Time::UnscaledDeltaTime();
    for (const TaskPointer& task : schedulers) {
        try {
            task->CustomUpdate(task->IsNeedUnscaledDeltaTime ? realStep : gameStep);
        } catch (...) {
            engine::ReportError("Scheduler: a scheduled method failed: " + Describe(std::current_exception()));
        }
    }
}
