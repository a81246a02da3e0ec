// DateTime calendar fields, arithmetic, local/UTC conversion and the packed form.
#include "runtime/DateTime.h"

#include "runtime/Errors.h"
#include "ScopedTimeZone.h"

#include <gtest/gtest.h>

using runtime::DateTime;
using runtime::DateTimeKind;
using runtime::TimeSpan;

namespace {

// Ticks of 2024-01-01 00:00: 738,885 days since 0001-01-01 times 864,000,000,000 ticks of 100 ns
// per day. The packed-form expectations below are worked out from this number, so both must change
// together.
constexpr int64_t kNewYear2024 = 638396640000000000;

// Hour and minute of a value, for short expectations.
std::pair<int, int> HourMinute(const DateTime& value) { return {value.Hour(), value.Minute()}; }

}  // namespace

TEST(DateTime, FieldsOfACalendarDate) {
    const DateTime value(2024, 2, 29, 13, 45, 30, 123);
    EXPECT_EQ(value.Year(), 2024);
    EXPECT_EQ(value.Month(), 2);
    EXPECT_EQ(value.Day(), 29);
    EXPECT_EQ(value.Hour(), 13);
    EXPECT_EQ(value.Minute(), 45);
    EXPECT_EQ(value.Second(), 30);
    EXPECT_EQ(value.Millisecond(), 123);
    EXPECT_EQ(value.DayOfWeek(), runtime::DayOfWeek::Thursday);
    // 31 days of January plus 29 of February; the count starts at 1, not 0.
    EXPECT_EQ(value.DayOfYear(), 60);
    EXPECT_EQ(value.Date(), DateTime(2024, 2, 29));
    EXPECT_EQ(value.TimeOfDay(), TimeSpan(0, 13, 45, 30, 123));
    EXPECT_EQ(DateTime(2024, 1, 1).Ticks(), kNewYear2024);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
}

TEST(DateTime, CalendarEdges) {
    EXPECT_EQ(DateTime::MinValue.Ticks(), 0);
    EXPECT_EQ(DateTime::MinValue.Kind(), DateTimeKind::Unspecified);
    // Tick 0 is 0001-01-01, a Monday when the Gregorian rules are extended back to year 1.
    EXPECT_EQ(DateTime::MinValue.DayOfWeek(), runtime::DayOfWeek::Monday);
    const DateTime max = DateTime::MaxValue;
    EXPECT_EQ(max.Year(), 9999);
    EXPECT_EQ(max.Month(), 12);
    EXPECT_EQ(max.Day(), 31);
    EXPECT_EQ(max.Millisecond(), 999);
    EXPECT_EQ(DateTime(2000, 12, 31).DayOfYear(), 366);   // leap year divisible by 400
    EXPECT_EQ(DateTime(1900, 12, 31).DayOfYear(), 365);   // century, not a leap year
    EXPECT_FALSE(DateTime::IsLeapYear(2100));
    EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
    // The constructor rejects a day that the month lacks instead of rolling it into March. Month
    // arithmetic differs: it shortens the day to fit.
    EXPECT_THROW(DateTime(2023, 2, 29), runtime::ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(10000, 1, 1), runtime::ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), runtime::ArgumentOutOfRangeError);
    // MaxTicks itself is still a valid value; the first tick after it is refused.
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), runtime::ArgumentOutOfRangeError);
}

TEST(DateTime, ArithmeticKeepsKindAndStaysInTheCalendar) {
    const DateTime start(2024, 1, 31, 10, 0, 0, DateTimeKind::Utc);
    // February has no 31st, so the day is cut to the month's last one, 29 in 2024. The expected
    // value has no kind while start is Utc; they compare equal because kind takes no part in
    // equality, which is why the next line checks it separately.
    EXPECT_EQ(start.AddMonths(1), DateTime(2024, 2, 29, 10, 0, 0));
    EXPECT_EQ(start.AddMonths(1).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime(2023, 1, 31).AddMonths(1), DateTime(2023, 2, 28));
    // Counted in months from year 0: 2024 * 12 + 2 = 24290, minus 14 is 24276 = 2023 * 12 + 0,
    // which is January 2023. A negative count has to borrow from the year correctly.
    EXPECT_EQ(DateTime(2024, 3, 15).AddMonths(-14), DateTime(2023, 1, 15));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    // The fraction counts: 1.5 days are 36 hours, so 31 January 10:00 becomes 1 February 22:00.
    EXPECT_EQ(start.AddDays(1.5), DateTime(2024, 2, 1, 22, 0, 0));
    EXPECT_EQ(start - DateTime(2024, 1, 30, 10, 0, 0), TimeSpan::FromDays(1));
    // Arithmetic that leaves the calendar throws instead of wrapping, unlike the zone conversions,
    // which clamp.
    EXPECT_THROW(DateTime::MaxValue.AddTicks(1), runtime::ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime::MinValue - TimeSpan(1), runtime::ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime::MinValue.AddYears(-1), runtime::ArgumentOutOfRangeError);
}

