// framework/core/Scheduler.h - calls methods at an interval or once after a delay, every frame
//
// A singleton component (Scheduler::Instance()). Tasks wait in addList until the start of the
// next frame's update, then live in `schedulers` (in order of addition) until they are listed in
// removeList, which is applied at the start of a frame. Each frame every active task accumulates
// its step (game time, or real time when asked) and is called at most once. Changes made by a
// called method take effect from the next frame on.
//
// Threads: CallMethodWithDelay may be called from any thread once the instance exists (it is
// how other threads hand work to the main thread); addList is guarded by the one lock, `addLock`.
// Everything else is main thread only. A called method that throws is reported through the
// engine's error report and the other tasks still run.
#pragma once

#include <list>
#include <memory>
#include <mutex>

#include "framework/core/SchedulerTask.h"
#include "framework/core/SingletonComponent.h"

class Scheduler : public SingletonComponent<Scheduler> {
public:
    using TaskPointer = std::shared_ptr<SchedulerTask>;
    using Callback = SchedulerTask::Callback;

    // ---- Scheduling ---------------------------------------------------------------------------
    // A repeating task; a task of the same target and method gets the new interval instead.
    void ScheduleMethod(SchedulerTarget target, const Callback& selector, float pInterval,
                        bool isNeedUnscaledDeltaTime);
    void ScheduleMethod(SchedulerTarget target, const Callback& selector);   // every frame, game time
    // A one-shot task after delay seconds; any thread may call this.
    TaskPointer CallMethodWithDelay(SchedulerTarget target, const Callback& selector, float delay,
                                    bool isNeedUnscaledDeltaTime);

    // ---- Removing (applied at the start of the next frame) -------------------------------------
    void UnscheduleTask(const TaskPointer& unTask);
    void UnscheduleMethod(SchedulerTarget target, const Callback& selector);
    void UnscheduleAllMethodForTarget(SchedulerTarget target);

    // ---- Pausing ------------------------------------------------------------------------------
    void PauseMethod(SchedulerTarget target, const Callback& selector);
    void UnpauseMethod(SchedulerTarget target, const Callback& selector);
    void PauseAllMethodForTarget(SchedulerTarget target);
    void UnpauseAllMethodForTarget(SchedulerTarget target);

    // ---- Owners -------------------------------------------------------------------------------
    // Whether the target owns a task that is active or pending and not listed for removal.
    bool HasMethodsForTarget(SchedulerTarget target) const;
    // Hands every task of `from` (active or pending) to `to`, keeping its time (an owner that
    // goes while its tasks must still run).
    void MoveAllMethodsToTarget(SchedulerTarget from, SchedulerTarget to);

    // ---- Frame --------------------------------------------------------------------------------
    void OnUpdate() override;   // applies addList and removeList, then updates every task

    // ---- Inspection (main thread) -------------------------------------------------------------
    const std::list<TaskPointer>& ActiveTasks() const { return schedulers; }      // in order
    std::list<TaskPointer> PendingTasks() const;                                   // copy of addList

private:
    // Every task of schedulers, then of addList, that passes match, in that order.
    template <class Match>
    std::list<TaskPointer> FindTasks(const Match& match) const;
    // Whether the task waits in removeList.
    bool IsBeingRemoved(const SchedulerTask& task) const;
    // Sets Paused on every task that passes match.
    template <class Match>
    void SetPaused(const Match& match, bool paused);

    std::list<TaskPointer> schedulers;   // active tasks, in order of addition
    std::list<TaskPointer> addList;      // waiting to become active; guarded by addLock
    std::list<TaskPointer> removeList;   // waiting to be removed
    mutable std::mutex addLock;          // the hand-off lock of addList
};
