// Quaternion construction from angles, axes and directions, and interpolation.
// Conventions (left-handed, y up, Euler order z then x then y) are described in Quaternion.h.
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The quaternion of the rotation whose matrix has the columns right, up and forward
// (an orthonormal basis).
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    const float m00 = right.x, m01 = up.x, m02 = forward.x;
    const float m10 = right.y, m11 = up.y, m12 = forward.y;
    const float m20 = right.z, m21 = up.z, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

// An angle in degrees wrapped into [0, 360).
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}

} // namespace

// A rotation of angleDegrees about the normalised axis.
Quaternion Quaternion::AngleAxis(float angleDegrees, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.0f) return identity();
    const float half = Deg2Rad(angleDegrees) * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// Y * X * Z: z is applied first, then x, then y.
Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    const float hx = Deg2Rad(xDegrees) * 0.5f, hy = Deg2Rad(yDegrees) * 0.5f, hz = Deg2Rad(zDegrees) * 0.5f;
    const Quaternion qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
    const Quaternion qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
    const Quaternion qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));
    return qy * qx * qz;
}

// Builds the basis right = up x forward, up' = forward x right and converts it.
Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.SqrMagnitude() == 0.0f) return FromToRotation(Vector3::forward(), f);  // up parallel to forward
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

// Half-way quaternion between the two directions, with a perpendicular axis for opposites.
Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return identity();
    const float d = Vector3::Dot(a, b);
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    return Quaternion(c.x, c.y, c.z, 1.0f + d).Normalized();
}

// Reads the angles back from the rotation matrix R = Ry * Rx * Rz.
Vector3 Quaternion::EulerAngles() const {
    const Quaternion q = Normalized();
    // Matrix elements that the decomposition needs.
    const float r02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float r10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float r12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float r20 = 2.0f * (q.x * q.z - q.w * q.y);
    const float sinX = Clamp(-r12, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sinX) < 0.99999f) {
        ex = std::asin(sinX);
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Looking straight up or down: y and z turn about the same axis; put it all in y.
        ex = sinX > 0.0f ? kPi * 0.5f : -kPi * 0.5f;
        ey = std::atan2(-r20, r00);
        ez = 0.0f;
    }
    return {WrapDegrees(Rad2Deg(ex)), WrapDegrees(Rad2Deg(ey)), WrapDegrees(Rad2Deg(ez))};
}

// Angle in degrees and unit axis; the axis is +x for the identity.
void Quaternion::ToAngleAxis(float& angleDegrees, Vector3& axis) const {
    const Quaternion q = Normalized();
    const float w = Clamp(q.w, -1.0f, 1.0f);
    angleDegrees = Rad2Deg(2.0f * std::acos(w));
    const float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
    axis = s > 1e-6f ? Vector3(q.x / s, q.y / s, q.z / s) : Vector3::right();
}

// Unit length copy.
Quaternion Quaternion::Normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    if (length < 1e-12f) return identity();
    return {x / length, y / length, z / length, w / length};
}

// Conjugate over squared norm; identity for a zero quaternion.
Quaternion Quaternion::Inverse(Quaternion q) {
    const float sqrNorm = Dot(q, q);
    if (sqrNorm < 1e-24f) return identity();
    return {-q.x / sqrNorm, -q.y / sqrNorm, -q.z / sqrNorm, q.w / sqrNorm};
}

// 2 acos |a . b|, in degrees; 0 for rotations that compare equal.
float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return a == b ? 0.0f : Rad2Deg(2.0f * std::acos(d));
}

// Classic slerp with a linear fallback for nearly equal rotations.
Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    if (d < 0.0f) {  // take the shorter arc
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa, wb;
    if (d > 0.9995f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        const float theta = std::acos(Clamp(d, -1.0f, 1.0f));
        const float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb)
        .Normalized();
}

// Componentwise blend on the shorter arc, then normalised.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Clamp01(t);
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float wa = 1.0f - t, wb = t * sign;
    return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb)
        .Normalized();
}

// Slerp by the share of the angle that maxDegreesDelta covers.
Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

} // namespace engine
