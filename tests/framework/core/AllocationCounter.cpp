// tests/framework/core/AllocationCounter.cpp - the counting global operator new of this test program
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

// One counter per thread needs no atomic, and allocations on other threads do not disturb a
// measurement.
thread_local long allocations = 0;   // operator new calls on this thread

// Counts, then allocates like the standard operator new.
void* CountedAllocate(std::size_t size) {
    // Counted before the attempt, so a request that fails is included, while retries in the loop
    // below are not.
    ++allocations;
    // malloc(0) may return null, which the loop would take for a lack of memory.
    if (size == 0) size = 1;
    // Ends when malloc succeeds, when no handler is installed, or when the handler throws; a
    // handler that returns leads to another try.
    while (true) {
        if (void* memory = std::malloc(size)) return memory;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

namespace coretest {

long AllocationsOnThisThread() { return allocations; }

}  // namespace coretest

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
// Turns a failure, including an exception from the handler, into a null result.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
// The memory comes from malloc, so every form of delete must release it with free.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
