// runtime/Xoshiro128.h - the xoshiro128** generator, without a lock
//
// Four words of state, seeded through splitmix64 so that nearby seeds differ. Random uses one
// behind a mutex for the whole process; a component that draws thousands of values a frame on
// one thread (a particle system) keeps its own. Copying a generator copies its sequence.
#pragma once

#include <cstdint>

namespace runtime {

class Xoshiro128 {
public:
    explicit Xoshiro128(std::uint64_t seed = 0) { Seed(seed); }

    // Spreads a seed over the four state words with splitmix64.
    void Seed(std::uint64_t seed) {
        for (std::uint32_t& word : state) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = static_cast<std::uint32_t>(z ^ (z >> 31));
        }
        if ((state[0] | state[1] | state[2] | state[3]) == 0) state[0] = 1;
    }

    // The next 32 random bits.
    std::uint32_t Next() {
        const std::uint32_t result = Rotl(state[1] * 5, 7) * 9;
        const std::uint32_t t = state[1] << 9;
        state[2] ^= state[0];
        state[3] ^= state[1];
        state[1] ^= state[2];
        state[0] ^= state[3];
        state[2] ^= t;
        state[3] = Rotl(state[3], 11);
        return result;
    }

    // A uniform integer below `bound` (> 0), without modulo bias.
    std::uint32_t Below(std::uint32_t bound) {
        const std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;
        for (;;) {
            const std::uint64_t product = static_cast<std::uint64_t>(Next()) * bound;
            if (static_cast<std::uint32_t>(product) >= threshold) return static_cast<std::uint32_t>(product >> 32);
        }
    }

    // A uniform float in [0, 1): one of 2^24 evenly spaced values.
    float NextFloat01() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

private:
    static std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    std::uint32_t state[4] = {};
};

}  // namespace runtime
