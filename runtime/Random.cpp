// runtime/Random.cpp - xoshiro128** behind a mutex
#include "runtime/Random.h"

#include <algorithm>
#include <mutex>
#include <sys/random.h>

namespace runtime {

namespace {

class Generator {
public:
    Generator() {
        uint64_t seed = 0;
        if (getrandom(&seed, sizeof seed, 0) != ssize_t(sizeof seed)) seed = uint64_t(reinterpret_cast<uintptr_t>(this));
        Seed(seed);
    }

    // Spreads a seed over the four state words with splitmix64, so nearby seeds differ.
    void Seed(uint64_t seed) {
        for (uint32_t& word : state) {
            seed += 0x9E3779B97F4A7C15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = uint32_t(z ^ (z >> 31));
        }
        if ((state[0] | state[1] | state[2] | state[3]) == 0) state[0] = 1;
    }

    // The next 32 random bits.
    uint32_t Next() {
        const uint32_t result = Rotl(state[1] * 5, 7) * 9;
        const uint32_t t = state[1] << 9;
        state[2] ^= state[0];
        state[3] ^= state[1];
        state[1] ^= state[2];
        state[0] ^= state[3];
        state[2] ^= t;
        state[3] = Rotl(state[3], 11);
        return result;
    }

    // A uniform integer below `bound` (> 0), without modulo bias.
    uint32_t Below(uint32_t bound) {
        const uint32_t threshold = uint32_t(-bound) % bound;
        for (;;) {
            const uint64_t product = uint64_t(Next()) * bound;
            if (uint32_t(product) >= threshold) return uint32_t(product >> 32);
        }
    }

    std::mutex mutex;

private:
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    uint32_t state[4] = {};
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
    return int(int64_t(min) + int64_t(generator.Below(span)));
}

// A uniform float in [0, 1]: one of 2^24 + 1 evenly spaced values.
float Random::Value01() {
    Generator& generator = Source();
    std::lock_guard<std::mutex> lock(generator.mutex);
    return float(generator.Below(kUnitSteps + 1)) / float(kUnitSteps);
}

// The same draws as `count` calls of Value01, under one lock.
void Random::Values01(float* out, int count) {
    Generator& generator = Source();
    std::lock_guard<std::mutex> lock(generator.mutex);
    for (int i = 0; i < count; ++i) out[i] = float(generator.Below(kUnitSteps + 1)) / float(kUnitSteps);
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
    generator.Seed(uint64_t(uint32_t(seed)));
}

}  // namespace runtime
