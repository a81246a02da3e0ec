// WorkerPool: a few threads, made once, that run the bands of a frame or a blit in parallel.
//
// Run(count, job) calls job(index) for every index in 0..count-1, spread over the pool's
// threads and the calling thread, and returns when all are done. With one thread (the default)
// everything runs inline on the caller. Jobs must not throw and must not call Run again.
//
// The caller takes a batch's indices from the first up and the workers from the last down.
// Banded passes number their bands from the bottom row up, so with two threads each keeps to
// its own end of the frame from one pass to the next (its rows stay in its core's cache), and
// the two meet wherever the work of that pass balances.
//
// A frame hands the pool many short batches (one per draw), a few microseconds to a
// millisecond apart. Waking a sleeping thread costs tens of microseconds, so between batches a
// worker keeps watching for the next one for a short while (kSpinMicroseconds) before it sleeps;
// between frames it sleeps. The caller waits for the last indices of a batch the same way.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
public:
    explicit WorkerPool(int threadCount = 1);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int ThreadCount() const { return static_cast<int>(workers.size()) + 1; }  // workers + caller
    // Runs job(0..count-1) across the threads; returns when every call has finished.
    void Run(int count, const std::function<void(int index)>& job);

    static constexpr int kSpinMicroseconds = 300;     // a worker's watch for the next batch
    static constexpr int kMostIndices = 0xFFFF;       // per batch; Run cuts larger counts into batches

private:
    void WorkerLoop();
    bool WaitForBatch(std::uint32_t seen);           // false when the pool is stopping
    void Drain(std::uint32_t batch, bool fromFirst); // runs indices of that batch until none are left
    void RunBatch(int count, const std::function<void(int index)>& job);  // at most kMostIndices

    std::vector<std::thread> workers;                // threadCount - 1 threads
    // The batch: its number in the high 32 bits, then the next index from the first end and
    // one past the next from the last end, 16 bits each (the batch is over when they meet).
    // Taking one is a compare-and-swap on all three, so a thread that read a finished batch's
    // job can never run an index of the next one.
    // The cursor, which every thread takes indices from and idle workers watch, and the count
    // of finished indices, which every index adds to and the caller watches, sit on cache lines
    // of their own, so taking an index and finishing one do not contend for one line.
    alignas(64) std::atomic<std::uint64_t> cursor{0};
    std::atomic<const std::function<void(int)>*> job{nullptr};  // the current batch's job
    alignas(64) std::atomic<int> finished{0};        // indices of the batch that have returned
    alignas(64) std::atomic<int> sleepers{0};        // workers asleep on `wake`
    std::atomic<bool> stopping{false};               // destructor running
    std::mutex lock;                                 // for sleeping only
    std::condition_variable wake;                    // a new batch or shutdown
};

}  // namespace engine
