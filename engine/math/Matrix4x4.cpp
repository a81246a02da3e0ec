// Matrix4x4 builders (rotation, TRS, projections, look-at), inverse and decomposition.
// Storage and conventions are described in Matrix4x4.h.
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

// The rotation matrix of a unit quaternion.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    // The formulas below hold only for a unit quaternion; q is not normalised here. For a quarter
    // turn about z, q = (0, 0, 0.7071, 0.7071), zz and wz are both 0.5, so column 0 becomes (0, 1,
    // 0): the x axis turns onto y.
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // The identity start leaves the last row and column at (0, 0, 0, 1), so TRS only has to fill
    // in the translation.
    Matrix4x4 r = identity();
    r.At(0, 0) = 1.0f - 2.0f * (yy + zz);
    r.At(0, 1) = 2.0f * (xy - wz);
    r.At(0, 2) = 2.0f * (xz + wy);
    r.At(1, 0) = 2.0f * (xy + wz);
    r.At(1, 1) = 1.0f - 2.0f * (xx + zz);
    r.At(1, 2) = 2.0f * (yz - wx);
    r.At(2, 0) = 2.0f * (xz - wy);
    r.At(2, 1) = 2.0f * (yz + wx);
    r.At(2, 2) = 1.0f - 2.0f * (xx + yy);
    return r;
}

// Rotation columns scaled, translation in the last column.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 r = Rotate(rotation);
    // Scaling columns rather than rows applies the scale before the rotation, along the object's
    // own axes. With a quarter turn about z and scale (2, 1, 1), column 0 becomes (0, 2, 0).
    for (int row = 0; row < 3; ++row) {
        r.At(row, 0) *= scale.x;
        r.At(row, 1) *= scale.y;
        r.At(row, 2) *= scale.z;
    }
    // Storage is column by column, so indices 12 to 14 are rows 0 to 2 of column 3. The loop above
    // stops before that column, which keeps the position unscaled.
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    return r;
}

// Graphics-library perspective: eye looks down -z, depth near..far maps to -1..+1.
Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    // Cotangent of half the vertical angle: 90 degrees gives 1. The aspect ratio only narrows x.
    const float f = 1.0f / std::tan(Deg2Rad(fovDegrees) * 0.5f);
    // Entries not assigned below keep their default-constructed value. The projection needs them
    // to be zero, At(3, 3) included, so an identity start as in Ortho would not do.
    Matrix4x4 r;
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    // With near 1 and far 3 these two terms are -2 and -3. A point at z = -1 gets depth 2 - 3 = -1
    // with w = 1, and one at z = -3 gets 6 - 3 = 3 with w = 3, which divides to +1.
    r.At(2, 2) = (zFar + zNear) / (zNear - zFar);
    r.At(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    // Puts -z into w, so that the later divide shrinks things with distance.
    r.At(3, 2) = -1.0f;
    return r;
}

// Graphics-library orthographic projection onto -1..+1 in every axis.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    // The last row stays (0, 0, 0, 1), so w remains 1 and size does not depend on depth.
    Matrix4x4 r = identity();
    // For left 0 and right 800 the scale is 0.0025 and the offset in column 3 is -1, so x = 0
    // lands on -1 and x = 800 on +1. Opposite planes must differ.
    r.At(0, 0) = 2.0f / (right - left);
    r.At(1, 1) = 2.0f / (top - bottom);
    // Negative because the eye looks down -z: z = -zNear has to come out as -1.
    r.At(2, 2) = -2.0f / (zFar - zNear);
    r.At(0, 3) = -(right + left) / (right - left);
    r.At(1, 3) = -(top + bottom) / (top - bottom);
    r.At(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

// Placement matrix of an object at `from` facing `to`.
Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    // This carries object space into the world; it is not a view matrix, which goes the other way.
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

// Rotation from the normalised first three columns.
Quaternion Matrix4x4::GetRotation() const {
    // Column 0 is not read, so a mirrored x axis leaves no trace in the result. The two columns
    // are passed on with whatever scale they carry.
    const Vector3 forward = GetColumn(2).XYZ();
    const Vector3 up = GetColumn(1).XYZ();
    return Quaternion::LookRotation(forward, up);
}

// Column lengths.
Vector3 Matrix4x4::GetLossyScale() const {
    // Lengths lose the sign: a TRS scale of (-2, 1, 1) reads back as (2, 1, 1).
    return {GetColumn(0).XYZ().Magnitude(), GetColumn(1).XYZ().Magnitude(), GetColumn(2).XYZ().Magnitude()};
}

// Cofactor expansion over 2x2 sub-determinants.
Matrix4x4 Matrix4x4::Inverse() const {
    const float* a = m;
    float inv[16];
    // inv collects the signed cofactors already transposed, so dividing by the determinant is all
    // that remains. Each group of four entries, such as 0, 4, 8, 12, leaves out one source column.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The first group holds the cofactors of column 0, so the determinant costs just four more
    // products.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // A matrix without an inverse yields the zero matrix, not an error, so callers must check for
    // it. The test is on the float result: a uniform scale of 1e-16 underflows to 0 and ends here
    // too.
    if (det == 0.0f || !std::isfinite(det)) return zero();
    Matrix4x4 r;
    const float scale = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * scale;
    return r;
}

// Laplace expansion along the first column (shares terms with Inverse).
float Matrix4x4::Determinant() const {
    const float* a = m;
    // c0 to c3 equal inv[0], inv[4], inv[8] and inv[12] in Inverse; keep both in step. Their
    // alternating signs are built in, which is why the final sum only adds.
    const float c0 = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
                     a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    const float c1 = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
                     a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    const float c2 = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
                     a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    const float c3 = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
                     a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    // For a TRS matrix with a unit rotation this is the product of the scales, so (2, 3, -1) gives
    // -6; a negative value means mirroring.
    return a[0] * c0 + a[1] * c1 + a[2] * c2 + a[3] * c3;
}

// Exact comparison with the identity.
bool Matrix4x4::IsIdentity() const { return *this == identity(); }

// Full product with w = 1, then the perspective divide.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector4 r = *this * Vector4(p, 1.0f);
    // Needs a nonzero w. TRS and Ortho matrices give w = 1, so the divide changes nothing; a
    // Perspective matrix gives w = -z, which is 0 for points level with the eye.
    const float inverseW = 1.0f / r.w;
    return {r.x * inverseW, r.y * inverseW, r.z * inverseW};
}

} // namespace engine
