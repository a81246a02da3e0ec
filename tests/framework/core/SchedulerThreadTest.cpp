// Work handed to the scheduler from another thread while the main thread runs frames: every
// call arrives once, on the main thread. Run this under ThreadSanitizer too.
#include "framework/core/Scheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "CoreTestSupport.h"

namespace {

using InternalSingleton::EngineSingleton;

class SchedulerThreadTest : public coretest::WorldTest {
protected:
    void SetUp() override {
        EngineSingleton<Scheduler>::Reset();
        ASSERT_NE(Scheduler::Instance(), nullptr);   // made on the main thread first
    }
};

TEST_F(SchedulerThreadTest, CallsHandedOverFromAnotherThreadRunOnceEachOnTheMainThread) {
    constexpr int kCalls = 2000;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> order;               // touched only by the scheduled calls
    int offMainThread = 0;
    std::atomic<bool> producing{true};

    std::thread producer([&] {
        for (int i = 0; i < kCalls; ++i) {
            Scheduler::Instance()->CallMethodWithDelay(&order, [&, i] {
                if (std::this_thread::get_id() != mainThread) ++offMainThread;
                order.push_back(i);
            }, 0.0f, (i % 2) == 0);
            if (i % 64 == 0) std::this_thread::yield();
        }
        producing = false;
    });

    // Main-thread work on the same scheduler while the other thread adds.
    int ticks = 0;
    Scheduler::Instance()->ScheduleMethod(&ticks, [&] { ++ticks; });
    int frames = 0;
    while ((producing || static_cast<int>(order.size()) < kCalls) && frames < 100000) {
        runner.Step(1);
        ++frames;
        if (frames % 7 == 0) Scheduler::Instance()->PauseAllMethodForTarget(&ticks);
        if (frames % 7 == 3) Scheduler::Instance()->UnpauseAllMethodForTarget(&ticks);
    }
    producer.join();
    runner.Step(2);

    ASSERT_EQ(static_cast<int>(order.size()), kCalls);
    EXPECT_EQ(offMainThread, 0);
    // Calls from one thread keep their order of hand-over.
    for (int i = 0; i < kCalls; ++i) ASSERT_EQ(order[static_cast<size_t>(i)], i);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(Scheduler::Instance()->ActiveTasks().size() + Scheduler::Instance()->PendingTasks().size(), 1u);
}

}  // namespace
