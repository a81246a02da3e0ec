// engine/core/FrameTask.h - routines that run across frames (C++20 coroutines)
//
// A frame task is a coroutine returning FrameTask, started by its owning component with
// Component::StartTask. Its first step runs inside StartTask; it then suspends on one of:
//   co_await NextFrame();        resumes in the task step (5) of the next frame
//   co_await EndOfFrame();       resumes in the end-of-frame step (8) of the current frame
//                                (of the next one when awaited during step 8 or between frames)
//   co_await GameSeconds(s);     resumes in step 5 once game time has advanced s seconds
//                                (never while the time scale is 0)
//   co_await RealSeconds(s);     the same in unscaled real time
//   co_await OtherTask();        runs the nested task now, resumes when it has finished
// Waits resumed in step 5 always last into a later frame than the one they began in.
//
// Lifetime: the scheduler owns the coroutine frames of started tasks. Stopping a task (its
// component's StopTask/StopAllTasks, the component being destroyed, or its scene object
// becoming inactive) destroys its frames, nested ones included, even while suspended. A task that
// stops itself, or destroys its owner, while running is stopped at its next suspension; its
// frames are destroyed then. Disabling the component alone does not stop its tasks.
// An exception escaping a task is reported through ReportError (stderr by default) and ends that
// task only; a nested task's exception reaches the awaiting task first, which may catch it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>

namespace engine {

class Component;
struct TaskRecord;  // scheduler bookkeeping (FrameTask.cpp)

// Wait for the next frame's task step.
struct NextFrame {};
// Wait for the end of the current frame.
struct EndOfFrame {};
// Wait for seconds of game (scaled) time.
struct GameSeconds {
    double seconds = 0.0;
    explicit GameSeconds(double seconds) : seconds(seconds) {}
};
// Wait for seconds of real (unscaled) time.
struct RealSeconds {
    double seconds = 0.0;
    explicit RealSeconds(double seconds) : seconds(seconds) {}
};

// Identifies a started task; empty (0) when starting failed or the task ended in its first step.
struct TaskHandle {
    uint64_t id = 0;
    bool IsEmpty() const { return id == 0; }
    bool operator==(const TaskHandle&) const = default;
};

class FrameTask {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // How a suspension tells the scheduler what it waits for.
    enum class WaitKind { None, NextFrame, EndOfFrame, GameTime, RealTime };

    // ---- Coroutine plumbing ----------------------------------------------------------------
    struct WaitAwaiter {
        WaitKind kind;
        double seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle handle) const noexcept;
        void await_resume() const noexcept {}
    };
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        Handle await_suspend(Handle parent) noexcept;
        void await_resume();
    };
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle handle) noexcept;
        void await_resume() const noexcept {}
    };
    struct promise_type {
        TaskRecord* record = nullptr;        // the started task this frame belongs to
        Handle parent;                       // the awaiting task, for a nested one
        std::exception_ptr error;            // what escaped the body

        FrameTask get_return_object() { return FrameTask(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        // Only the engine's waits and nested tasks may be awaited.
        WaitAwaiter await_transform(NextFrame) const noexcept { return {WaitKind::NextFrame, 0.0}; }
        WaitAwaiter await_transform(EndOfFrame) const noexcept { return {WaitKind::EndOfFrame, 0.0}; }
        WaitAwaiter await_transform(GameSeconds wait) const noexcept { return {WaitKind::GameTime, wait.seconds}; }
        WaitAwaiter await_transform(RealSeconds wait) const noexcept { return {WaitKind::RealTime, wait.seconds}; }
        NestedAwaiter await_transform(FrameTask&& nested) const noexcept { return {nested.Release()}; }
        NestedAwaiter await_transform(FrameTask& nested) const noexcept { return {nested.Release()}; }
    };

    // ---- Value -----------------------------------------------------------------------------
    FrameTask() = default;                                   // an empty task (does nothing)
    FrameTask(FrameTask&& other) noexcept : handle(other.Release()) {}
    FrameTask& operator=(FrameTask&& other) noexcept;
    FrameTask(const FrameTask&) = delete;
    FrameTask& operator=(const FrameTask&) = delete;
    ~FrameTask();                                            // destroys a never-started frame

    bool IsEmpty() const { return !handle; }                 // no coroutine held
    Handle Release() noexcept;                               // hands the frame over

private:
    explicit FrameTask(Handle handle) : handle(handle) {}
    Handle handle;                                           // owned until started or awaited
};

}  // namespace engine
