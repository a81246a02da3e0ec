// engine/core/FrameTask.cpp - the frame-task value, its awaiters and the scheduler
#include "engine/core/FrameTask.h"

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ErrorReport.h"
#include "engine/core/Time.h"
#include "engine/core/detail/Lifetime.h"

namespace engine {

namespace {

// Slack for comparing accumulated clocks with wait targets.
constexpr double kTimeSlack = 1e-9;

struct SchedulerState {
    std::vector<std::unique_ptr<TaskRecord>> records;  // in start order
    uint64_t nextId = 1;
    uint64_t endOfFramePass = 0;                       // counts step-8 passes
    int iterating = 0;                                 // > 0 inside a pass over records
};

// Allocated once and never freed.
SchedulerState& State() {
    static SchedulerState* state = new SchedulerState();
    return *state;
}

// Destroys a task's frames, innermost first (a suspended frame only holds a plain handle to
// the frame it awaits, so each is destroyed exactly once).
void DestroyFrames(TaskRecord& record) {
    std::vector<FrameTask::Handle> chain = std::move(record.chain);
    record.chain.clear();
    record.finished = true;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
}

// Drops ended records when no pass is walking the list.
void Sweep() {
    SchedulerState& state = State();
    if (state.iterating > 0) return;
    std::erase_if(state.records, [](const std::unique_ptr<TaskRecord>& record) { return record->finished; });
}

// The message of an escaped exception.
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return caught.what();
    } catch (...) {
        return "unknown error";
    }
}

// Runs the task's innermost frame up to its next suspension, then settles the record.
void Resume(TaskRecord& record) {
    record.running = true;
    record.wait = FrameTask::WaitKind::None;
    FrameTask::Handle leaf = record.chain.back();
    leaf.resume();
    record.running = false;
    FrameTask::Handle root = record.chain.front();
    if (root.done()) {
        if (root.promise().error)
            ReportError("Exception in a frame task of " + Lifetime::Describe(record.owner) + ": " +
                        Describe(root.promise().error));
        DestroyFrames(record);
    } else if (record.stopRequested) {
        DestroyFrames(record);
    }
}

// Finds a live record of owner.
TaskRecord* Lookup(const Component* owner, TaskHandle handle) {
    if (handle.IsEmpty()) return nullptr;
    for (auto& record : State().records)
        if (record->id == handle.id && record->owner == owner && !record->finished) return record.get();
    return nullptr;
}

// Stops one record: at once when suspended, at its next suspension while it runs.
void StopRecord(TaskRecord& record) {
    if (record.finished) return;
    if (record.running) record.stopRequested = true;
    else DestroyFrames(record);
}

}  // namespace

// ---- FrameTask value --------------------------------------------------------------------------

FrameTask& FrameTask::operator=(FrameTask&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.Release();
    }
    return *this;
}

FrameTask::~FrameTask() {
    if (handle) handle.destroy();
}

FrameTask::Handle FrameTask::Release() noexcept {
    Handle released = handle;
    handle = nullptr;
    return released;
}

// ---- Awaiters ---------------------------------------------------------------------------------

// Records what the task waits for; control returns to the scheduler.
void FrameTask::WaitAwaiter::await_suspend(Handle handle) const noexcept {
    TaskScheduler::Suspend(*handle.promise().record, kind, seconds);
}

// Starts the nested task now, in the same record.
FrameTask::Handle FrameTask::NestedAwaiter::await_suspend(Handle parent) noexcept {
    TaskRecord* record = parent.promise().record;
    child.promise().record = record;
    child.promise().parent = parent;
    record->chain.push_back(child);
    return child;
}

// The nested task has finished: free its frame and pass its exception on.
void FrameTask::NestedAwaiter::await_resume() {
    if (!child) return;
    std::exception_ptr error = child.promise().error;
    child.destroy();
    child = nullptr;
    if (error) std::rethrow_exception(error);
}

// A nested task hands control back to its parent; the root back to the scheduler.
std::coroutine_handle<> FrameTask::FinalAwaiter::await_suspend(Handle handle) noexcept {
    Handle parent = handle.promise().parent;
    if (!parent) return std::noop_coroutine();
    TaskRecord* record = handle.promise().record;
    if (record != nullptr && !record->chain.empty() && record->chain.back() == handle) record->chain.pop_back();
    return parent;
}

