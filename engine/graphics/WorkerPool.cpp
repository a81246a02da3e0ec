// WorkerPool: batches of indices shared through an atomic counter.
#include "engine/graphics/WorkerPool.h"

namespace engine {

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
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& worker : workers) worker.join();
}

// Takes indices of the current batch until none are left.
void WorkerPool::Drain(const std::function<void(int)>* batchJob, int batchCount) {
    for (int index = nextIndex.fetch_add(1); index < batchCount; index = nextIndex.fetch_add(1)) (*batchJob)(index);
}

// Each worker waits for a batch, helps drain it, reports back.
void WorkerPool::WorkerLoop() {
    unsigned seen = 0;
    for (;;) {
        const std::function<void(int)>* batchJob = nullptr;
        int batchCount = 0;
        {
            std::unique_lock<std::mutex> guard(lock);
            wake.wait(guard, [&] { return stopping || generation != seen; });
            if (stopping) return;
            seen = generation;
            if (job == nullptr) continue;  // woke after the batch had already finished
            batchJob = job;
            batchCount = jobCount;
            ++busyWorkers;
        }
        Drain(batchJob, batchCount);
        {
            std::lock_guard<std::mutex> guard(lock);
            --busyWorkers;
        }
        done.notify_one();
    }
}

// One batch: inline without workers, else shared and awaited.
void WorkerPool::Run(int count, const std::function<void(int index)>& jobValue) {
    if (count <= 0) return;
    if (workers.empty() || count == 1) {
        for (int i = 0; i < count; ++i) jobValue(i);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        job = &jobValue;
        jobCount = count;
        nextIndex.store(0);
        ++generation;
    }
    wake.notify_all();
    Drain(&jobValue, count);
    std::unique_lock<std::mutex> guard(lock);
    done.wait(guard, [&] { return busyWorkers == 0 && nextIndex.load() >= jobCount; });
    job = nullptr;
    jobCount = 0;
}

}  // namespace engine
