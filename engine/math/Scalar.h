// Scalar helpers shared by the math value types: near-equality, clamping, interpolation and
// angle conversion. Everything is single precision and header-only; there is nothing to configure.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// ---- Constants ---------------------------------------------------------------------------

inline constexpr float kEpsilon  = 1.17549435e-38f;                        // smallest positive normal float
inline constexpr float kPi       = 3.14159265358979f;                      // pi in single precision
inline constexpr float kDeg2Rad  = kPi / 180.0f;                           // degrees to radians
inline constexpr float kRad2Deg  = 180.0f / kPi;                           // radians to degrees
inline constexpr float kInfinity = std::numeric_limits<float>::infinity(); // positive infinity

// ---- Comparison --------------------------------------------------------------------------

// True when a and b are equal up to a relative 1e-6, or an absolute 8 x kEpsilon near zero.
inline bool Approximately(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8.0f);
    return std::fabs(b - a) < tolerance;
}

// -1 for negative values, +1 for zero and positive values.
constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

// ---- Clamping ----------------------------------------------------------------------------

// The value limited to [min, max].
constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}

// The integer limited to [min, max].
constexpr int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}

// The value limited to [0, 1].
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

// ---- Interpolation -----------------------------------------------------------------------

// a + (b - a) * t with t clamped to [0, 1].
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

// a + (b - a) * t for any t.
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Where value lies between a and b, clamped to [0, 1]; 0 when a equals b.
constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// current moved toward target by at most maxDelta, never past it.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// Hermite interpolation from `from` to `to`, easing in and out; t clamped to [0, 1].
constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// ---- Periodic values ---------------------------------------------------------------------

// t wrapped into [0, length): Repeat(-1, 3) is 2.
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// t bouncing between 0 and length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// The shortest signed difference from angle `current` to `target`, in degrees (-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// ---- Angles ------------------------------------------------------------------------------

// Degrees to radians.
constexpr float Deg2Rad(float degrees) { return degrees * kDeg2Rad; }

// Radians to degrees.
constexpr float Rad2Deg(float radians) { return radians * kRad2Deg; }

} // namespace engine
