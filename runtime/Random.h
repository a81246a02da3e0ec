// runtime/Random.h - the process-wide pseudo-random source
//
// One generator (xoshiro128**) serves the whole program. It starts from a seed drawn from
// the operating system's random source; InitState(seed) makes every later draw repeatable,
// which tests use. Draws are serialised by a mutex, so calls from several threads are safe,
// though only sequences drawn on one thread are repeatable.
#pragma once

#include <cstdint>

namespace runtime {

class Random {
public:
    // A uniform integer from min up to but excluding maxExclusive; min when maxExclusive <= min.
    static int Range(int min, int maxExclusive);
    // A uniform float from min to maxInclusive, both ends included (either order).
    static float Range(float min, float maxInclusive);
    // A uniform float from 0 to 1, both ends included.
    static float Value01();
    // `count` draws of Value01 in order, taking the lock once (for callers drawing thousands).
    static void Values01(float* out, int count);
    // What Range(min, maxInclusive) returns when its draw of Value01 is t.
    static float RangeAt(float min, float maxInclusive, float t);
    // Restarts the sequence from a seed; the same seed gives the same draws.
    static void InitState(int seed);
};

}  // namespace runtime
