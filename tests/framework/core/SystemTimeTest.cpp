// The wall clock in seconds since year 1, and the time since first use.
#include "framework/core/SystemTime.h"

#include <gtest/gtest.h>

#include "runtime/DateTime.h"

namespace {

TEST(SystemTimeTest, TimeIsLocalTicksAsSeconds) {
    const double before = static_cast<double>(runtime::DateTime::Now().Ticks()) * 1e-7;
    const double now = SystemTime::time();
    const double after = static_cast<double>(runtime::DateTime::Now().Ticks()) * 1e-7;
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    EXPECT_GT(now, 63000000000.0);   // well past year 1990 in seconds since year 1
}

TEST(SystemTimeTest, TimeSinceLaunchCountsFromAFixedFirstUse) {
    const double sinceLaunch = SystemTime::timeSinceLaunch();
    const double launch = SystemTime::time() - sinceLaunch;
    volatile double sink = 0;
    for (int i = 0; i < 1000000; ++i) sink = sink + 1.0;   // let the clock move
    const double laterSinceLaunch = SystemTime::timeSinceLaunch();
    const double laterLaunch = SystemTime::time() - laterSinceLaunch;
    EXPECT_GE(sinceLaunch, 0.0);
    EXPECT_GE(laterSinceLaunch, sinceLaunch);
    EXPECT_NEAR(laterLaunch, launch, 0.05);   // the launch time does not move
    EXPECT_LT(sinceLaunch, 3600.0);           // counted from the first use, not from year 1
}

}  // namespace
