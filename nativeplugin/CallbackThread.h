// nativeplugin/CallbackThread.h - the plugin's own thread, where its callbacks run
//
// A phone's plugin answers from threads of its own; the desktop host has one. Post queues work
// from any thread; the worker runs it in posting order. Work that throws is logged as an error
// and the next item still runs. WaitIdle blocks until everything posted so far has run (never
// call it from the worker). Stop (or destruction) drops work that has not started, waits for
// the item that runs and joins; work posted after that is dropped.
//
// Built without threads (SNOWPAINT_NO_THREADS, the browser build) no worker starts: work runs
// on the main thread through engine::MainThreadQueue (at the next frame's start, still in
// posting order), WaitIdle runs what is queued at once, and Id() is the main thread's.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace nativeplugin {

class CallbackThread {
public:
    CallbackThread();
    ~CallbackThread();
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    void Post(std::function<void()> work);     // queues work; thread-safe
    void WaitIdle();                           // returns once the queue is empty and nothing runs
    void Stop();                               // drops pending work and joins (not from the worker)
    std::thread::id Id() const { return id; }  // the worker's id
    bool IsCurrent() const { return std::this_thread::get_id() == Id(); }

private:
    void Run();                                // the worker's loop
    void RunItem(std::function<void()>& work); // one item, its failure logged
    void RunQueuedInline();                    // without threads: everything queued, here

    std::mutex mutex;                          // guards the three below
    std::condition_variable changed;           // work arrived, work finished or stopping
    std::deque<std::function<void()>> queue;   // work not started yet
    bool busy = false;                         // an item is running
    bool stopping = false;                     // the destructor has begun
    std::thread worker;                        // started last
    std::thread::id id;                        // the worker's id, kept after it is joined
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);  // without threads: guards that run
};

}  // namespace nativeplugin
