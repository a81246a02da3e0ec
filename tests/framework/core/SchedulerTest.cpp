// The scheduler: when tasks join and leave, time accumulation on game or real time, one-shot
// calls, interval updates, pausing, owners that are gone and methods that throw.
#include "framework/core/Scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/core/ErrorReport.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace {

using coretest::CountExactly;
using engine::LogLevel;
using InternalSingleton::EngineSingleton;

// An owner whose methods record the frame they were called in.
class Owner {
public:
    // Frame numbers are kept rather than a plain count, so a test can check when a call came, for
    // example {2, 4} for a task due every second frame.
    std::vector<uint64_t> calls;        // frames of Tick calls
    std::vector<uint64_t> otherCalls;   // frames of Tock calls
    void Tick() { calls.push_back(engine::Time::FrameCount()); }
    void Tock() { otherCalls.push_back(engine::Time::FrameCount()); }
};

// Frames at a step that floats hold exactly, the scheduler made before the first frame.
class SchedulerTest : public coretest::WorldTest {
protected:
    void SetUp() override {
        // Each test gets a scheduler of its own: without the reset, tasks bound to an earlier
        // fixture's owner could still be listed. The pointer is fetched after the reset because
        // the old instance must not be used any more.
        EngineSingleton<Scheduler>::Reset();
        // Sums of this step carry no rounding error, so 0.25 + 0.25 reaches 0.5 exactly and the
        // frame in which a task falls due can be stated as a fixed number.
        runner.SetFixedStep(0.25);
        scheduler = Scheduler::Instance();
        ASSERT_NE(scheduler, nullptr);
        // Drops whatever was logged during set-up, so the exact message counts cover the test body
        // only.
        log.Clear();
    }

    // The one task of the scheduler, active or pending.
    Scheduler::TaskPointer OnlyTask() const {
        // Gathers both lists in a local one, since a task moves from pending to active and callers
        // should not care where it is. The result is null for no task as well as for two or more,
        // so a test that dereferences it directly relies on exactly one being listed.
        std::list<Scheduler::TaskPointer> all = scheduler->ActiveTasks();
        all.splice(all.end(), scheduler->PendingTasks());
        return all.size() == 1 ? all.front() : nullptr;
    }
    size_t TaskCount() const { return scheduler->ActiveTasks().size() + scheduler->PendingTasks().size(); }

    Scheduler* scheduler = nullptr;
    // Declared ahead of tick and tock because their initialisers take its address. Its address
    // also serves as the target under which the tasks are found again.
    Owner owner;
    Scheduler::Callback tick = runtime::Bind(&owner, &Owner::Tick);
    Scheduler::Callback tock = runtime::Bind(&owner, &Owner::Tock);
};

// The first frame already counts towards the interval: 0.25 after frame 1, 0.5 after frame 2, so
// the call comes in frame 2 and then every second frame. The task is pending until a frame starts
// and active from then on.
TEST_F(SchedulerTest, RepeatingTaskIsCalledEachTimeItsIntervalIsReached) {
    scheduler->ScheduleMethod(&owner, tick, 0.5f, false);
    EXPECT_EQ(scheduler->PendingTasks().size(), 1u);
    runner.Step(8);
    EXPECT_EQ(owner.calls, (std::vector<uint64_t>{2, 4, 6, 8}));
    EXPECT_TRUE(scheduler->PendingTasks().empty());
    EXPECT_EQ(scheduler->ActiveTasks().size(), 1u);
}

TEST_F(SchedulerTest, ZeroIntervalTaskIsCalledEveryFrame) {
    scheduler->ScheduleMethod(&owner, tick);
    runner.Step(3);
    EXPECT_EQ(owner.calls, (std::vector<uint64_t>{1, 2, 3}));
    // When the interval and time setting are left out, the task runs on game time.
    EXPECT_FALSE(OnlyTask()->IsNeedUnscaledDeltaTime);
}