TEST(DateTime, ComparisonLooksAtTicksOnly) {
    const DateTime utc(kNewYear2024, DateTimeKind::Utc);
    const DateTime local(kNewYear2024, DateTimeKind::Local);
    // Equal ticks are enough, even though the two values would name different instants in a zone
    // with an offset.
    EXPECT_EQ(utc, local);
    EXPECT_LT(utc, utc.AddTicks(1));
    EXPECT_GT(DateTime::MaxValue, DateTime::MinValue);
}

TEST(DateTime, PackedFormOfTheStoredExamples) {
    // Packing a Local value stores its UTC instant, so the zone is fixed at offset zero to make
    // the expected numbers independent of the machine.
    const ScopedTimeZone zone("UTC");
    const DateTime utc(kNewYear2024, DateTimeKind::Utc);
    // Utc sets bit 62: 4611686018427387904 + 638396640000000000 = 5250082658427387904.
    EXPECT_EQ(utc.ToBinary(), 5250082658427387904);
    const DateTime local(kNewYear2024, DateTimeKind::Local);
    // Local sets the sign bit: -9223372036854775808 + 638396640000000000 = -8584975396854775808.
    EXPECT_EQ(local.ToBinary(), -8584975396854775807 - 1);
    // Unspecified leaves both kind bits clear, so the packed number is the plain tick count.
    EXPECT_EQ(DateTime(kNewYear2024).ToBinary(), kNewYear2024);

    const DateTime utcBack = DateTime::FromBinary(5250082658427387904);
    EXPECT_EQ(utcBack.Ticks(), kNewYear2024);
    EXPECT_EQ(utcBack.Kind(), DateTimeKind::Utc);
    const DateTime localBack = DateTime::FromBinary(-8584975396854775807 - 1);
    EXPECT_EQ(localBack.Ticks(), kNewYear2024);
    EXPECT_EQ(localBack.Kind(), DateTimeKind::Local);
}

TEST(DateTime, PackedLocalTimeFollowsALaterChangeOfTimeZone) {
    // Declared outside the block because the packed number has to outlive the Berlin zone and be
    // read again under another one.
    int64_t stored = 0;
    {
        const ScopedTimeZone zone("Europe/Berlin");
        const DateTime summer(2024, 7, 15, 12, 0, 0, DateTimeKind::Local);
        stored = summer.ToBinary();
        // The sign bit marks a Local value, so the packed number is negative.
        EXPECT_LT(stored, 0);
        const DateTime back = DateTime::FromBinary(stored);
        EXPECT_EQ(back, summer);
        EXPECT_EQ(back.Kind(), DateTimeKind::Local);
    }
    const ScopedTimeZone zone("UTC");
    // Noon in Berlin in July is 10:00 UTC. The packed form holds that instant, and unpacking
    // converts it with the zone in force at that moment, here UTC, so the wall time changes.
    EXPECT_EQ(HourMinute(DateTime::FromBinary(stored)), std::make_pair(10, 0));
}

TEST(DateTime, PackedLocalTimeNearTheStartOfTheCalendarEastOfUtc) {
    // Its UTC instant lies before 0001-01-01, which the packed form wraps into the top range.
    const ScopedTimeZone zone("Asia/Tokyo");
    // Local tick 0 in a zone ahead of UTC gives a negative UTC tick count. Unpacking has to
    // recognise the wrapped number and return to 0 rather than reject it as outside the calendar.
    const DateTime first(0, DateTimeKind::Local);
    const int64_t stored = first.ToBinary();
    EXPECT_EQ(DateTime::FromBinary(stored).Ticks(), 0);
}

TEST(DateTime, PackedFormWithTicksOutsideTheCalendarFails) {
    EXPECT_THROW(DateTime::FromBinary(DateTime::MaxTicks + 1), runtime::ArgumentError);
    // The constant is the Utc bit. MaxTicks + 1 stays below that bit, so the OR changes the kind
    // without touching the ticks, and the range check must work with the kind bit set too.
    EXPECT_THROW(DateTime::FromBinary(int64_t(0x4000000000000000) | (DateTime::MaxTicks + 1)), runtime::ArgumentError);
}

TEST(DateTime, LocalAndUtcInBerlinWinterAndSummer) {
    const ScopedTimeZone zone("Europe/Berlin");
    // Berlin is one hour ahead of UTC in winter and two in summer, so the same noon gives 11:00 in
    // January and 10:00 in July.
    EXPECT_EQ(HourMinute(DateTime(2024, 1, 15, 12, 0, 0, DateTimeKind::Local).ToUniversalTime()), std::make_pair(11, 0));
    EXPECT_EQ(HourMinute(DateTime(2024, 7, 15, 12, 0, 0, DateTimeKind::Local).ToUniversalTime()), std::make_pair(10, 0));
    const DateTime local = DateTime(2024, 7, 15, 10, 0, 0, DateTimeKind::Utc).ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(HourMinute(local), std::make_pair(12, 0));
    // Unspecified counts as local for ToUniversalTime and as UTC for ToLocalTime.
    EXPECT_EQ(HourMinute(DateTime(2024, 1, 15, 12, 0, 0).ToUniversalTime()), std::make_pair(11, 0));
    EXPECT_EQ(HourMinute(DateTime(2024, 1, 15, 12, 0, 0).ToLocalTime()), std::make_pair(13, 0));
    // The offset is local time minus UTC, hence positive east of Greenwich.
    EXPECT_EQ(DateTime(2024, 1, 15, 12, 0, 0, DateTimeKind::Local).LocalUtcOffset(), TimeSpan(1, 0, 0));
}

