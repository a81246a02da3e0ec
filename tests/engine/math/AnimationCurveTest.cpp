// Animation curves: keys kept in time order, a second key at the same time refused, removal,
// and evaluation (end values outside the keys, the Hermite segment between them).
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/Errors.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurveTest, KeysStayInTimeOrderAndTimesAreUnique) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 0);
    EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.AddKey(0.5f, 5.0f), 1);
    EXPECT_EQ(curve.AddKey(0.5f, 7.0f), -1);  // a key already sits there
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve[1].value, 5.0f);
    curve.RemoveKey(0);
    EXPECT_EQ(curve[0].time, 0.5f);
    EXPECT_THROW(curve.RemoveKey(2), runtime::ArgumentOutOfRangeError);
    EXPECT_THROW(curve[5], runtime::ArgumentOutOfRangeError);

    const AnimationCurve sorted({Keyframe(2, 0), Keyframe(1, 0), Keyframe(3, 0)});
    EXPECT_EQ(sorted[0].time, 1.0f);
    EXPECT_EQ(sorted[2].time, 3.0f);
}

TEST(AnimationCurveTest, EvaluatesBetweenKeysAndHoldsTheEndValues) {
    EXPECT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
    // Tangents equal to the segment's slope make the Hermite segment a straight line.
    const AnimationCurve line({Keyframe(0, 0, 2, 2), Keyframe(1, 2, 2, 2)});
    const std::vector<std::pair<float, float>> cases = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.5f}, {0.5f, 1.0f},
                                                        {1.0f, 2.0f}, {3.0f, 2.0f}};
    for (const auto& [time, value] : cases) EXPECT_NEAR(line.Evaluate(time), value, 1e-6f) << time;
    // Flat tangents ease in and out: the middle is halfway, a quarter is below a straight line.
    const AnimationCurve ease({Keyframe(0, 0), Keyframe(1, 1)});
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
}

}  // namespace
