// bench/ComputeSplit.h - how well this machine's cores split work that shares nothing, for the
// threads benchmarks' "machine_over_one" counter
//
// Method. A fixed job of pure arithmetic (eight independent chains of 64-bit multiplies, no
// memory beyond registers) is cut into two halves and run as one batch of two indices on the
// graphics device's current pool. On a one-thread pool both halves run on the caller, one
// after the other; on two threads each runs on its own core. Timed beside a game's frames on
// the same pools, the ratio of the two medians is what a perfectly parallel job gets from the
// same two cores at the same minutes: 0.50 when both run at full speed together, more when the
// host shares them (a virtual machine's two cores on one physical core, or time-sliced).
// SplitSamples collects the job's times on both pools for that ratio. Main thread; the pool is
// the graphics device's.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/graphics/FrameProbe.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/WorkerPool.h"

namespace benchsplit {

constexpr int kMultipliesPerHalf = 40000;  // per chain; about 40 microseconds a half

// One half of the job; the result keeps the compiler from dropping it.
inline std::uint64_t Half(std::uint64_t seed) {
    std::uint64_t chains[8];
    for (int j = 0; j < 8; ++j) chains[j] = seed + static_cast<std::uint64_t>(j);
    for (int i = 0; i < kMultipliesPerHalf; ++i)
        for (std::uint64_t& value : chains) value = value * 6364136223846793005ull + 1442695040888963407ull;
    std::uint64_t folded = 0;
    for (std::uint64_t value : chains) folded ^= value;
    return folded;
}

// Milliseconds of the whole job (both halves) on the device's current pool.
inline double ComputeMs() {
    static volatile std::uint64_t sink = 0;
    std::uint64_t results[2] = {0, 0};
    const auto start = std::chrono::steady_clock::now();
    engine::Graphics::Workers().Run(2, [&](int half) { results[half] = Half(static_cast<std::uint64_t>(half) + sink); });
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    sink = results[0] ^ results[1];
    return ms;
}

// The job's times on the one-thread pool and on the benchmark's own, taken after its blocks.
class SplitSamples {
public:
    // Times the job once on the pool in place, which is the one-thread pool when onOne.
    void Take(bool onOne) { (onOne ? one : threads).push_back(ComputeMs()); }
    // machine_over_one: the median on the benchmark's pool over the median on one thread.
    double ThreadsOverOne() const {
        return engine::FrameProbe::Quantile(threads, 0.5) / engine::FrameProbe::Quantile(one, 0.5);
    }

private:
    std::vector<double> one, threads;  // milliseconds of each job
};

}  // namespace benchsplit
