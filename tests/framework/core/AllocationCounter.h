// tests/framework/core/AllocationCounter.h - counts heap allocations made on the calling thread
//
// This test program replaces the global operator new (AllocationCounter.cpp) with one that
// counts calls per thread and then allocates as usual, so a test can show that a hot path
// allocates nothing. Only the calling thread's allocations are counted.
#pragma once

namespace coretest {

// operator new calls made on this thread since the program started.
long AllocationsOnThisThread();

// The allocations made on this thread since the object was made.
class AllocationCount {
public:
    AllocationCount() : start(AllocationsOnThisThread()) {}
    long Since() const { return AllocationsOnThisThread() - start; }

private:
    long start;   // the count when made
};

}  // namespace coretest
