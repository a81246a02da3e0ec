// Scalar helpers: near-equality boundaries, clamped and unclamped interpolation, wrapping.
#include "engine/math/Scalar.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace engine {
namespace {

// Tests the float helpers by value, chiefly at limits: tolerance borders, factors outside 0 to 1,
// equal ends and wrap points. Near-equality uses a table of these cases, a tolerance that grows
// with magnitude plus a tiny floor for values close to zero. Most interpolation helpers clamp
// their factor, and the unclamped variant exists for extrapolation.
struct NearCase {
    float a;
    float b;
    bool equal;
};

TEST(Scalar, ApproximatelyUsesRelativeToleranceAndSmallestNormalFloor) {
    const NearCase cases[] = {
        {1.0f, 1.0f, true},
        {1.0f, 1.0f + 5e-7f, true},             // inside 1e-6 relative
        {1.0f, 1.0f + 2e-6f, false},            // outside 1e-6 relative
        {1000.0f, 1000.0005f, true},            // relative: tolerance grows with magnitude
        {1000.0f, 1000.01f, false},
        {0.0f, 0.0f, true},
        {0.0f, FLT_MIN, true},                  // one smallest normal apart: below 8 x FLT_MIN
        {0.0f, 7.0f * FLT_MIN, true},
        {0.0f, 8.0f * FLT_MIN, false},          // strict: exactly the floor is not equal
        {0.0f, 1e-30f, false},                  // tiny but far above the floor
        {-1.0f, 1.0f, false},
        {-2.0f, -2.0f * (1.0f + 4e-7f), true},  // negative values use |a|, |b|
    };
    for (const NearCase& c : cases) {
        EXPECT_EQ(Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
        // Swapping the operands must not change the answer, so the tolerance cannot hang on the
        // first one alone.
        EXPECT_EQ(Approximately(c.b, c.a), c.equal) << "symmetric: " << c.b << " vs " << c.a;
    }
    // This is the smallest normal float, not FLT_EPSILON, so it is far too small to serve as a
    // general tolerance.
    EXPECT_EQ(kEpsilon, FLT_MIN);
}

TEST(Scalar, LerpClampsButLerpUnclampedExtrapolates) {
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 3.0f), 4.0f);
    // 2 + (4 - 2) * 3 = 8, where the clamped form above stops at 4.
    EXPECT_FLOAT_EQ(LerpUnclamped(2.0f, 4.0f, 3.0f), 8.0f);
    EXPECT_FLOAT_EQ(LerpUnclamped(2.0f, 4.0f, -1.0f), 0.0f);
}

TEST(Scalar, InverseLerpClampsAndHandlesEqualEnds) {
    EXPECT_FLOAT_EQ(InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_FLOAT_EQ(InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // The ends may run downwards: (12 - 20) / (10 - 20) = 0.8.
    EXPECT_FLOAT_EQ(InverseLerp(20.0f, 10.0f, 12.0f), 0.8f);
    // Equal ends would divide zero by zero, so the result is fixed at 0.
    EXPECT_FLOAT_EQ(InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
}

TEST(Scalar, MoveTowardsStopsAtTarget) {
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    // The step is given as a positive size; the target decides the direction.
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_FLOAT_EQ(MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
}

TEST(Scalar, RepeatAndDeltaAngleWrap) {
    // Unlike fmod, which would give -1, the result stays between 0 and the length.
    EXPECT_FLOAT_EQ(Repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Repeat(7.5f, 3.0f), 1.5f);
    // The plain difference is -340; a full turn added gives 20, the short way round.
    EXPECT_FLOAT_EQ(DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(10.0f, 350.0f), -20.0f);
    // The value climbs to 2 and then falls, so 3 is one past the peak and gives 1.
    EXPECT_FLOAT_EQ(PingPong(3.0f, 2.0f), 1.0f);
}

TEST(Scalar, SmoothStepEasesAndClamps) {
    EXPECT_FLOAT_EQ(SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // The weight is 3t² - 2t³, at a quarter 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(SmoothStep(0.0f, 10.0f, 0.25f), 10.0f * 0.15625f);
    EXPECT_FLOAT_EQ(SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
}

TEST(Scalar, SignAndClamp) {
    // Zero counts as positive, so the result is never 0 here.
    EXPECT_EQ(Sign(0.0f), 1.0f);
    EXPECT_EQ(Sign(-0.5f), -1.0f);
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_FLOAT_EQ(Clamp01(-0.1f), 0.0f);
    EXPECT_FLOAT_EQ(Rad2Deg(Deg2Rad(123.0f)), 123.0f);
}

} // namespace
} // namespace engine
