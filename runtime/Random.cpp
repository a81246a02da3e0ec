// runtime/Random.cpp - xoshiro128** behind a mutex
#include "runtime/Random.h"
#include "runtime/Xoshiro128.h"

#include <algorithm>
#include <mutex>
#include <sys/random.h>

namespace runtime {

namespace {

// The process's generator and the lock its draws take.
struct Generator {
    Generator() {
        std::uint64_t seed = 0;
        if (getrandom(&seed, sizeof seed, 0) != ssize_t(sizeof seed)) seed = std::uint64_t(reinterpret_cast<std::uintptr_t>(this));
        bits.Seed(seed);
    }

    Xoshiro128 bits;
    std::mutex mutex;
};

// The one generator of the process.
Generator& Source() {
    static Generator generator;
    return generator;
}

constexpr uint32_t kUnitSteps = 1u << 24;          // float resolution of [0, 1]

}  // namespace

// A uniform integer in [min, maxExclusive).
int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    Generator& generator = Source();
    std::lock_guard<std::mutex> lock(generator.mutex);
    const uint32_t span = uint32_t(int64_t(maxExclusive) - int64_t(min));
    return int(int64_t(min) + int64_t(generator.bits.Below(span)));
}

// A uniform float in [0, 1]: one of 2^24 + 1 evenly spaced values.
float Random::Value01() {
    Generator& generator = Source();
    std::lock_guard<std::mutex> lock(generator.mutex);
    return float(generator.bits.Below(kUnitSteps + 1)) / float(kUnitSteps);
}

// The same draws as `count` calls of Value01, under one lock.
void Random::Values01(float* out, int count) {
    Generator& generator = Source();
    std::lock_guard<std::mutex> lock(generator.mutex);
    for (int i = 0; i < count; ++i) out[i] = float(generator.bits.Below(kUnitSteps + 1)) / float(kUnitSteps);
}

// A uniform float between the two ends, both included.
float Random::Range(float min, float maxInclusive) { return RangeAt(min, maxInclusive, Value01()); }

// Maps a draw t in [0, 1] onto the range between the two ends.
float Random::RangeAt(float min, float maxInclusive, float t) {
    // t = 0 gives min and t = 1 maxInclusive exactly; rounding never leaves the range.
    if (t >= 1.0f) return maxInclusive;
    const float value = min + (maxInclusive - min) * t;
    const float low = std::min(min, maxInclusive);
    const float high = std::max(min, maxInclusive);
    return std::clamp(value, low, high);
}

// Restarts the sequence.
void Random::InitState(int seed) {
    Generator& generator = Source();
    std::lock_guard<std::mutex> lock(generator.mutex);
    generator.bits.Seed(uint64_t(uint32_t(seed)));
}

}  // namespace runtime
