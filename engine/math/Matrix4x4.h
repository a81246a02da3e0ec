// Matrix4x4: a 4x4 float matrix stored column-major (m[column * 4 + row]), acting on column
// vectors: M * v, and A * B applies B first.
//
// TRS builds object-to-world matrices in the left-handed y-up world. Perspective and Ortho
// build clip-space projections in the usual graphics-library form: view space looks down -z,
// depth maps near..far to -1..+1 after the divide. A camera's view matrix is therefore
// Scale(1, 1, -1) * Inverse(cameraToWorld).
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
    float m[16] = {};  // column-major elements: m[column * 4 + row]

    // ---- Construction ----------------------------------------------------------------------

    // The zero matrix.
    static constexpr Matrix4x4 zero() { return {}; }
    // The identity matrix.
    static constexpr Matrix4x4 identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }
    // The matrix with the four given columns.
    static constexpr Matrix4x4 FromColumns(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3) {
        Matrix4x4 r;
        r.SetColumn(0, c0);
        r.SetColumn(1, c1);
        r.SetColumn(2, c2);
        r.SetColumn(3, c3);
        return r;
    }
    // A translation.
    static constexpr Matrix4x4 Translate(Vector3 offset) {
        Matrix4x4 r = identity();
        r.m[12] = offset.x;
        r.m[13] = offset.y;
        r.m[14] = offset.z;
        return r;
    }
    // A rotation.
    static Matrix4x4 Rotate(Quaternion q);
    // A scale along the axes.
    static constexpr Matrix4x4 Scale(Vector3 s) {
        Matrix4x4 r;
        r.m[0] = s.x;
        r.m[5] = s.y;
        r.m[10] = s.z;
        r.m[15] = 1.0f;
        return r;
    }
    // Translation * Rotation * Scale: scales, then rotates, then moves.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // Perspective projection: vertical field of view in degrees, width / height, clip planes.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    // Orthographic projection of the view-space box left..right, bottom..top, -near..-far.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // The object-to-world matrix of an object at `from` whose +z looks at `to`, +y toward up.
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);

    // ---- Elements --------------------------------------------------------------------------

    // The element in row `row`, column `column`.
    constexpr float At(int row, int column) const { return m[column * 4 + row]; }
    // The element in row `row`, column `column`, writable.
    constexpr float& At(int row, int column) { return m[column * 4 + row]; }
    // Column 0..3.
    constexpr Vector4 GetColumn(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }
    // Row 0..3.
    constexpr Vector4 GetRow(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
    // Replaces column 0..3.
    constexpr void SetColumn(int c, Vector4 v) {
        m[c * 4] = v.x;
        m[c * 4 + 1] = v.y;
        m[c * 4 + 2] = v.z;
        m[c * 4 + 3] = v.w;
    }
    // Replaces row 0..3.
    constexpr void SetRow(int r, Vector4 v) {
        m[r] = v.x;
        m[4 + r] = v.y;
        m[8 + r] = v.z;
        m[12 + r] = v.w;
    }
    // The translation part (column 3).
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // The rotation of the upper 3x3 part with scale removed (assumes no shear).
    Quaternion GetRotation() const;
    // The length of each of the first three columns (the scale, sign not recovered).
    Vector3 GetLossyScale() const;

    // ---- Derived matrices ------------------------------------------------------------------

    // The transpose.
    constexpr Matrix4x4 Transposed() const {
        Matrix4x4 r;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) r.At(column, row) = At(row, column);
        return r;
    }
    // The inverse; the zero matrix when this matrix is singular.
    Matrix4x4 Inverse() const;
    // The determinant.
    float Determinant() const;
    // True when this is exactly the identity.
    bool IsIdentity() const;

    // ---- Applying to points and vectors ----------------------------------------------------

    // The point transformed with the full matrix and divided by w (projections included).
    Vector3 MultiplyPoint(Vector3 p) const;
    // The point transformed with the affine part only (no divide; fast for TRS matrices).
    constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // The direction transformed by the upper 3x3 part (no translation).
    constexpr Vector3 MultiplyVector(Vector3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z,
                m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }
};

// ---- Operators -------------------------------------------------------------------------------

// Matrix product: a * b applies b first.
constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.At(row, k) * b.At(k, column);
            r.At(row, column) = sum;
        }
    return r;
}

// The column vector v transformed: M * v.
constexpr Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

// Exact elementwise equality.
constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}
// Not exactly equal.
constexpr bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

} // namespace engine
