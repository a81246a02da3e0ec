// Quaternion and Matrix4x4: rotation conventions, Euler round trips, rotate vs matrix,
// inverse round trips, projections and look rotations.
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Fixes the rotation and matrix conventions by applying them to known vectors and comparing the
// results within a tolerance. Products apply the right operand first, for quaternions and matrices
// alike, and Euler angles turn about z, then x, then y. Several tests compute one result along two
// paths, such as quaternion against matrix or a composed transform against its separate steps.
// Others pin degenerate input, like a zero axis or a singular matrix, to a defined result.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Rotation is linear, so agreeing on the three axes means agreeing on every vector.
void ExpectSameRotation(Quaternion a, Quaternion b) {
    // q and -q are the same rotation: compare by what they do to the axes.
    ExpectNear(a * Vector3::right(), b * Vector3::right());
    ExpectNear(a * Vector3::up(), b * Vector3::up());
    ExpectNear(a * Vector3::forward(), b * Vector3::forward());
}

TEST(Quaternion, PositiveYawTurnsForwardIntoRight) {
    ExpectNear(Quaternion::AngleAxis(90.0f, Vector3::up()) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    // Positive pitch tips forward downwards, which is easy to get backwards when changing signs.
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    // A zero axis defines no rotation, so the vector must come back unchanged and not as NaN.
    ExpectNear(Quaternion::AngleAxis(30.0f, Vector3::zero()) * Vector3(1, 2, 3), {1, 2, 3});
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    const Vector3 v(0.3f, -1.2f, 2.0f);
    // The rightmost factor acts first, so the z turn of 70 stands last in the product.
    const Quaternion composed = Quaternion::Euler(0, 40, 0) * Quaternion::Euler(25, 0, 0) * Quaternion::Euler(0, 0, 70);
    ExpectSameRotation(Quaternion::Euler(25, 40, 70), composed);
    const Vector3 stepwise = Quaternion::Euler(0, 40, 0) * (Quaternion::Euler(25, 0, 0) * (Quaternion::Euler(0, 0, 70) * v));
    ExpectNear(Quaternion::Euler(25, 40, 70) * v, stepwise);
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    // The pitches of 90 and 270 are the gimbal lock cases, where y and z turn about the same line
    // and many angle triples give one rotation.
    const Vector3 cases[] = {{10, 20, 30}, {-45, 200, 5}, {80, -170, 120}, {0, 0, 0}, {90, 30, 0}, {270, 10, 0}};
    for (const Vector3& angles : cases) {
        const Quaternion q = Quaternion::Euler(angles);
        const Vector3 back = q.EulerAngles();
        for (int i = 0; i < 3; ++i) {
            // Each angle is returned in the range from 0 up to but not including 360, so the
            // negative inputs cannot come back as written.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Compares rotations and not angles, because a different triple may describe the same
        // rotation.
        ExpectSameRotation(Quaternion::Euler(back), q);
    }
    // Here the angles themselves can be compared: they are already in range and the pitch is far
    // from 90.
    ExpectNear(Quaternion::Euler(10, 20, 30).EulerAngles(), {10, 20, 30}, 1e-3f);
}

TEST(Quaternion, RotatingAVectorMatchesTheRotationMatrix) {
    const Quaternion q = Quaternion::AngleAxis(73.0f, Vector3(1, -2, 0.5f));
    const Matrix4x4 m = Matrix4x4::Rotate(q);
    const Vector3 points[] = {{1, 0, 0}, {0, 1, 0}, {-3, 2.5f, 7}};
    for (const Vector3& p : points) ExpectNear(q * p, m.MultiplyVector(p));
}

TEST(Quaternion, MultiplicationAppliesRightOperandFirstAndInverseUndoes) {
    const Quaternion a = Quaternion::AngleAxis(90, Vector3::up());
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::right());
    const Vector3 v(0, 0, 1);
    // b tips forward to down and a, turning about the vertical, leaves it there: (0, -1, 0). In
    // the other order a would give right, which b leaves alone: (1, 0, 0).
    ExpectNear((a * b) * v, a * (b * v));
    ExpectNear(Quaternion::Inverse(a * b) * ((a * b) * v), v);
    EXPECT_TRUE(Quaternion::Inverse(a) * a == Quaternion::identity());
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUp) {
    // Normalised because the rotated unit axis is compared with it directly.
    const Vector3 forward = Vector3(1, 1, 0.5f).Normalized();
    const Quaternion q = Quaternion::LookRotation(forward, Vector3::up());
    ExpectNear(q * Vector3::forward(), forward);
    // The rotated up stays in the plane of forward and world up, on its upper side.
    const Vector3 up = q * Vector3::up();
    EXPECT_NEAR(Vector3::Dot(up, forward), 0.0f, 1e-5f);
    // A right axis with no vertical part means that the look rotation adds no roll.
    EXPECT_NEAR(Vector3::Dot(q * Vector3::right(), Vector3::up()), 0.0f, 1e-5f);
    EXPECT_GT(up.y, 0.0f);
    ExpectSameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0));
    // Looking straight along up still looks there.
    ExpectNear(Quaternion::LookRotation(Vector3::up(), Vector3::up()) * Vector3::forward(), Vector3::up());
    // A zero direction points nowhere and yields the identity, not an error.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
}

