// runtime/Culture.cpp - the invariant culture and the process-wide current culture
#include "runtime/Culture.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace runtime {

namespace {

// Every culture ever made current; never shrinks, so references stay valid.
struct CultureStore {
    std::mutex mutex;
    std::deque<Culture> kept;
    std::atomic<const Culture*> current{&Culture::Invariant()};
};

CultureStore& Store() {
    static CultureStore store;
    return store;
}

}  // namespace

// The invariant culture, built on first use.
const Culture& Culture::Invariant() {
    static const Culture invariant;
    return invariant;
}

// The current culture.
const Culture& Culture::Current() { return *Store().current.load(std::memory_order_acquire); }

// Keeps a copy of the culture and makes it current.
void Culture::SetCurrent(const Culture& culture) {
    CultureStore& store = Store();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.kept.push_back(culture);
    store.current.store(&store.kept.back(), std::memory_order_release);
}

// Makes current again a culture that was current before, so it is alive already.
void Culture::RestoreCurrent(const Culture* kept) { Store().current.store(kept, std::memory_order_release); }

// Switches to the culture, remembering the one before.
ScopedCulture::ScopedCulture(const Culture& culture) : previous(&Culture::Current()) { Culture::SetCurrent(culture); }

// Puts the previous culture back without copying it again.
ScopedCulture::~ScopedCulture() {
    // `previous` is the invariant culture or one the store keeps, so it is still alive.
    Culture::RestoreCurrent(previous);
}

}  // namespace runtime
