// bench/ComputeSplit.h - how this machine's two cores stand at the minutes a threads benchmark
// runs, for its "machine_over_one" and "near_over_one" / "far_over_one" counters
//
// Method. A fixed job of pure arithmetic (eight independent chains of 64-bit multiplies, no
// memory beyond registers) is cut into two halves and run as one batch of two indices on the
// graphics device's current pool. On a one-thread pool both halves run on the caller, one
// after the other; on two threads each runs on its own core. Timed beside a game's frames on
// the same pools, the ratio of the two medians is what a perfectly parallel job gets from the
// same two cores at the same minutes: 0.50 when both run at full speed together, more when the
// host shares them (a virtual machine's two cores on one physical core, or time-sliced).
// SplitSamples collects the job's times on both pools for that ratio.
//
// A virtual machine's host also moves its virtual cores between physical ones, every few
// seconds: at times the benchmark's two cores share a cache, at others data one writes reaches
// the other only from farther away. HandoffOverOwn tells which: one core reads 256 KiB the other
// has just written, against reading it after writing it itself. PlacementSplit sorts pairs of
// blocks (one on each pool) by that verdict, taken before and after the pair, and compares the
// frames of each kind apart. Main thread; the pool is the graphics device's; the probe's two
// threads are its own, pinned to the first two cores the process may run on.
#pragma once

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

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

constexpr int kHandoffBytes = 256 * 1024;  // within a core's own cache, far beyond its first level
constexpr int kHandoffRounds = 5;          // the probe's median of
constexpr double kNearBelow = 3.0;         // a handoff this much slower than the own read shares a cache
constexpr double kFarAbove = 3.5;          // ... and this much slower does not

// Pins the calling thread to one core.
inline void PinTo(int cpu) {
    cpu_set_t only;
    CPU_ZERO(&only);
    CPU_SET(cpu, &only);
    pthread_setaffinity_np(pthread_self(), sizeof only, &only);
}

// Reading kHandoffBytes the other of the process's first two cores has just written, over
// reading them right after writing them on the reading core (medians); 0 on a single core.
// On this host: 1.0 when the two run on one physical core, 1.5 to 2.7 when they share a cache,
// 4 to 12 when they do not. Run pinned to two cores, these are the cores of the pool's threads.
inline double HandoffOverOwn() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 0.0;
    int cpus[2] = {-1, -1}, found = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && found < 2; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) cpus[found++] = cpu;
    if (found < 2) return 0.0;
    // One word of each cache line, so the reads measure the lines' journey, not the adds.
    static std::vector<std::uint64_t> lines(kHandoffBytes / sizeof(std::uint64_t));
    constexpr std::size_t kStride = 64 / sizeof(std::uint64_t);
    auto write = [] { for (std::size_t i = 0; i < lines.size(); i += kStride) lines[i] += 1; };
    auto read = [] {
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < lines.size(); i += kStride) total += lines[i];
        return total;
    };
    // 1: the writer's turn, 2: the reader's. The waits yield: where pinning failed, both threads
    // may share one core.
    std::atomic<int> turn{0};
    std::vector<double> remote, own;
    std::uint64_t checksum = 0;  // kept, so the reads are not dropped
    std::thread writer([&] {
        PinTo(cpus[1]);
        for (int round = 0; round < kHandoffRounds; ++round) {
            while (turn.load(std::memory_order_acquire) != 1) std::this_thread::yield();
            write();
            turn.store(2, std::memory_order_release);
        }
    });
    std::thread reader([&] {
        PinTo(cpus[0]);
        using Clock = std::chrono::steady_clock;
        for (int round = 0; round < kHandoffRounds; ++round) {
            turn.store(1, std::memory_order_release);
            while (turn.load(std::memory_order_acquire) != 2) std::this_thread::yield();
            const Clock::time_point start = Clock::now();
            checksum += read();
            const Clock::time_point handedOver = Clock::now();
            write();
            const Clock::time_point written = Clock::now();
            checksum += read();
            const Clock::time_point readAgain = Clock::now();
            remote.push_back(std::chrono::duration<double>(handedOver - start).count());
            own.push_back(std::chrono::duration<double>(readAgain - written).count());
        }
    });
    reader.join();
    writer.join();
    benchmark::DoNotOptimize(checksum);
    return engine::FrameProbe::Quantile(remote, 0.5) / engine::FrameProbe::Quantile(own, 0.5);
}

// Pairs of blocks (one on each pool) sorted by where the host had put the two cores: near when
// the handoff probe before and after the pair both said they share a cache, far when both said
// they do not; a pair during which the host moved them counts as neither.
class PlacementSplit {
public:
    // Starts a pair: the probe before it.
    void Begin() {
        before = HandoffOverOwn();
        pairOne.clear();
        pairThreads.clear();
    }
    // One counted frame of the pair (milliseconds), on the one-thread pool when onOne.
    void Add(bool onOne, double ms) { (onOne ? pairOne : pairThreads).push_back(ms); }
    // Ends the pair: the probe after it, and the pair's ratio sorted by the two probes.
    void End() {
        const double after = HandoffOverOwn();
        probes.push_back(before);
        probes.push_back(after);
        if (pairOne.empty() || pairThreads.empty()) return;
        if (before <= 0.0 || after <= 0.0) return;  // one core: no placement to tell
        const double ratio = engine::FrameProbe::Quantile(pairThreads, 0.5) / engine::FrameProbe::Quantile(pairOne, 0.5);
        if (before < kNearBelow && after < kNearBelow) near.push_back(ratio);
        else if (before > kFarAbove && after > kFarAbove) far.push_back(ratio);
    }
    int NearPairs() const { return static_cast<int>(near.size()); }
    int FarPairs() const { return static_cast<int>(far.size()); }
    // Median of the pairs' two-thread over one-thread ratios of that kind; 0 without pairs.
    double NearOverOne() const { return near.empty() ? 0.0 : engine::FrameProbe::Quantile(near, 0.5); }
    double FarOverOne() const { return far.empty() ? 0.0 : engine::FrameProbe::Quantile(far, 0.5); }
    // The probe's median over the run.
    double Handoff() const { return probes.empty() ? 0.0 : engine::FrameProbe::Quantile(probes, 0.5); }

private:
    double before = 0.0;                      // the probe at the pair's start
    std::vector<double> pairOne, pairThreads; // the pair's counted frames on each pool
    std::vector<double> near, far;            // ratios of the pairs of each kind
    std::vector<double> probes;               // every probe taken
};

// The counters a threads benchmark reports from a PlacementSplit.
inline void ReportPlacement(const PlacementSplit& split, benchmark::UserCounters& counters) {
    counters["handoff_over_own"] = split.Handoff();
    counters["near_pairs"] = split.NearPairs();
    counters["near_over_one"] = split.NearOverOne();
    counters["far_pairs"] = split.FarPairs();
    counters["far_over_one"] = split.FarOverOne();
}

}  // namespace benchsplit