// ---- Scheduler --------------------------------------------------------------------------------

// Records the wait of a suspending task.
void TaskScheduler::Suspend(TaskRecord& record, FrameTask::WaitKind kind, double seconds) {
    record.wait = kind;
    record.awaitedFrame = Time::FrameCount();
    record.awaitedPass = State().endOfFramePass;
    if (kind == FrameTask::WaitKind::GameTime) record.until = Time::GameTime() + seconds;
    else if (kind == FrameTask::WaitKind::RealTime) record.until = Time::RealtimeSinceStartup() + seconds;
}

// Creates the record and runs the first step.
TaskHandle TaskScheduler::Start(Component* owner, FrameTask task) {
    SchedulerState& state = State();
    auto record = std::make_unique<TaskRecord>();
    record->id = state.nextId++;
    record->owner = owner;
    FrameTask::Handle root = task.Release();
    root.promise().record = record.get();
    record->chain.push_back(root);
    TaskRecord* raw = record.get();
    state.records.push_back(std::move(record));
    ++state.iterating;  // the record must stay put while its first step runs
    Resume(*raw);
    --state.iterating;
    const TaskHandle handle = raw->finished ? TaskHandle{} : TaskHandle{raw->id};
    Sweep();
    return handle;
}

void TaskScheduler::Stop(const Component* owner, TaskHandle handle) {
    if (TaskRecord* record = Lookup(owner, handle)) StopRecord(*record);
    Sweep();
}

void TaskScheduler::StopAll(const Component* owner) {
    SchedulerState& state = State();
    ++state.iterating;
    for (size_t i = 0; i < state.records.size(); ++i)
        if (state.records[i]->owner == owner) StopRecord(*state.records[i]);
    --state.iterating;
    Sweep();
}

bool TaskScheduler::IsRunning(const Component* owner, TaskHandle handle) {
    TaskRecord* record = Lookup(owner, handle);
    return record != nullptr && !record->stopRequested;
}

// Step 5: tasks whose frame, game-time or real-time waits are over, in start order.
void TaskScheduler::RunWaits() {
    SchedulerState& state = State();
    const uint64_t frame = Time::FrameCount();
    ++state.iterating;
    const size_t count = state.records.size();  // tasks started during the pass wait for later
    for (size_t i = 0; i < count; ++i) {
        TaskRecord& record = *state.records[i];
        if (record.finished || record.running || record.awaitedFrame >= frame) continue;
        bool due = false;
        switch (record.wait) {
            case FrameTask::WaitKind::NextFrame: due = true; break;
            case FrameTask::WaitKind::GameTime: due = Time::GameTime() + kTimeSlack >= record.until; break;
            case FrameTask::WaitKind::RealTime: due = Time::RealtimeSinceStartup() + kTimeSlack >= record.until; break;
            default: break;
        }
        if (due) Resume(record);
    }
    --state.iterating;
    Sweep();
}

// Step 8: tasks that began waiting for the end of a frame before this pass.
void TaskScheduler::RunEndOfFrame() {
    SchedulerState& state = State();
    const uint64_t pass = ++state.endOfFramePass;
    ++state.iterating;
    const size_t count = state.records.size();
    for (size_t i = 0; i < count; ++i) {
        TaskRecord& record = *state.records[i];
        if (record.finished || record.running) continue;
        if (record.wait == FrameTask::WaitKind::EndOfFrame && record.awaitedPass < pass) Resume(record);
    }
    --state.iterating;
    Sweep();
}

// Destroys every task that is not running now.
void TaskScheduler::Clear() {
    SchedulerState& state = State();
    ++state.iterating;
    for (size_t i = 0; i < state.records.size(); ++i) StopRecord(*state.records[i]);
    --state.iterating;
    Sweep();
}

int TaskScheduler::Count() {
    int live = 0;
    for (const auto& record : State().records)
        if (!record->finished) ++live;
    return live;
}

}  // namespace engine
