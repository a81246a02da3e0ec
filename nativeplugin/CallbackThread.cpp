// nativeplugin/CallbackThread.cpp - the worker loop of the plugin thread

#include "nativeplugin/CallbackThread.h"

#include <exception>
#include <string>

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/Log.h"

#ifndef SNOWPAINT_NO_THREADS
#define SNOWPAINT_NO_THREADS 0
#endif

namespace nativeplugin {

#if SNOWPAINT_NO_THREADS
CallbackThread::CallbackThread() : id(std::this_thread::get_id()) {}
#else
CallbackThread::CallbackThread() : worker([this] { Run(); }), id(worker.get_id()) {}
#endif

CallbackThread::~CallbackThread() {
    Stop();
}

// Drops pending work and joins the worker.
void CallbackThread::Stop() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        dropped.swap(queue);
    }
    changed.notify_all();
    if (worker.joinable()) worker.join();
}

// Queues work.
void CallbackThread::Post(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopping) return;
        queue.push_back(std::move(work));
        if (SNOWPAINT_NO_THREADS) {
            // One run per item: a run finds the queue empty when an earlier one took it all.
            std::weak_ptr<bool> guard = alive;
            engine::MainThreadQueue::Post([this, guard] {
                if (guard.lock()) RunQueuedInline();
            });
        }
    }
    changed.notify_all();
}

// Blocks until the queue is empty and nothing runs.
void CallbackThread::WaitIdle() {
    if (SNOWPAINT_NO_THREADS) {
        RunQueuedInline();
        return;
    }
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return stopping || (queue.empty() && !busy); });
}

// Runs queued work until the thread stops.
void CallbackThread::Run() {
    std::unique_lock<std::mutex> lock(mutex);
    while (true) {
        changed.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping) return;
        std::function<void()> work = std::move(queue.front());
        queue.pop_front();
        busy = true;
        lock.unlock();
        RunItem(work);
        lock.lock();
        busy = false;
        changed.notify_all();
    }
}

// Runs one item; what it throws is logged. The item is released before returning, outside
// the queue's guard.
void CallbackThread::RunItem(std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Native plugin callback failed: ") + error.what());
    } catch (...) {
        engine::Log::Error("Native plugin callback failed with an unknown error");
    }
    work = nullptr;
}

// Without threads: runs everything queued, in order, on the calling (main) thread; work the
// items post runs too. A nested call (an item waiting for idle) finds the queue being run.
void CallbackThread::RunQueuedInline() {
    std::unique_lock<std::mutex> lock(mutex);
    if (busy) return;
    while (!stopping && !queue.empty()) {
        std::function<void()> work = std::move(queue.front());
        queue.pop_front();
        busy = true;
        lock.unlock();
        RunItem(work);
        lock.lock();
        busy = false;
    }
    changed.notify_all();
}

}  // namespace nativeplugin
