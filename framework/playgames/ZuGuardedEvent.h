// framework/playgames/ZuGuardedEvent.h - an event slot that any thread may subscribe to and raise
//
// Adding and removing handlers swap the slot under a lock; raising takes a copy under the lock
// and runs the handlers outside it, so a handler may subscribe or unsubscribe while it runs.
#pragma once

#include <mutex>

#include "runtime/Delegate.h"

template <class... Args>
class ZuGuardedEvent {
public:
    using Slot = runtime::Action<Args...>;

    // Adds a handler at the end.
    ZuGuardedEvent& operator+=(const Slot& handler) {
        std::lock_guard<std::mutex> lock(mutex);
        slot += handler;
        return *this;
    }
    // Removes the last entry equal to the handler.
    ZuGuardedEvent& operator-=(const Slot& handler) {
        std::lock_guard<std::mutex> lock(mutex);
        slot -= handler;
        return *this;
    }
    // Runs every handler in subscription order.
    void Raise(Args... args) const { Snapshot()(args...); }
    // The handlers as they are now.
    Slot Snapshot() const {
        std::lock_guard<std::mutex> lock(mutex);
        return slot;
    }
    // Removes every handler.
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex);
        slot = nullptr;
    }

private:
    mutable std::mutex mutex;   // guards the slot
    Slot slot;                  // the handlers
};
