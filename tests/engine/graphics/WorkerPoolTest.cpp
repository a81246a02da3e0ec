// The worker pool: every index of every batch runs exactly once, whether the workers are still
// watching for work or have gone to sleep, and the pool shuts down from either state; the
// caller keeps to the first indices and the workers to the last.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/WorkerPool.h"

namespace engine {
namespace {

// Runs `batches` batches of varying sizes and checks each index ran once, in the batch's time.
void ExpectEveryIndexOnce(WorkerPool& pool, int batches, int pauseMicroseconds) {
    for (int b = 0; b < batches; ++b) {
        const int count = 1 + (b * 7) % 61;
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
        pool.Run(count, [&](int index) {
            ASSERT_GE(index, 0);
            ASSERT_LT(index, count);
            runs[static_cast<std::size_t>(index)].fetch_add(1);
        });
        // Run has returned: every call has finished, none may come later.
        for (int i = 0; i < count; ++i) ASSERT_EQ(runs[static_cast<std::size_t>(i)].load(), 1) << "batch " << b << " index " << i;
        if (pauseMicroseconds > 0) std::this_thread::sleep_for(std::chrono::microseconds(pauseMicroseconds));
    }
}

TEST(WorkerPoolTest, EveryIndexRunsOnceInBatchesBackToBack) {
    for (int threads : {1, 2, 4, 8}) {
        WorkerPool pool(threads);
        // A build without threads runs everything on the caller.
        EXPECT_EQ(pool.ThreadCount(), SNOWPAINT_NO_THREADS ? 1 : threads);
        ExpectEveryIndexOnce(pool, 3000, 0);
    }
}

TEST(WorkerPoolTest, EveryIndexRunsOnceWhenWorkersHaveGoneToSleep) {
    WorkerPool pool(4);
    // Longer than the workers watch for the next batch: each batch wakes sleeping threads.
    ExpectEveryIndexOnce(pool, 40, WorkerPool::kSpinMicroseconds * 3);
    // Around the watch's length: some wake, some are still watching.
    ExpectEveryIndexOnce(pool, 200, WorkerPool::kSpinMicroseconds);
}

TEST(WorkerPoolTest, WorkIsSharedAndTheCallerWaitsForSlowIndices) {
    WorkerPool pool(4);
    if (pool.ThreadCount() == 1) GTEST_SKIP() << "a build without threads";
    std::atomic<int> done{0}, running{0}, mostAtOnce{0};
    pool.Run(8, [&](int) {
        const int now = running.fetch_add(1) + 1;
        for (int seen = mostAtOnce.load(); now > seen && !mostAtOnce.compare_exchange_weak(seen, now);) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        running.fetch_sub(1);
        done.fetch_add(1);
    });
    EXPECT_EQ(done.load(), 8);
    EXPECT_EQ(running.load(), 0);
    EXPECT_GE(mostAtOnce.load(), 2);  // the workers took part
}

// With two threads the caller's indices are the first ones of a batch and the worker's the
// last ones (each keeps to its own end of a frame's bands), whoever gets ahead.
TEST(WorkerPoolTest, TheCallerTakesTheFirstIndicesAndTheWorkerTheLast) {
    WorkerPool pool(2);
    if (pool.ThreadCount() == 1) GTEST_SKIP() << "a build without threads";
    const std::thread::id caller = std::this_thread::get_id();
    constexpr int kCount = 48;
    int batchesShared = 0;
    for (int batch = 0; batch < 20; ++batch) {
        std::vector<int> byCaller(kCount, -1);
        pool.Run(kCount, [&](int index) {
            byCaller[static_cast<std::size_t>(index)] = std::this_thread::get_id() == caller ? 1 : 0;
            // Uneven work, so the meeting point moves from batch to batch.
            std::this_thread::sleep_for(std::chrono::microseconds(index % 3 == batch % 3 ? 60 : 10));
        });
        int k = 0;
        while (k < kCount && byCaller[static_cast<std::size_t>(k)] == 1) ++k;
        for (int i = k; i < kCount; ++i) ASSERT_EQ(byCaller[static_cast<std::size_t>(i)], 0) << "batch " << batch << " index " << i;
        if (k > 0 && k < kCount) ++batchesShared;
    }
    EXPECT_GT(batchesShared, 0);  // the worker took part
}

// A batch of more indices than one cursor holds is run as several, every index once.
TEST(WorkerPoolTest, CountsBeyondOneBatchRunEveryIndexOnce) {
    WorkerPool pool(3);
    const int count = WorkerPool::kMostIndices * 2 + 5;
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
    pool.Run(count, [&](int index) { runs[static_cast<std::size_t>(index)].fetch_add(1, std::memory_order_relaxed); });
    for (int i = 0; i < count; ++i) ASSERT_EQ(runs[static_cast<std::size_t>(i)].load(), 1) << "index " << i;
}

TEST(WorkerPoolTest, EmptyBatchesRunNothingAndShutdownFromEitherState) {
    {
        WorkerPool pool(3);
        int calls = 0;
        pool.Run(0, [&](int) { ++calls; });
        pool.Run(-5, [&](int) { ++calls; });
        EXPECT_EQ(calls, 0);
        pool.Run(2, [&](int) {});
    }  // destroyed while its workers still watch for work
    {
        WorkerPool pool(3);
        pool.Run(2, [&](int) {});
        std::this_thread::sleep_for(std::chrono::microseconds(WorkerPool::kSpinMicroseconds * 4));
    }  // destroyed while they sleep
}

// Two pools alternated under the device (as the threads benchmark does): each keeps its
// threads, and a batch runs on the one in place.
TEST(WorkerPoolTest, ExchangedPoolsKeepTheirThreads) {
    Graphics::SetThreadCount(3);
    WorkerPool* threeThreads = &Graphics::Workers();
    std::unique_ptr<WorkerPool> spare = Graphics::ExchangeWorkers(std::make_unique<WorkerPool>(1));
    EXPECT_EQ(spare.get(), threeThreads);
    EXPECT_EQ(Graphics::ThreadCount(), 1);
    spare = Graphics::ExchangeWorkers(std::move(spare));
    EXPECT_EQ(&Graphics::Workers(), threeThreads);
    EXPECT_EQ(spare->ThreadCount(), 1);
    std::vector<int> ran(16, 0);
    Graphics::Workers().Run(16, [&](int index) { ++ran[static_cast<std::size_t>(index)]; });
    EXPECT_EQ(ran, std::vector<int>(16, 1));
    // No pool given: a one-thread pool takes the place.
    spare = Graphics::ExchangeWorkers(nullptr);
    EXPECT_EQ(Graphics::ThreadCount(), 1);
    Graphics::SetThreadCount(1);
}

}  // namespace
}  // namespace engine