TEST_F(SchedulerTest, ExcessCarriesOverAndAFrameCallsAtMostOnce) {
    scheduler->ScheduleMethod(&owner, tick, 0.375f, false);
    runner.Step(5);
    // Elapsed time goes 0.25, then 0.5, which calls and leaves 0.125. Frame 3 reaches exactly
    // 0.375 and calls, so equality counts as due. Frame 4 has 0.25, and frame 5 has 0.5, which
    // calls and leaves 0.125 again.
    EXPECT_EQ(owner.calls, (std::vector<uint64_t>{2, 3, 5}));
    EXPECT_FLOAT_EQ(OnlyTask()->Elapsed, 0.125f);

    // An interval shorter than the frame: one call per frame, the backlog grows.
    Owner fast;
    scheduler->ScheduleMethod(&fast, runtime::Bind(&fast, &Owner::Tick), 0.0625f, false);
    runner.Step(2);
    EXPECT_EQ(fast.calls.size(), 2u);
    // Each frame adds 0.25 and a call takes off only 0.0625: 0.1875 is left after the first frame
    // and 0.4375 - 0.0625 = 0.375 after the second. The task was scheduled last, so it is at the
    // back of the list.
    EXPECT_FLOAT_EQ(scheduler->ActiveTasks().back()->Elapsed, 0.375f);
}

TEST_F(SchedulerTest, GameTimeStopsWithTheTimeScaleRealTimeDoesNot) {
    Owner onRealTime;
    scheduler->ScheduleMethod(&owner, tick, 1.0f, false);
    scheduler->ScheduleMethod(&onRealTime, runtime::Bind(&onRealTime, &Owner::Tick), 1.0f, true);
    engine::Time::SetTimeScale(0.0f);
    runner.Step(8);
    EXPECT_TRUE(owner.calls.empty());
    // Real time still advances 0.25 a frame at scale zero, so one second is reached in frames 4
    // and 8.
    EXPECT_EQ(onRealTime.calls, (std::vector<uint64_t>{4, 8}));

    engine::Time::SetTimeScale(2.0f);
    runner.Step(2);
    // At double scale a frame adds 0.5 of game time. The eight stopped frames added nothing, so
    // two frames are needed and the call comes in frame 10.
    EXPECT_EQ(owner.calls, (std::vector<uint64_t>{10}));
    // The scale is set through a static call and not through the fixture, so the test puts it back
    // itself.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(SchedulerTest, DelayedCallFiresOnceAndIsRemovedAtTheStartOfTheNextFrame) {
    Scheduler::TaskPointer task = scheduler->CallMethodWithDelay(&owner, tick, 0.5f, true);
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(task->AutoRemove);
    EXPECT_FLOAT_EQ(task->Interval, 0.5f);
    runner.Step(2);
    EXPECT_EQ(owner.calls, (std::vector<uint64_t>{2}));
    EXPECT_EQ(scheduler->ActiveTasks().size(), 1u);  // still listed until the next frame starts
    runner.Step(4);
    EXPECT_EQ(owner.calls, (std::vector<uint64_t>{2}));
    EXPECT_EQ(TaskCount(), 0u);
}

TEST_F(SchedulerTest, WorkScheduledByACalledMethodStartsNextFrame) {
    Owner later;
    Scheduler::Callback scheduleLater = [&] {
        owner.Tick();
        // Only the first call schedules. Without the condition each frame would add another
        // one-shot task and later would be called in frame 3 too.
        if (owner.calls.size() == 1) scheduler->CallMethodWithDelay(&later, runtime::Bind(&later, &Owner::Tick), 0.0f, false);
    };
    scheduler->ScheduleMethod(&owner, scheduleLater);
    runner.Step(3);
    // The zero delay is already due in frame 1, but the new task waits in the pending list until
    // frame 2 starts. The list being walked is therefore not extended by the methods it calls.
    EXPECT_EQ(later.calls, (std::vector<uint64_t>{2}));
}

