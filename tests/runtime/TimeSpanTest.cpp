// Time span components, totals, arithmetic limits and text forms.
#include "runtime/TimeSpan.h"

#include "runtime/Errors.h"

#include <gtest/gtest.h>

#include <cmath>

using runtime::TimeSpan;

// Checks a time span held as a signed count of 100-nanosecond ticks: its components, its
// conversions from and to units, its arithmetic limits and its text forms. Results that leave the
// tick range must throw instead of wrapping.
TEST(TimeSpan, ComponentsCarryTheSignOfTheSpan) {
    const TimeSpan span(1, 2, 3, 4, 5);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 5);
    const TimeSpan negative = -span;
    EXPECT_EQ(negative.Days(), -1);
    EXPECT_EQ(negative.Hours(), -2);
    EXPECT_EQ(negative.Minutes(), -3);
    EXPECT_EQ(negative.Seconds(), -4);
    EXPECT_EQ(negative.Milliseconds(), -5);
    // Three arguments are hours, minutes and seconds, and the excess carries over: 25 hours become
    // 1 day and 1 hour.
    EXPECT_EQ(TimeSpan(25, 0, 0).Days(), 1);
    EXPECT_EQ(TimeSpan(25, 0, 0).Hours(), 1);
}

TEST(TimeSpan, FromUnitsRoundToTheNearestTickAndTotalsAreFractional) {
    // Truncating would give 2999, so the conversion has to round.
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.3).Ticks(), 3000);   // 0.3 * 10000 is just below 3000
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15000000);
    EXPECT_EQ(TimeSpan::FromMinutes(-1).Ticks(), -600000000);
    EXPECT_EQ(TimeSpan::FromHours(1).TotalMinutes(), 60.0);
    EXPECT_EQ(TimeSpan::FromDays(0.5).TotalHours(), 12.0);
    EXPECT_DOUBLE_EQ(TimeSpan(0, 0, 90).TotalMinutes(), 1.5);
}

TEST(TimeSpan, ArithmeticOutsideTheTickRangeFails) {
    EXPECT_THROW(TimeSpan::MaxValue + TimeSpan(1), runtime::OverflowError);
    EXPECT_THROW(TimeSpan::MinValue - TimeSpan(1), runtime::OverflowError);
    // The minimum is -2^63 ticks, and its positive counterpart is one above the largest 64-bit
    // value.
    EXPECT_THROW(-TimeSpan::MinValue, runtime::OverflowError);
    EXPECT_THROW(TimeSpan::FromDays(1e20), runtime::OverflowError);
    // NaN is not a matter of size, so it is an argument error.
    EXPECT_THROW(TimeSpan::FromSeconds(NAN), runtime::ArgumentError);
    EXPECT_EQ((TimeSpan(0, 0, 5) - TimeSpan(0, 0, 7)).Duration(), TimeSpan(0, 0, 2));
    EXPECT_LT(TimeSpan(0, 0, -1), TimeSpan::Zero);
}

TEST(TimeSpan, ConstantTextForm) {
    EXPECT_EQ(TimeSpan(1, 2, 3).ToString(), "01:02:03");
    EXPECT_EQ(TimeSpan(2, 3, 4, 5, 600).ToString(), "2.03:04:05.6000000");
    EXPECT_EQ((-TimeSpan(0, 0, 5)).ToString(), "-00:00:05");
    // The formatter cannot simply negate first, since this value has no positive form.
    EXPECT_EQ(TimeSpan::MinValue.ToString(), "-10675199.02:48:05.4775808");
    // "g" drops the leading zero of the hours and the trailing zeros of the fraction.
    EXPECT_EQ(TimeSpan(1, 2, 3, 4, 500).ToString("g"), "1:2:03:04.5");
    // In a custom pattern the colons must be escaped, with the backslash doubled for C++; a bare
    // colon is a format error.
    EXPECT_EQ(TimeSpan(0, 1, 2, 3, 0).ToString("hh\\:mm\\:ss"), "01:02:03");
    EXPECT_THROW(TimeSpan(1, 2, 3).ToString("hh:mm"), runtime::FormatError);
}