TEST(DateTime, SkippedHourInBerlinUsesTheOffsetBeforeTheJump) {
    // 2024-03-31: clocks jump from 02:00 to 03:00 local time (01:00 UTC).
    const ScopedTimeZone zone("Europe/Berlin");
    // 02:30 does not exist on this day. With the earlier offset of one hour it becomes 01:30 UTC,
    // which is already after the jump, so converting back adds two hours and gives 03:30. The
    // round trip is therefore not an identity here.
    const DateTime skipped(2024, 3, 31, 2, 30, 0, DateTimeKind::Local);
    const DateTime utc = skipped.ToUniversalTime();
    EXPECT_EQ(HourMinute(utc), std::make_pair(1, 30));
    EXPECT_EQ(HourMinute(utc.ToLocalTime()), std::make_pair(3, 30));
    // The last minute before the gap and the first after it map to 00:59 and 01:00 UTC, so no UTC
    // time is lost between them.
    EXPECT_EQ(HourMinute(DateTime(2024, 3, 31, 1, 59, 0, DateTimeKind::Local).ToUniversalTime()), std::make_pair(0, 59));
    EXPECT_EQ(HourMinute(DateTime(2024, 3, 31, 3, 0, 0, DateTimeKind::Local).ToUniversalTime()), std::make_pair(1, 0));
}

TEST(DateTime, RepeatedHourInBerlinKeepsWhichOccurrenceItWas) {
    // 2024-10-27: clocks go back from 03:00 to 02:00 local time (01:00 UTC).
    const ScopedTimeZone zone("Europe/Berlin");
    // 00:30 UTC plus two hours and 01:30 UTC plus one hour both give 02:30 in Berlin.
    const DateTime firstUtc(2024, 10, 27, 0, 30, 0, DateTimeKind::Utc);
    const DateTime secondUtc(2024, 10, 27, 1, 30, 0, DateTimeKind::Utc);
    const DateTime first = firstUtc.ToLocalTime();
    const DateTime second = secondUtc.ToLocalTime();
    EXPECT_EQ(first, second);                       // the same wall time, 02:30
    EXPECT_EQ(HourMinute(first), std::make_pair(2, 30));
    // Ticks alone cannot tell the two apart, so a value made by ToLocalTime also has to remember
    // which occurrence it is.
    EXPECT_EQ(first.ToUniversalTime(), firstUtc);
    EXPECT_EQ(second.ToUniversalTime(), secondUtc);
    // The packed form keeps the distinction because it stores the UTC instant.
    EXPECT_EQ(DateTime::FromBinary(first.ToBinary()).ToUniversalTime(), firstUtc);
    EXPECT_EQ(DateTime::FromBinary(second.ToBinary()).ToUniversalTime(), secondUtc);
    // A wall time made from fields is taken as the later occurrence (standard time).
    EXPECT_EQ(DateTime(2024, 10, 27, 2, 30, 0, DateTimeKind::Local).ToUniversalTime(), secondUtc);
}

TEST(DateTime, ConversionsClampAtTheCalendarEnds) {
    const ScopedTimeZone zone("Europe/Berlin");
    // SpecifyKind relabels the value without moving its ticks. Berlin's offset would push the last
    // tick past year 9999, so the conversion stops at MaxTicks.
    const DateTime nearEnd = DateTime::SpecifyKind(DateTime::MaxValue, DateTimeKind::Utc).ToLocalTime();
    EXPECT_EQ(nearEnd.Ticks(), DateTime::MaxTicks);
    // The opposite end: subtracting the offset from tick 0 would go negative, so the result stays
    // at 0.
    EXPECT_EQ(DateTime::SpecifyKind(DateTime::MinValue, DateTimeKind::Local).ToUniversalTime().Ticks(), 0);
}

TEST(DateTime, NowIsLocalAndAgreesWithUtcNow) {
    const ScopedTimeZone zone("Europe/Berlin");
    const DateTime now = DateTime::Now();
    const DateTime utcNow = DateTime::UtcNow();
    EXPECT_EQ(now.Kind(), DateTimeKind::Local);
    EXPECT_EQ(utcNow.Kind(), DateTimeKind::Utc);
    // Subtraction works on ticks, so the local value must be converted first or the zone offset
    // would show up as the difference. Duration drops the sign, and one minute leaves room for the
    // time between the two clock reads.
    EXPECT_LT((utcNow - now.ToUniversalTime()).Duration(), TimeSpan(0, 1, 0));
}
