// Vector2: a two-component float vector (positions on screen or in a plane, sizes, UVs).
// Equality (==) is near-equality: the squared distance between the vectors is below 1e-10.
#pragma once

#include <cmath>

#include "engine/math/Scalar.h"

namespace engine {

struct Vector2 {
    float x = 0.0f;  // first component
    float y = 0.0f;  // second component

    // ---- Construction ----------------------------------------------------------------------

    // The zero vector.
    constexpr Vector2() = default;
    // The vector (x, y).
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    // ---- Constants -------------------------------------------------------------------------

    static constexpr Vector2 zero()  { return {0.0f, 0.0f}; }   // (0, 0)
    static constexpr Vector2 one()   { return {1.0f, 1.0f}; }   // (1, 1)
    static constexpr Vector2 up()    { return {0.0f, 1.0f}; }   // (0, 1)
    static constexpr Vector2 down()  { return {0.0f, -1.0f}; }  // (0, -1)
    static constexpr Vector2 left()  { return {-1.0f, 0.0f}; }  // (-1, 0)
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }   // (1, 0)

    // ---- Length ----------------------------------------------------------------------------

    // Squared length.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    // Length.
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // This vector with length 1, or zero when its length is at most 1e-5.
    Vector2 Normalized() const {
        const float length = Magnitude();
        return length > 1e-5f ? Vector2(x / length, y / length) : zero();
    }
    // Scales this vector to length 1 in place (zero when its length is at most 1e-5).
    void Normalize() { *this = Normalized(); }

    // ---- Component access ------------------------------------------------------------------

    // Component 0 or 1 by index.
    constexpr float operator[](int index) const { return index == 0 ? x : y; }
    // Component 0 or 1 by index, writable.
    constexpr float& operator[](int index) { return index == 0 ? x : y; }

    // ---- Compound assignment ---------------------------------------------------------------

    constexpr Vector2& operator+=(Vector2 v) { x += v.x; y += v.y; return *this; }  // add
    constexpr Vector2& operator-=(Vector2 v) { x -= v.x; y -= v.y; return *this; }  // subtract
    constexpr Vector2& operator*=(float s)   { x *= s; y *= s; return *this; }      // scale
    constexpr Vector2& operator/=(float s)   { x /= s; y /= s; return *this; }      // divide

    // ---- Static operations -----------------------------------------------------------------

    // Dot product.
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // Distance between two points.
    static float Distance(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y).Magnitude(); }
    // a + (b - a) * t with t clamped to [0, 1].
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
    // a + (b - a) * t for any t.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // current moved toward target by at most maxDistanceDelta.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        const Vector2 delta(target.x - current.x, target.y - current.y);
        const float sqrDistance = delta.SqrMagnitude();
        if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
            return target;
        const float step = maxDistanceDelta / std::sqrt(sqrDistance);
        return {current.x + delta.x * step, current.y + delta.y * step};
    }
    // v shortened to maxLength if it is longer.
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        if (v.SqrMagnitude() <= maxLength * maxLength) return v;
        const Vector2 n = v.Normalized();
        return {n.x * maxLength, n.y * maxLength};
    }
    // Componentwise product.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Componentwise minimum.
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
    // Componentwise maximum.
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }
    // The vector rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    // direction mirrored on the line with the given normal.
    static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal) {
        const float f = -2.0f * Dot(normal, direction);
        return {f * normal.x + direction.x, f * normal.y + direction.y};
    }
    // Unsigned angle between two vectors in degrees, 0 when either is nearly zero.
    static float Angle(Vector2 from, Vector2 to) {
        const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denominator < 1e-15f) return 0.0f;
        return std::acos(Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * kRad2Deg;
    }
    // Signed angle from `from` to `to` in degrees, positive counter-clockwise.
    static float SignedAngle(Vector2 from, Vector2 to) {
        return Angle(from, to) * Sign(from.x * to.y - from.y * to.x);
    }
};

// ---- Operators -------------------------------------------------------------------------------

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }  // sum
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }  // difference
constexpr Vector2 operator-(Vector2 v)            { return {-v.x, -v.y}; }            // negation
constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }  // componentwise
constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }  // componentwise
constexpr Vector2 operator*(Vector2 v, float s)   { return {v.x * s, v.y * s}; }      // scale
constexpr Vector2 operator*(float s, Vector2 v)   { return {v.x * s, v.y * s}; }      // scale
constexpr Vector2 operator/(Vector2 v, float s)   { return {v.x / s, v.y / s}; }      // divide

// Near-equality: squared distance below 1e-10.
constexpr bool operator==(Vector2 a, Vector2 b) { return (a - b).SqrMagnitude() < 1e-10f; }
// Not near-equal.
constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

} // namespace engine
