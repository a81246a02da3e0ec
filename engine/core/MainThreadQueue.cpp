// engine/core/MainThreadQueue.cpp - the hand-off list into the main thread
#include "engine/core/MainThreadQueue.h"

#include <exception>
#include <utility>

#include "engine/core/ErrorReport.h"

namespace engine {

// Appends work under the lock.
void MainThreadQueue::Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard<std::mutex> lock(mutex);
    pending.push_back(std::move(work));
}

// Takes the current list under the lock, then runs it without holding the lock, so that
// items may post more work (which waits for the next drain).
int MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex);
        batch.swap(pending);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& error) {
            ReportError(std::string("Exception in main-thread work: ") + error.what());
        } catch (...) {
            ReportError("Exception in main-thread work: unknown error");
        }
    }
    return static_cast<int>(batch.size());
}

// Items waiting for the next drain.
int MainThreadQueue::PendingCount() {
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<int>(pending.size());
}

// Forgets everything queued.
void MainThreadQueue::Clear() {
    std::lock_guard<std::mutex> lock(mutex);
    pending.clear();
}

}  // namespace engine
