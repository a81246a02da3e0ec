// Vector3: a three-component float vector (world positions, directions, scales).
// The world is left-handed with y up and z forward: Cross(up, forward) is right.
// Equality (==) is near-equality: the squared distance between the vectors is below 1e-10.
// A Vector2 converts to (x, y, 0) and a Vector3 converts to its (x, y) implicitly.
#pragma once

#include <cmath>

#include "engine/math/Scalar.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Vector3 {
    float x = 0.0f;  // first component (right)
    float y = 0.0f;  // second component (up)
    float z = 0.0f;  // third component (forward)

    // ---- Construction ----------------------------------------------------------------------

    // The zero vector.
    constexpr Vector3() = default;
    // The vector (x, y, z).
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
    // The vector (x, y, 0).
    constexpr Vector3(float x, float y) : x(x), y(y), z(0.0f) {}
    // A 2D vector lifted into the XY plane: (v.x, v.y, 0).
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit on purpose
    // The (x, y) part.
    constexpr operator Vector2() const { return {x, y}; }     // NOLINT: implicit on purpose

    // ---- Constants -------------------------------------------------------------------------

    static constexpr Vector3 zero()    { return {0.0f, 0.0f, 0.0f}; }   // (0, 0, 0)
    static constexpr Vector3 one()     { return {1.0f, 1.0f, 1.0f}; }   // (1, 1, 1)
    static constexpr Vector3 up()      { return {0.0f, 1.0f, 0.0f}; }   // (0, 1, 0)
    static constexpr Vector3 down()    { return {0.0f, -1.0f, 0.0f}; }  // (0, -1, 0)
    static constexpr Vector3 left()    { return {-1.0f, 0.0f, 0.0f}; }  // (-1, 0, 0)
    static constexpr Vector3 right()   { return {1.0f, 0.0f, 0.0f}; }   // (1, 0, 0)
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }   // (0, 0, 1)
    static constexpr Vector3 back()    { return {0.0f, 0.0f, -1.0f}; }  // (0, 0, -1)

    // ---- Length ----------------------------------------------------------------------------

    // Squared length.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    // Length.
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // This vector with length 1, or zero when its length is at most 1e-5.
    Vector3 Normalized() const {
        const float length = Magnitude();
        return length > 1e-5f ? Vector3(x / length, y / length, z / length) : zero();
    }
    // Scales this vector to length 1 in place (zero when its length is at most 1e-5).
    void Normalize() { *this = Normalized(); }

    // ---- Component access ------------------------------------------------------------------

    // Component 0, 1 or 2 by index.
    constexpr float operator[](int index) const { return index == 0 ? x : (index == 1 ? y : z); }
    // Component 0, 1 or 2 by index, writable.
    constexpr float& operator[](int index) { return index == 0 ? x : (index == 1 ? y : z); }

    // ---- Compound assignment ---------------------------------------------------------------

    constexpr Vector3& operator+=(Vector3 v) { x += v.x; y += v.y; z += v.z; return *this; }  // add
    constexpr Vector3& operator-=(Vector3 v) { x -= v.x; y -= v.y; z -= v.z; return *this; }  // subtract
    constexpr Vector3& operator*=(float s)   { x *= s; y *= s; z *= s; return *this; }        // scale
    constexpr Vector3& operator/=(float s)   { x /= s; y /= s; z /= s; return *this; }        // divide

    // ---- Static operations -----------------------------------------------------------------

    // Dot product.
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Cross product (left-handed world: Cross(up, forward) is right).
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Distance between two points.
    static float Distance(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).Magnitude(); }
    // a + (b - a) * t with t clamped to [0, 1].
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
    // a + (b - a) * t for any t.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // current moved toward target by at most maxDistanceDelta.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        const Vector3 delta(target.x - current.x, target.y - current.y, target.z - current.z);
        const float sqrDistance = delta.SqrMagnitude();
        if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
            return target;
        const float step = maxDistanceDelta / std::sqrt(sqrDistance);
        return {current.x + delta.x * step, current.y + delta.y * step, current.z + delta.z * step};
    }
    // v shortened to maxLength if it is longer.
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        if (v.SqrMagnitude() <= maxLength * maxLength) return v;
        const Vector3 n = v.Normalized();
        return {n.x * maxLength, n.y * maxLength, n.z * maxLength};
    }
    // Componentwise product.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Componentwise minimum.
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    // Componentwise maximum.
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    // v projected onto the line along onNormal; zero when onNormal is (nearly) zero.
    static constexpr Vector3 Project(Vector3 v, Vector3 onNormal) {
        const float sqrLength = onNormal.SqrMagnitude();
        if (sqrLength < kEpsilon) return zero();
        const float f = Dot(v, onNormal) / sqrLength;
        return {onNormal.x * f, onNormal.y * f, onNormal.z * f};
    }
    // v with its part along planeNormal removed.
    static constexpr Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
        const Vector3 p = Project(v, planeNormal);
        return {v.x - p.x, v.y - p.y, v.z - p.z};
    }
    // direction mirrored on the plane with the given normal.
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal) {
        const float f = -2.0f * Dot(normal, direction);
        return {f * normal.x + direction.x, f * normal.y + direction.y, f * normal.z + direction.z};
    }
    // Unsigned angle between two vectors in degrees, 0 when either is nearly zero.
    static float Angle(Vector3 from, Vector3 to) {
        const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denominator < 1e-15f) return 0.0f;
        return std::acos(Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * kRad2Deg;
    }
    // Angle from `from` to `to` in degrees, signed by the side of `axis` the turn goes around.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        return Angle(from, to) * Sign(Dot(axis, Cross(from, to)));
    }
};

// ---- Operators -------------------------------------------------------------------------------

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }  // sum
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }  // difference
constexpr Vector3 operator-(Vector3 v)            { return {-v.x, -v.y, -v.z}; }                 // negation
constexpr Vector3 operator*(Vector3 v, float s)   { return {v.x * s, v.y * s, v.z * s}; }        // scale
constexpr Vector3 operator*(float s, Vector3 v)   { return {v.x * s, v.y * s, v.z * s}; }        // scale
constexpr Vector3 operator/(Vector3 v, float s)   { return {v.x / s, v.y / s, v.z / s}; }        // divide

// Near-equality: squared distance below 1e-10.
constexpr bool operator==(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude() < 1e-10f; }
// Not near-equal.
constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

} // namespace engine
