// Vector4: a four-component float vector (homogeneous points, shader parameters, tiling and
// offset pairs). Equality (==) is near-equality: squared distance below 1e-10.
// A Vector3 converts to (x, y, z, 0); Vector4 converts to its (x, y, z) explicitly.
#pragma once

#include <cmath>

#include "engine/math/Scalar.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
    float x = 0.0f;  // first component
    float y = 0.0f;  // second component
    float z = 0.0f;  // third component
    float w = 0.0f;  // fourth component

    // ---- Construction ----------------------------------------------------------------------

    // The zero vector.
    constexpr Vector4() = default;
    // The vector (x, y, z, w).
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // (v.x, v.y, v.z, w).
    constexpr Vector4(Vector3 v, float w) : x(v.x), y(v.y), z(v.z), w(w) {}
    // (v.x, v.y, v.z, 0).
    constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}  // NOLINT: implicit on purpose
    // (v.x, v.y, 0, 0).
    constexpr Vector4(Vector2 v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}  // NOLINT: implicit on purpose
    // The (x, y, z) part.
    constexpr explicit operator Vector3() const { return {x, y, z}; }
    // The (x, y, z) part.
    constexpr Vector3 XYZ() const { return {x, y, z}; }

    // ---- Constants -------------------------------------------------------------------------

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }  // (0, 0, 0, 0)
    static constexpr Vector4 one()  { return {1.0f, 1.0f, 1.0f, 1.0f}; }  // (1, 1, 1, 1)

    // ---- Length ----------------------------------------------------------------------------

    // Squared length.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Length.
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // This vector with length 1, or zero when its length is at most 1e-5.
    Vector4 Normalized() const {
        const float length = Magnitude();
        return length > 1e-5f ? Vector4(x / length, y / length, z / length, w / length) : zero();
    }
    // Scales this vector to length 1 in place.
    void Normalize() { *this = Normalized(); }

    // ---- Component access ------------------------------------------------------------------

    // Component 0..3 by index.
    constexpr float operator[](int index) const {
        return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
    }
    // Component 0..3 by index, writable.
    constexpr float& operator[](int index) { return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w)); }

    // ---- Static operations -----------------------------------------------------------------

    // Dot product.
    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Distance between two points.
    static float Distance(Vector4 a, Vector4 b) {
        return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).Magnitude();
    }
    // a + (b - a) * t with t clamped to [0, 1].
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
    // a + (b - a) * t for any t.
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    // Componentwise product.
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    // Componentwise minimum.
    static constexpr Vector4 Min(Vector4 a, Vector4 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w};
    }
    // Componentwise maximum.
    static constexpr Vector4 Max(Vector4 a, Vector4 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w};
    }
};

// ---- Operators -------------------------------------------------------------------------------

constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }  // sum
constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }  // difference
constexpr Vector4 operator-(Vector4 v)            { return {-v.x, -v.y, -v.z, -v.w}; }                      // negation
constexpr Vector4 operator*(Vector4 v, float s)   { return {v.x * s, v.y * s, v.z * s, v.w * s}; }          // scale
constexpr Vector4 operator*(float s, Vector4 v)   { return {v.x * s, v.y * s, v.z * s, v.w * s}; }          // scale
constexpr Vector4 operator/(Vector4 v, float s)   { return {v.x / s, v.y / s, v.z / s, v.w / s}; }          // divide

// Near-equality: squared distance below 1e-10.
constexpr bool operator==(Vector4 a, Vector4 b) { return (a - b).SqrMagnitude() < 1e-10f; }
// Not near-equal.
constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

} // namespace engine
