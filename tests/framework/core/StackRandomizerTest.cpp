// Random picks that avoid the last few: ranges, the stack size limit, and no repeats.
#include "framework/core/StackRandomizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "runtime/Errors.h"
#include "runtime/Random.h"

namespace {

// Checks a picker that returns random values from a consecutive range while avoiding its most
// recent picks. The constructor turns start and count into the value list and limits the stack
// size, and GetRandomIndex then draws a value and remembers it. The limit matters because at least
// one value has to stay free to be drawn. The random tests seed the shared generator first, so a
// failure can be repeated.
TEST(StackRandomizerTest, ValuesCoverTheRangeAndStackSizeStaysBelowTheCount) {
    struct Case {
        int start, count, stackSize, expectedStackSize;
    };
    // The expected size is the smaller of stackSize and count - 1: 9 asked for 5 values gives 4,
    // and a single value gives 0.
    const Case cases[] = {{0, 5, 2, 2}, {0, 5, 5, 4}, {0, 5, 9, 4}, {10, 3, 1, 1}, {-2, 4, 0, 0}, {0, 1, 1, 0}};
    for (const Case& c : cases) {
        StackRandomizer randomizer(c.start, c.count, c.stackSize);
        EXPECT_EQ(randomizer.stackSize, c.expectedStackSize) << c.count << "/" << c.stackSize;
        ASSERT_EQ(static_cast<int>(randomizer.Values().size()), c.count);
        for (int i = 0; i < c.count; ++i) EXPECT_EQ(randomizer.Values()[static_cast<size_t>(i)], c.start + i);
    }
    // The short constructor takes count and stack size, and its range starts at 0.
    EXPECT_EQ(StackRandomizer(3, 1).Values(), (std::vector<int>{0, 1, 2}));
}

TEST(StackRandomizerTest, NoValueRepeatsWithinStackSizePlusOnePicks) {
    runtime::Random::InitState(12345);
    StackRandomizer randomizer(5, 2);
    std::vector<int> picks;
    for (int i = 0; i < 2000; ++i) picks.push_back(randomizer.GetRandomIndex());
    std::set<int> seen;
    for (size_t i = 0; i < picks.size(); ++i) {
        ASSERT_GE(picks[i], 0);
        ASSERT_LT(picks[i], 5);
        seen.insert(picks[i]);
        // The first two picks have fewer than two predecessors to compare with.
        if (i >= 2) {
            EXPECT_NE(picks[i], picks[i - 1]) << "at " << i;
            EXPECT_NE(picks[i], picks[i - 2]) << "at " << i;
        }
    }
    EXPECT_EQ(seen.size(), 5u);
    // The stack holds the last two picks, oldest first.
    EXPECT_EQ(randomizer.RecentPicks(), (std::vector<int>{picks[picks.size() - 2], picks.back()}));
}

TEST(StackRandomizerTest, FullStackCyclesThroughEveryValue) {
    runtime::Random::InitState(7);
    StackRandomizer randomizer(20, 4, 10);   // stack size becomes 3: each window of 4 is a permutation
    std::vector<int> picks;
    for (int i = 0; i < 400; ++i) picks.push_back(randomizer.GetRandomIndex());
    // Windows overlap, so 400 picks give 397 of them. Adding 4 on the left avoids subtracting from
    // an unsigned size.
    for (size_t i = 0; i + 4 <= picks.size(); ++i) {
        std::vector<int> window(picks.begin() + static_cast<long>(i), picks.begin() + static_cast<long>(i) + 4);
        std::sort(window.begin(), window.end());
        ASSERT_EQ(window, (std::vector<int>{20, 21, 22, 23})) << "at " << i;
    }
}

TEST(StackRandomizerTest, SingleValueIsAlwaysPicked) {
    // The requested 3 is cut to 0; otherwise the sole value would be blocked after its first pick.
    StackRandomizer randomizer(42, 1, 3);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(randomizer.GetRandomIndex(), 42);
}

TEST(StackRandomizerTest, EmptyRangeRefusesToPick) {
    // Count 0 can be constructed; the error comes with the pick.
    StackRandomizer randomizer(0, 2);
    EXPECT_THROW(randomizer.GetRandomIndex(), runtime::InvalidOperationError);
}

}  // namespace