TEST(Quaternion, SlerpIsClampedAndFollowsTheShortArc) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
    EXPECT_TRUE(Quaternion::Slerp(a, b, 2.0f) == b);
    // One and a half times the 90 degree arc is 135; the clamped form above stops at b.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::SlerpUnclamped(a, b, 1.5f)), 135.0f, 1e-2f);
    const Quaternion negated(-b.x, -b.y, -b.z, -b.w);  // same rotation, other hemisphere
    // The negated form lies on the far side, 270 degrees away the long way round. Without choosing
    // the shorter arc, halfway would be 135 degrees and not 45.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, negated, 0.5f)), 45.0f, 1e-3f);
    ExpectSameRotation(Quaternion::FromToRotation(Vector3::forward(), Vector3::right()), b);
    // Opposite vectors have a zero cross product and so give no axis, yet the result must still be
    // a half turn.
    ExpectNear(Quaternion::FromToRotation(Vector3::up(), Vector3::down()) * Vector3::up(), Vector3::down());
}

TEST(Matrix4x4, IsColumnMajorAndMultipliesRightFirst) {
    const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    // Element (row, column) sits at index column * 4 + row, so the x translation in row 0, column
    // 3 is m[12].
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.At(1, 3), 2.0f);
    const Matrix4x4 s = Matrix4x4::Scale({2, 2, 2});
    ExpectNear((t * s).MultiplyPoint3x4({1, 1, 1}), {3, 4, 5});  // scale, then move
    ExpectNear((s * t).MultiplyPoint3x4({1, 1, 1}), {4, 6, 8});  // move, then scale
    // MultiplyVector ignores translation, as directions have no position.
    ExpectNear(t.MultiplyVector({1, 1, 1}), {1, 1, 1});
    EXPECT_EQ(t.Transposed().At(3, 1), 2.0f);
}

TEST(Matrix4x4, TRSMatchesScaleThenRotateThenTranslate) {
    const Vector3 position(4, -1, 2);
    const Quaternion rotation = Quaternion::Euler(30, 60, 10);
    const Vector3 scale(2, 0.5f, 3);
    const Matrix4x4 m = Matrix4x4::TRS(position, rotation, scale);
    const Vector3 p(1, 2, -1);
    // The scale acts first and turns p into (2, 1, -3); rotation and position follow.
    ExpectNear(m.MultiplyPoint3x4(p), position + rotation * Vector3::Scale(scale, p));
    ExpectNear(m.GetPosition(), position);
    ExpectNear(m.GetLossyScale(), scale);
    // The rotation must be recovered although the scale is uneven, so the scale may not leak into
    // it.
    ExpectSameRotation(m.GetRotation(), rotation);
}

TEST(Matrix4x4, InverseRoundTripsAndSingularGivesZero) {
    const Matrix4x4 m = Matrix4x4::TRS({4, -1, 2}, Quaternion::Euler(30, 60, 10), {2, 0.5f, 3});
    const Matrix4x4 product = m * m.Inverse();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], Matrix4x4::identity().m[i], 1e-5f) << i;
    const Vector3 p(7, 8, 9);
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    // The determinant is the product of the scales, 2 * 0.5 * 3 = 3, since rotation and
    // translation contribute a factor of 1.
    EXPECT_NEAR(m.Determinant(), 3.0f, 1e-4f);
    // A singular matrix gives the zero matrix and no exception, so a caller that cares has to
    // check for it.
    EXPECT_TRUE(Matrix4x4::Scale({1, 0, 1}).Inverse() == Matrix4x4::zero());
    // A perspective matrix does not end in the row 0, 0, 0, 1, so a shortcut inverse meant for TRS
    // matrices would fail here.
    const Matrix4x4 projection = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100);
    const Matrix4x4 back = projection.Inverse() * projection;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(back.m[i], Matrix4x4::identity().m[i], 1e-4f) << i;
}

TEST(Matrix4x4, PerspectiveMapsFrustumToClipCube) {
    const float fov = 90.0f, aspect = 2.0f, zNear = 1.0f, zFar = 11.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
    // The projection looks along negative z and maps near to -1 and far to 1. MultiplyPoint
    // includes the perspective divide.
    ExpectNear(p.MultiplyPoint({0, 0, -zNear}), {0, 0, -1});
    ExpectNear(p.MultiplyPoint({0, 0, -zFar}), {0, 0, 1});
    // tan(45) = 1: at depth 5 the top edge is y = 5 and the right edge x = 10.
    ExpectNear(p.MultiplyPoint({10, 5, -5}), {1, 1, p.MultiplyPoint({0, 0, -5}).z});
    // The left edge at depth 5 is x = -10, so -5 lies halfway to it.
    ExpectNear(p.MultiplyPoint({-5, 0, -5}), {-0.5f, 0, p.MultiplyPoint({0, 0, -5}).z});
}

TEST(Matrix4x4, OrthoMapsBoxToClipCube) {
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0.5f, 10.5f);
    ExpectNear(o.MultiplyPoint({4, 2, -0.5f}), {1, 1, -1});
    ExpectNear(o.MultiplyPoint({-4, -2, -10.5f}), {-1, -1, 1});
    // Depth 5.5 is midway between 0.5 and 10.5 and maps to 0, because orthographic depth is
    // linear.
    ExpectNear(o.MultiplyPoint({0, 0, -5.5f}), {0, 0, 0});
}

TEST(Matrix4x4, LookAtPlacesObjectFacingTarget) {
    const Matrix4x4 m = Matrix4x4::LookAt({0, 5, -10}, {0, 5, 0}, Vector3::up());
    ExpectNear(m.GetPosition(), {0, 5, -10});
    // The object's forward is positive z, opposite to the viewing direction of the projections
    // above. The matrix also holds the object's own position, so it is not a view matrix.
    ExpectNear(m.MultiplyVector(Vector3::forward()), Vector3::forward());
    const Matrix4x4 side = Matrix4x4::LookAt({0, 0, 0}, {-3, 0, 0}, Vector3::up());
    ExpectNear(side.MultiplyVector(Vector3::forward()), Vector3::left());
    ExpectNear(side.MultiplyVector(Vector3::up()), Vector3::up());
}

} // namespace
} // namespace engine