TEST_F(SchedulerTest, SchedulingTheSameMethodAgainChangesTheIntervalOfTheExistingTask) {
    scheduler->ScheduleMethod(&owner, tick, 1.0f, true);
    scheduler->ScheduleMethod(&owner, tick, 0.5f, false);   // still pending: found in addList
    EXPECT_EQ(CountExactly(log, LogLevel::Info, "Scheduler: update interval for method Action from: 1 to: 0.5"), 1);
    runner.Step(1);
    // A fresh binding of the same object and method compares equal to tick, so the existing task
    // is found and no second one is added.
    scheduler->ScheduleMethod(&owner, runtime::Bind(&owner, &Owner::Tick), 0.75f, false);  // active now
    EXPECT_EQ(CountExactly(log, LogLevel::Info, "Scheduler: update interval for method Action from: 0.5 to: 0.75"), 1);

    Scheduler::TaskPointer task = OnlyTask();
    ASSERT_NE(task, nullptr);
    EXPECT_FLOAT_EQ(task->Interval, 0.75f);
    // Frame 1 had added 0.25, so the zero shows that changing the interval starts the wait again.
    EXPECT_FLOAT_EQ(task->Elapsed, 0.0f);
    EXPECT_TRUE(task->IsNeedUnscaledDeltaTime);  // the time setting of the first call stays
}

TEST_F(SchedulerTest, TaskUnscheduledInTheFrameItWasAddedNeverRuns) {
    scheduler->ScheduleMethod(&owner, tick, 1.0f, false);
    scheduler->UnscheduleAllMethodForTarget(&owner);
    runner.Step(8);
    EXPECT_TRUE(owner.calls.empty());
    EXPECT_EQ(TaskCount(), 0u);
}

