// Quaternion: a rotation as a unit quaternion (x, y, z, w).
//
// Conventions: the world is left-handed with y up and z forward. A positive angle about an
// axis turns clockwise when looking along the axis (yaw +90 turns forward into right).
// Euler angles are degrees; Euler(x, y, z) rotates first about z, then about x, then about y
// (q = Y * X * Z), and EulerAngles() returns each angle in [0, 360).
// q * v rotates a vector; a * b is the rotation b followed by a.
// Equality (==) holds when the dot product of the two is above 1 - 1e-6.
#pragma once

#include <cmath>

#include "engine/math/Scalar.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;  // vector part, x
    float y = 0.0f;  // vector part, y
    float z = 0.0f;  // vector part, z
    float w = 1.0f;  // scalar part

    // ---- Construction ----------------------------------------------------------------------

    // The identity rotation.
    constexpr Quaternion() = default;
    // The quaternion (x, y, z, w), taken as given.
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    // The identity rotation.
    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    // A rotation of angleDegrees about axis (normalised here); identity for a zero axis.
    static Quaternion AngleAxis(float angleDegrees, Vector3 axis);
    // The rotation from Euler angles in degrees: about z, then x, then y.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    // The rotation from Euler angles in degrees: about z, then x, then y.
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // The rotation that turns +z onto forward with +y as close to up as possible;
    // identity for a zero forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // The shortest rotation that turns direction `from` onto direction `to`.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    // ---- Reading -----------------------------------------------------------------------------

    // The Euler angles in degrees, each in [0, 360), such that Euler(result) equals this rotation.
    Vector3 EulerAngles() const;
    // The rotation as an angle in degrees and a unit axis.
    void ToAngleAxis(float& angleDegrees, Vector3& axis) const;
    // This quaternion scaled to unit length (identity when it is nearly zero).
    Quaternion Normalized() const;
    // Scales this quaternion to unit length in place.
    void Normalize() { *this = Normalized(); }

    // ---- Static operations -----------------------------------------------------------------

    // Four-component dot product.
    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // The inverse rotation (conjugate divided by the squared norm).
    static Quaternion Inverse(Quaternion q);
    // The angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);
    // Spherical interpolation along the shorter arc, t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }
    // Spherical interpolation along the shorter arc for any t.
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    // from turned toward to by at most maxDegreesDelta.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
};

// ---- Operators -------------------------------------------------------------------------------

// The rotation b followed by a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// The vector v rotated by q (q is taken to be a unit quaternion).
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    // v + 2w (u x v) + 2 u x (u x v), with u the vector part.
    const Vector3 u(q.x, q.y, q.z);
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

// Same rotation (dot above 1 - 1e-6).
constexpr bool operator==(Quaternion a, Quaternion b) { return Quaternion::Dot(a, b) > 1.0f - 1e-6f; }
// Not the same rotation.
constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

} // namespace engine
