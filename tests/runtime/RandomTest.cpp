// The process-wide random source: bounds, determinism for a seed and rough uniformity.
#include "runtime/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

using runtime::Random;

// Checks the bounds, repeatability and rough evenness of a generator whose state is shared through
// static functions. Each test therefore calls InitState before drawing, so its results do not
// depend on what ran earlier. Integer ranges leave out their maximum, while float ranges may
// return either end.
TEST(Random, IntegerRangeExcludesTheMaximum) {
    Random::InitState(1);
    std::array<int, 3> counts{};
    for (int i = 0; i < 3000; ++i) {
        const int value = Random::Range(-1, 2);
        ASSERT_GE(value, -1);
        ASSERT_LT(value, 2);
        // Adding one maps the values -1, 0 and 1 to the indexes 0, 1 and 2.
        ++counts[size_t(value + 1)];
    }
    for (const int count : counts) EXPECT_GT(count, 800);   // each of three values about 1000 times
    EXPECT_EQ(Random::Range(5, 5), 5);
    // A maximum below the minimum is no error; the minimum comes back.
    EXPECT_EQ(Random::Range(5, 3), 5);
    EXPECT_EQ(Random::Range(7, 8), 7);
    for (int i = 0; i < 100; ++i) {
        // The width of this range is 4294967295, which does not fit an int, so computing it in
        // signed arithmetic would overflow.
        const int wide = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
    }
}

TEST(Random, FloatRangeIncludesBothEnds) {
    Random::InitState(2);
    // The extremes start at the opposite ends, so the first draw replaces them.
    float low = 1;
    float high = 0;
    for (int i = 0; i < 10000; ++i) {
        const float value = Random::Range(2.0f, 3.0f);
        ASSERT_GE(value, 2.0f);
        ASSERT_LE(value, 3.0f);
        const float unit = Random::Value01();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
        low = std::min(low, unit);
        high = std::max(high, unit);
    }
    EXPECT_LT(low, 0.01f);
    EXPECT_GT(high, 0.99f);
    EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
    const float reversed = Random::Range(3.0f, 2.0f);
    EXPECT_GE(reversed, 2.0f);
    EXPECT_LE(reversed, 3.0f);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 20; ++i) {
            values.push_back(float(Random::Range(0, 1000)));
            values.push_back(Random::Range(-1.0f, 1.0f));
        }
        return values;
    };
    Random::InitState(42);
    const std::vector<float> first = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), first);
    Random::InitState(43);
    EXPECT_NE(draw(), first);
}

// A batch of draws is the same sequence as single draws, and the generator continues after it
// where the single draws would have left it.
TEST(Random, BatchedDrawsContinueTheSameSequence) {
    Random::InitState(7);
    std::vector<float> single;
    for (int i = 0; i < 300; ++i) single.push_back(Random::Range(-2.0f, 5.0f));
    // One more draw records where the sequence stands after 300 singles.
    const int after = Random::Range(0, 1 << 30);

    Random::InitState(7);
    std::vector<float> batch(300);
    Random::Values01(batch.data(), static_cast<int>(batch.size()));
    // The vectors are compared exactly, so RangeAt must do the same float arithmetic as Range,
    // down to the rounding.
    for (float& t : batch) t = Random::RangeAt(-2.0f, 5.0f, t);
    EXPECT_EQ(batch, single);
    EXPECT_EQ(Random::Range(0, 1 << 30), after);
}
