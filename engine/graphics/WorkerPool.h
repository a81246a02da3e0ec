// WorkerPool: a few threads, made once, that run the bands of a frame or a blit in parallel.
//
// Run(count, job) calls job(index) for every index in 0..count-1, spread over the pool's
// threads and the calling thread, and returns when all are done. With one thread (the default)
// everything runs inline on the caller. Jobs must not throw and must not call Run again.
#pragma once

#include <atomic>
#include <condition_variable>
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

private:
    void WorkerLoop();
    void Drain(const std::function<void(int)>* batchJob, int batchCount);  // takes indices until none are left

    std::vector<std::thread> workers;                // threadCount - 1 threads
    std::mutex lock;                                 // guards the fields below
    std::condition_variable wake;                    // a new batch or shutdown
    std::condition_variable done;                    // the batch finished
    const std::function<void(int)>* job = nullptr;   // the current batch's job
    int jobCount = 0;                                // indices in the batch
    std::atomic<int> nextIndex{0};                   // next index to take
    int busyWorkers = 0;                             // workers inside the current batch
    unsigned generation = 0;                         // batch counter
    bool stopping = false;                           // destructor running
};

}  // namespace engine
