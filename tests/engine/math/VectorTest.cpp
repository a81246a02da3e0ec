// Vector2, Vector3 and Vector4: normalisation threshold, near-equality, geometric helpers.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Checks the vector types against values worked out by hand, mostly through this helper, which
// compares component by component within an absolute tolerance. It does not go through the
// vectors' own equality operator, because that operator has a tolerance of its own and is itself
// under test here. Exact comparison is kept for results that must be exactly zero or copied
// unchanged. Most tests exercise static functions on literal inputs, so they share no state and
// can run in any order.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Vector3, NormalizedIsZeroAtOrBelowThreshold) {
    struct Case {
        Vector3 v;
        bool zero;
    };
    // The threshold is inclusive: a length of 1e-5 still normalises to exactly zero, while 2e-5 is
    // scaled up to unit length. The zero results are compared exactly, since a tolerance would
    // hide a tiny leftover component.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, true},
        {{1e-5f, 0.0f, 0.0f}, true},          // exactly at the threshold
        {{0.0f, 0.9e-5f, 0.0f}, true},
        {{2e-5f, 0.0f, 0.0f}, false},         // just above: unit length
        {{3.0f, 4.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        const Vector3 n = c.v.Normalized();
        if (c.zero) {
            EXPECT_EQ(n.x, 0.0f);
            EXPECT_EQ(n.y, 0.0f);
            EXPECT_EQ(n.z, 0.0f);
        } else {
            EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-6f);
        }
    }
    // The length of (3, 4, 0) is 5, so the components become 3/5 and 4/5.
    ExpectNear(Vector3(3.0f, 4.0f, 0.0f).Normalized(), {0.6f, 0.8f, 0.0f});
    // Normalize changes the vector in place, whereas Normalized above works on a const vector and
    // returns the result.
    Vector3 v(0.0f, 0.0f, -5.0f);
    v.Normalize();
    ExpectNear(v, Vector3::back());
    EXPECT_EQ(Vector2(1e-5f, 0.0f).Normalized().x, 0.0f);
    EXPECT_NEAR(Vector2(0.0f, 2e-5f).Normalized().y, 1.0f, 1e-6f);
}

TEST(Vector3, EqualityIsSquaredDistanceBelowOneE10) {
    EXPECT_TRUE(Vector3(1.0f, 2.0f, 3.0f) == Vector3(1.0f, 2.0f, 3.0f + 9e-6f));   // squared 8.1e-11
    EXPECT_FALSE(Vector3(1.0f, 2.0f, 3.0f) == Vector3(1.0f, 2.0f, 3.0f + 2e-5f));  // squared 4e-10
    // The squared distance is 1e-8 here, a hundred times the limit. The Vector2 line below has
    // about 2.5e-11 and so counts as equal.
    EXPECT_TRUE(Vector3(0.0f, 0.0f, 0.0f) != Vector3(0.0f, 1e-4f, 0.0f));
    EXPECT_TRUE(Vector2(5.0f, 5.0f) == Vector2(5.0f, 5.000005f));
}

TEST(Vector3, LerpIsClampedLerpUnclampedIsNot) {
    const Vector3 a(0.0f, 0.0f, 0.0f), b(2.0f, 4.0f, -2.0f);
    ExpectNear(Vector3::Lerp(a, b, 0.25f), {0.5f, 1.0f, -0.5f});
    // A factor of 2 is clamped to 1 and gives b, and -1 is clamped to 0 and gives a. The unclamped
    // form carries on past b to twice its components.
    ExpectNear(Vector3::Lerp(a, b, 2.0f), b);
    ExpectNear(Vector3::Lerp(a, b, -1.0f), a);
    ExpectNear(Vector3::LerpUnclamped(a, b, 2.0f), {4.0f, 8.0f, -4.0f});
}

TEST(Vector3, CrossIsLeftHandedAndDotMeasuresAlignment) {
    ExpectNear(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    ExpectNear(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    // 1*4 - 2*5 + 3*6 = 12.
    EXPECT_FLOAT_EQ(Vector3::Dot({1.0f, 2.0f, 3.0f}, {4.0f, -5.0f, 6.0f}), 12.0f);
}

TEST(Vector3, MoveTowardsAndClampMagnitude) {
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 4.0f), {4, 0, 0});
    // The target is 1 away and the step is 4, so the move must stop at the target and not
    // overshoot.
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 4.0f), {1, 0, 0});
    // The length is 10 and the limit 5, so the vector is halved. The next one is only 3 long and
    // must come back unchanged.
    ExpectNear(Vector3::ClampMagnitude({0, 6, 8}, 5.0f), {0, 3, 4});
    ExpectNear(Vector3::ClampMagnitude({0, 3, 0}, 5.0f), {0, 3, 0});
}

TEST(Vector3, ProjectionReflectionAndAngles) {
    // The dot product 8 over the squared length 4 gives 2, and 2 * (0, 2, 0) is (0, 4, 0). The
    // axis need not be unit length.
    ExpectNear(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0});
    // Projecting on a zero vector would divide by zero, so the expected answer is the zero vector.
    // Angle treats a zero vector in the same spirit below and gives 0.
    ExpectNear(Vector3::Project({3, 4, 5}, Vector3::zero()), Vector3::zero());
    ExpectNear(Vector3::ProjectOnPlane({3, 4, 5}, {0, 1, 0}), {3, 0, 5});
    ExpectNear(Vector3::Reflect({1, -1, 0}, {0, 1, 0}), {1, 1, 0});
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {-2, 0, 0}), 180.0f, 1e-4f);
    EXPECT_EQ(Vector3::Angle({1, 0, 0}, Vector3::zero()), 0.0f);
    // Forward cross right points along up, the given axis, which makes the angle positive. In 2D
    // the sign is positive counter-clockwise, from right to up.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f, 1e-4f);
}

TEST(Vector3, ConvertsToAndFromVector2AndVector4) {
    // Copy initialisation compiles only if the conversion is implicit, so this line also checks
    // that Vector2 becomes a Vector3 without a cast.
    const Vector3 lifted = Vector2(1.5f, -2.0f);
    EXPECT_EQ(lifted.z, 0.0f);
    EXPECT_EQ(lifted.x, 1.5f);
    const Vector2 dropped = Vector3(7.0f, 8.0f, 9.0f);
    EXPECT_EQ(dropped.x, 7.0f);
    EXPECT_EQ(dropped.y, 8.0f);
    const Vector4 h(Vector3(1, 2, 3), 1.0f);
    EXPECT_EQ(h.w, 1.0f);
    EXPECT_EQ(static_cast<Vector3>(h).z, 3.0f);
    // Without an explicit w the fourth component is 0, not 1.
    EXPECT_EQ(Vector4(Vector3(1, 2, 3)).w, 0.0f);
}

TEST(Vector3, MinMaxScaleDistance) {
    ExpectNear(Vector3::Min({1, 5, -2}, {3, 0, -1}), {1, 0, -2});
    ExpectNear(Vector3::Max({1, 5, -2}, {3, 0, -1}), {3, 5, -1});
    ExpectNear(Vector3::Scale({1, 2, 3}, {2, 0, -1}), {2, 0, -3});
    // The differences are 3, 4 and 0, so the distance is 5.
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {4, 5, 1}), 5.0f);
    EXPECT_FLOAT_EQ(Vector2::Distance({1, 1}, {4, 5}), 5.0f);
}

} // namespace
} // namespace engine
