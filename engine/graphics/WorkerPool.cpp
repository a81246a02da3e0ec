// WorkerPool: batches of indices taken through one atomic cursor; short waits spin, long ones sleep.
#include "engine/graphics/WorkerPool.h"

#include <algorithm>
#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace engine {

namespace {

// Tells the core this thread is spinning (frees its sibling hyper-thread, saves power).
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

constexpr int kPauseSpins = 1024;  // watching with the pause instruction before yielding instead

// The cursor's fields: batch number, next index from the first end, one past the next from the last.
constexpr std::uint64_t kFirstStep = std::uint64_t{1} << 16;
constexpr std::uint32_t BatchOf(std::uint64_t cursor) { return static_cast<std::uint32_t>(cursor >> 32); }
constexpr std::uint32_t FirstOf(std::uint64_t cursor) { return static_cast<std::uint32_t>(cursor >> 16) & 0xFFFFu; }
constexpr std::uint32_t EndOf(std::uint64_t cursor) { return static_cast<std::uint32_t>(cursor) & 0xFFFFu; }

}  // namespace

// Starts threadCount - 1 threads; the caller of Run is the last one. A build without threads
// (SNOWPAINT_NO_THREADS) starts none: the caller does all the work.
WorkerPool::WorkerPool(int threadCount) {
#if SNOWPAINT_NO_THREADS
    threadCount = 1;
#endif
    for (int i = 1; i < threadCount; ++i) workers.emplace_back([this] { WorkerLoop(); });
}

// Wakes the threads and waits for them to leave.
WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping.store(true);
    }
    wake.notify_all();
    for (std::thread& worker : workers) worker.join();
}

// Runs indices of batch `batch` from one end until it has none left, or a newer batch has
// replaced it.
void WorkerPool::Drain(std::uint32_t batch, bool fromFirst) {
    const std::function<void(int)>* batchJob = job.load(std::memory_order_acquire);
    std::uint64_t seen = cursor.load(std::memory_order_acquire);
    for (;;) {
        if (BatchOf(seen) != batch || FirstOf(seen) >= EndOf(seen)) return;
        // Success proves the batch is still running (an index of it was left), so the job read
        // above is this batch's and stays alive until `finished` counts the index.
        const std::uint64_t taken = fromFirst ? seen + kFirstStep : seen - 1;
        if (!cursor.compare_exchange_weak(seen, taken, std::memory_order_acq_rel, std::memory_order_acquire)) continue;
        (*batchJob)(static_cast<int>(fromFirst ? FirstOf(seen) : EndOf(seen) - 1));
        finished.fetch_add(1, std::memory_order_release);
        seen = cursor.load(std::memory_order_acquire);
    }
}

// Watches for a batch newer than `seen`, spinning a while and then sleeping.
bool WorkerPool::WaitForBatch(std::uint32_t seen) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point giveUp = Clock::now() + std::chrono::microseconds(kSpinMicroseconds);
    for (int spins = 0;; ++spins) {
        if (stopping.load(std::memory_order_acquire)) return false;
        if (BatchOf(cursor.load(std::memory_order_acquire)) != seen) return true;
        // Pausing first; later yielding, so a busy machine's other threads get this core.
        if (spins < kPauseSpins) CpuRelax();
        else std::this_thread::yield();
        if ((spins & 63) == 63 && Clock::now() >= giveUp) break;
    }
    // Announced before the last look, so Run either sees a sleeper or this thread sees the batch.
    std::unique_lock<std::mutex> guard(lock);
    sleepers.fetch_add(1);
    wake.wait(guard, [&] { return stopping.load() || BatchOf(cursor.load()) != seen; });
    sleepers.fetch_sub(1);
    return !stopping.load();
}

// Each worker waits for a batch, helps drain it, and waits for the next.
void WorkerPool::WorkerLoop() {
    std::uint32_t seen = 0;
    while (WaitForBatch(seen)) {
        seen = BatchOf(cursor.load(std::memory_order_acquire));
        Drain(seen, false);
    }
}

// Inline without workers; else in batches of at most kMostIndices.
void WorkerPool::Run(int count, const std::function<void(int index)>& jobValue) {
    if (count <= 0) return;
    if (workers.empty() || count == 1) {
        for (int i = 0; i < count; ++i) jobValue(i);
        return;
    }
    if (count <= kMostIndices) return RunBatch(count, jobValue);
    for (int first = 0; first < count; first += kMostIndices) {
        const std::function<void(int)> part = [&jobValue, first](int index) { jobValue(first + index); };
        RunBatch(std::min(kMostIndices, count - first), part);
    }
}

// One batch: published, shared and awaited.
void WorkerPool::RunBatch(int count, const std::function<void(int index)>& jobValue) {
    job.store(&jobValue, std::memory_order_relaxed);
    finished.store(0, std::memory_order_relaxed);
    const std::uint32_t batch = BatchOf(cursor.load(std::memory_order_relaxed)) + 1;
    cursor.store(static_cast<std::uint64_t>(batch) << 32 | static_cast<std::uint32_t>(count));  // publishes the stores above
    if (sleepers.load() > 0) {
        std::lock_guard<std::mutex> guard(lock);
        wake.notify_all();
    }
    Drain(batch, true);
    // The last indices may still run on workers.
    for (int spins = 0; finished.load(std::memory_order_acquire) < count; ++spins) {
        if (spins < 4096) CpuRelax();
        else std::this_thread::yield();
    }
}

}  // namespace engine
