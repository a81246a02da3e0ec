// nativeplugin/CallbackThread.cpp - the worker loop of the plugin thread

#include "nativeplugin/CallbackThread.h"

#include <exception>
#include <string>

#include "engine/platform/Log.h"

namespace nativeplugin {

CallbackThread::CallbackThread() : worker([this] { Run(); }), id(worker.get_id()) {}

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
    }
    changed.notify_all();
}

// Blocks until the queue is empty and nothing runs.
void CallbackThread::WaitIdle() {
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
        try {
            work();
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("Native plugin callback failed: ") + error.what());
        } catch (...) {
            engine::Log::Error("Native plugin callback failed with an unknown error");
        }
        work = nullptr;  // released before the lock, outside the queue's guard
        lock.lock();
        busy = false;
        changed.notify_all();
    }
}

}  // namespace nativeplugin
