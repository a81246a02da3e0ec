// engine/core/MainThreadQueue.h - work handed to the main thread from any thread
//
// Post may be called from any thread; the frame loop drains the queue at the start of every
// frame (right after time advances), running each item on the main thread in posting order.
// Items posted while the queue is being drained run in the next frame. An item that throws is
// reported (ReportError) and the rest still run. The one mutex here guards only the list.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    // Queues work for the main thread. Thread-safe.
    static void Post(std::function<void()> work);
    // Runs everything queued so far (main thread; the frame loop calls it). Returns the count.
    static int Drain();
    // Number of items waiting. Thread-safe.
    static int PendingCount();
    // Drops everything queued without running it.
    static void Clear();

private:
    static inline std::mutex mutex;
    static inline std::vector<std::function<void()>> pending;
};

}  // namespace engine