// Removal waits for the next frame, so the old task may still be listed when the same method is
// scheduled again. If that call merely changed the interval of the task about to go, the new
// request would be lost and the calls would end with frame 1.
TEST_F(SchedulerTest, SchedulingRightAfterUnschedulingKeepsATask) {
    scheduler->ScheduleMethod(&owner, tick);
    runner.Step(1);
    scheduler->UnscheduleMethod(&owner, tick);
    scheduler->ScheduleMethod(&owner, tick, 0.25f, false);
    runner.Step(2);
    EXPECT_EQ(owner.calls, (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_EQ(TaskCount(), 1u);
}

TEST_F(SchedulerTest, UnscheduleMatchesTargetAndMethod) {
    Owner stranger;
    scheduler->ScheduleMethod(&owner, tick);
    scheduler->ScheduleMethod(&owner, tock);
    scheduler->ScheduleMethod(&stranger, runtime::Bind(&stranger, &Owner::Tick));
    runner.Step(1);

    scheduler->UnscheduleMethod(&owner, runtime::Bind(&owner, &Owner::Tick));  // an equal binding
    // Target and method must both match: this target has a task and this method has a task, but
    // not the same one, so stranger goes on being called.
    scheduler->UnscheduleMethod(&stranger, tock);                               // wrong method: nothing
    runner.Step(1);
    EXPECT_EQ(owner.calls.size(), 1u);
    EXPECT_EQ(owner.otherCalls.size(), 2u);
    EXPECT_EQ(stranger.calls.size(), 2u);

    scheduler->UnscheduleAllMethodForTarget(&owner);
    runner.Step(1);
    EXPECT_EQ(owner.otherCalls.size(), 2u);
    EXPECT_EQ(stranger.calls.size(), 3u);
    EXPECT_EQ(TaskCount(), 1u);
}

TEST_F(SchedulerTest, UnscheduleTaskRemovesThatTask) {
    Scheduler::TaskPointer task = scheduler->CallMethodWithDelay(&owner, tick, 10.0f, false);
    scheduler->ScheduleMethod(&owner, tock);
    runner.Step(1);
    scheduler->UnscheduleTask(task);
    scheduler->UnscheduleTask(task);  // listed twice: removed once, nothing else touched
    runner.Step(1);
    ASSERT_EQ(TaskCount(), 1u);
    // The repeating task is the one left, so the second request did not take a neighbour from the
    // list in place of the task already named.
    EXPECT_EQ(OnlyTask()->Method, tock);
}

TEST_F(SchedulerTest, PausedTaskNeitherAccumulatesNorCalls) {
    scheduler->ScheduleMethod(&owner, tick, 0.5f, false);
    scheduler->ScheduleMethod(&owner, tock, 0.5f, false);
    runner.Step(1);
    scheduler->PauseMethod(&owner, tick);
    runner.Step(3);
    EXPECT_TRUE(owner.calls.empty());
    EXPECT_EQ(owner.otherCalls, (std::vector<uint64_t>{2, 4}));
    scheduler->UnpauseMethod(&owner, tick);
    runner.Step(1);
    // Tick kept the 0.25 from frame 1 while paused. Frame 5 brings it to 0.5, so it is called at
    // once on resuming instead of waiting a whole interval.
    EXPECT_EQ(owner.calls, (std::vector<uint64_t>{5}));

    scheduler->PauseAllMethodForTarget(&owner);
    runner.Step(4);
    EXPECT_EQ(owner.calls.size(), 1u);
    EXPECT_EQ(owner.otherCalls.size(), 2u);
    scheduler->UnpauseAllMethodForTarget(&owner);
    runner.Step(1);
    EXPECT_EQ(owner.calls.size(), 1u);
    // When both were paused after frame 5, tick had just been called and held 0, while tock held
    // 0.25 from that frame. One more frame therefore makes only tock due.
    EXPECT_EQ(owner.otherCalls.size(), 3u);
}

// The zero delay would be called in the first frame, so the pause must be set on the pending task
// and survive its move to the active list. A paused one-shot call is kept, not dropped.
TEST_F(SchedulerTest, PausingReachesPendingTasks) {
    scheduler->CallMethodWithDelay(&owner, tick, 0.0f, false);
    scheduler->PauseAllMethodForTarget(&owner);
    runner.Step(2);
    EXPECT_TRUE(owner.calls.empty());
    EXPECT_TRUE(OnlyTask()->Paused);
}

TEST_F(SchedulerTest, TaskWhoseOwnerIsGoneIsSkippedButStaysListed) {
    engine::SceneObject* object = engine::SceneObject::Create("Owner");
    const engine::Ref<engine::SceneObject> handle(object);
    int calls = 0;
    scheduler->ScheduleMethod(object, [&] { ++calls; });
    // A task scheduled with a null target is never called, yet it is listed like the other one.
    scheduler->ScheduleMethod(nullptr, [&] { ++calls; });
    runner.Step(1);
    EXPECT_EQ(calls, 1);
    engine::Object::DestroyImmediate(object);
    runner.Step(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(TaskCount(), 2u);
    scheduler->UnscheduleAllMethodForTarget(handle);   // found by identity even though it is gone
    runner.Step(1);
    // The task with the null target remains: a handle to a destroyed object is not treated as
    // equal to no target at all, although neither has a live owner.
    EXPECT_EQ(TaskCount(), 1u);
}

TEST_F(SchedulerTest, TasksOfAGoneOwnerMoveToANewOneWithTheTimeTheyWaited) {
    engine::SceneObject* gone = engine::SceneObject::Create("Gone");
    const engine::Ref<engine::SceneObject> goneHandle(gone);
    engine::SceneObject* heir = engine::SceneObject::Create("Heir");
    int calls = 0;
    scheduler->CallMethodWithDelay(goneHandle, [&] { ++calls; }, 1.0f, false);   // four frames
    runner.Step(2);
    scheduler->CallMethodWithDelay(goneHandle, [&] { ++calls; }, 0.0f, false);   // still pending
    EXPECT_TRUE(scheduler->HasMethodsForTarget(goneHandle));
    engine::Object::DestroyImmediate(gone);
    // The skipped frame adds no time either. The long delay stays at 0.5 from its first two
    // frames, and the new owner has to supply the other 0.5.
    runner.Step(1);
    EXPECT_EQ(calls, 0);   // skipped while its owner is gone

    scheduler->MoveAllMethodsToTarget(goneHandle, heir);
    EXPECT_FALSE(scheduler->HasMethodsForTarget(goneHandle));
    EXPECT_TRUE(scheduler->HasMethodsForTarget(heir));
    runner.Step(1);
    EXPECT_EQ(calls, 1);   // the zero delay
    runner.Step(1);
    EXPECT_EQ(calls, 2);   // two frames before the owner went, two after
    // A task waiting to be removed no longer counts as a method of its target, even though it
    // stays in the active list until the next frame starts.
    EXPECT_FALSE(scheduler->HasMethodsForTarget(heir));   // both listed for removal
    runner.Step(1);
    EXPECT_EQ(TaskCount(), 0u);
}

TEST_F(SchedulerTest, EngineObjectTargetsMatchByIdentity) {
    engine::SceneObject* object = engine::SceneObject::Create("Owner");
    const SchedulerTarget target(object);
    EXPECT_EQ(target, SchedulerTarget(object));
    EXPECT_EQ(target, SchedulerTarget(engine::Ref<engine::SceneObject>(object)));
    EXPECT_FALSE(target == SchedulerTarget(engine::SceneObject::Create("Other")));
    // A plain address is a different kind of target and does not equal one made from an engine
    // object.
    EXPECT_FALSE(target == SchedulerTarget(static_cast<const void*>(&owner)));
    EXPECT_FALSE(target.IsNone());
    EXPECT_TRUE(SchedulerTarget().IsNone());
    engine::Object::DestroyImmediate(object);
    // The target was made while the object lived and notices its destruction by itself, yet it
    // still compares equal by identity below. This is what lets tasks of a gone owner be found,
    // moved or unscheduled.
    EXPECT_TRUE(target.IsNone());
    EXPECT_EQ(target, SchedulerTarget(engine::Ref<engine::SceneObject>(object)));
    EXPECT_TRUE(SchedulerTarget(engine::Ref<engine::SceneObject>()).IsNone());
}

TEST_F(SchedulerTest, ThrowingMethodIsReportedAndTheOtherTasksStillRun) {
    std::vector<std::string> reports;
    engine::ErrorReporter previous = engine::SetErrorReporter([&](const std::string& m) { reports.push_back(m); });
    scheduler->ScheduleMethod(&owner, [] { throw std::runtime_error("broken"); });
    scheduler->CallMethodWithDelay(&owner, [] { throw std::runtime_error("broken once"); }, 0.0f, false);
    scheduler->ScheduleMethod(&owner, tick);
    runner.Step(3);
    // The reporter holds a reference to the local reports, so the previous one goes back before
    // the assertion that can leave the test early.
    engine::SetErrorReporter(previous);

    EXPECT_EQ(owner.calls, (std::vector<uint64_t>{1, 2, 3}));
    // Frame 1 gives two reports in the order of scheduling, frames 2 and 3 one each, which makes
    // four. Throwing does not save the one-shot task from removal, so two tasks are left.
    ASSERT_EQ(reports.size(), 4u);  // the repeating one every frame, the one-shot only once
    EXPECT_NE(reports[0].find("broken"), std::string::npos);
    EXPECT_NE(reports[1].find("broken once"), std::string::npos);
    EXPECT_EQ(TaskCount(), 2u);
}

TEST_F(SchedulerTest, RemainingTimeIsClampedToTheInterval) {
    struct Case {
        float interval, elapsed, remaining;
    };
    // Remaining time is interval less elapsed, held between zero and the interval: 2 - 3 gives 0
    // and not -1, and 2 - (-1) gives 2 and not 3.
    const Case cases[] = {{2.0f, 0.5f, 1.5f}, {2.0f, 0.0f, 2.0f}, {2.0f, 3.0f, 0.0f}, {2.0f, -1.0f, 2.0f}, {0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SchedulerTask task(&owner, tick, c.interval, false);
        task.Elapsed = c.elapsed;
        EXPECT_FLOAT_EQ(task.GetRemainingTime(), c.remaining) << c.interval << " " << c.elapsed;
    }
}

// Not a number and +infinity are never reached; -infinity is shorter than any frame, like every
// negative interval, and its elapsed time stays a number that keeps it due.
TEST_F(SchedulerTest, IntervalsThatAreNotFiniteFireNeverOrEveryFrame) {
    // Comparisons with a value that is not a number are false, so an interval like this has to be
    // handled in whichever direction the due test is written.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case {
        float interval;
        size_t callsIn8Frames;
    };
    const Case cases[] = {{kNaN, 0}, {kInfinity, 0}, {-kInfinity, 8}, {-1.0f, 8}};
    for (const Case& c : cases) {
        Owner repeating;
        Owner oneShot;
        scheduler->ScheduleMethod(&repeating, runtime::Bind(&repeating, &Owner::Tick), c.interval, false);
        scheduler->CallMethodWithDelay(&oneShot, runtime::Bind(&oneShot, &Owner::Tick), c.interval, true);
        runner.Step(8);
        EXPECT_EQ(repeating.calls.size(), c.callsIn8Frames) << c.interval;
        // The one-shot task follows the same rule but is called at most once, so 8 becomes 1 and 0
        // stays 0.
        EXPECT_EQ(oneShot.calls.size(), std::min<size_t>(c.callsIn8Frames, 1)) << c.interval;
        for (const Scheduler::TaskPointer& task : scheduler->ActiveTasks())
            EXPECT_FALSE(std::isnan(task->Elapsed)) << c.interval;
        // Both owners are locals of this loop pass and the tasks hold their addresses, so the
        // tasks must go before the pass ends. The frame that follows carries out the removal, and
        // the next interval starts with an empty scheduler.
        scheduler->UnscheduleAllMethodForTarget(&repeating);
        scheduler->UnscheduleAllMethodForTarget(&oneShot);
        runner.Step();
        EXPECT_EQ(TaskCount(), 0u);
    }
    // An interval changed to one that is not a number stops a running task.
    scheduler->ScheduleMethod(&owner, tick, 0.25f, false);
    runner.Step(2);
    scheduler->ScheduleMethod(&owner, tick, kNaN, false);
    runner.Step(4);
    // Both calls come from the two frames at 0.25; the four frames after the change add none.
    EXPECT_EQ(owner.calls.size(), 2u);
}

TEST_F(SchedulerTest, RemainingTimeOfATaskThatIsNeverDueIsInfinite) {
    for (float interval : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SchedulerTask task(&owner, tick, interval, false);
        task.Elapsed = 3.0f;
        EXPECT_EQ(task.GetRemainingTime(), std::numeric_limits<float>::infinity());
    }
    SchedulerTask shorterThanAnyFrame(&owner, tick, -std::numeric_limits<float>::infinity(), false);
    // This interval is always due, so nothing remains even before any time has been added.
    EXPECT_EQ(shorterThanAnyFrame.GetRemainingTime(), 0.0f);
}

TEST_F(SchedulerTest, TaskOutsideTheSchedulerCanBeUpdatedByHand) {
    SchedulerTask task(&owner, tick, 1.0f, false, true);
    EXPECT_EQ(task.Elapsed, 0.0f);
    EXPECT_FALSE(task.Paused);
    task.CustomUpdate(0.75f);
    // The first update leaves 0.75, short of the interval. The second reaches 1.5, calls once and
    // carries over 0.5, the same arithmetic as for a listed task.
    task.CustomUpdate(0.75f);
    EXPECT_EQ(owner.calls.size(), 1u);
    EXPECT_FLOAT_EQ(task.Elapsed, 0.5f);
    EXPECT_EQ(TaskCount(), 0u);   // it was never listed, so there is nothing to remove
}

}  // namespace
