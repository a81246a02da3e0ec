// runtime/DateTime.h - a calendar date and time of day in 100-nanosecond ticks
//
// A DateTime is a count of ticks since 0001-01-01 00:00:00 (proleptic Gregorian calendar)
// plus a kind telling whether the wall time is UTC, local to the device or unspecified.
// Comparison and arithmetic look at the ticks only, never at the kind.
//
// Local time is the device's: the offset at an instant comes from the operating system's
// time zone database (TZ environment variable, tzset). Converting a local wall time to UTC
// is deterministic where the wall time is not unique:
//   - a wall time that occurs twice (the hour repeated when clocks go back) is taken as the
//     later occurrence, the one after the change (standard time at the end of summer time),
//     unless the value came from converting the earlier instant to local time, in which case
//     it converts back to that instant;
//   - a wall time that never occurs (the hour skipped when clocks go forward) is converted
//     with the offset in effect before the change, so 02:30 on a night that jumps from 02:00
//     to 03:00 at UTC+1 becomes 01:30 UTC, which reads back as 03:30 local time.
// Conversions clamp at MinValue and MaxValue instead of failing.
#pragma once

#include "runtime/TimeSpan.h"

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace runtime {

class Culture;

// What the wall time of a DateTime is relative to.
enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// Days of the week, Sunday first.
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr int64_t MinTicks = 0;                            // 0001-01-01 00:00:00
    static constexpr int64_t MaxTicks = 3155378975999999999;          // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621355968000000000;     // 1970-01-01 00:00:00

    static const DateTime MinValue;                // 0 ticks, kind unspecified
    static const DateTime MaxValue;                // MaxTicks, kind unspecified
    static const DateTime UnixEpoch;               // 1970-01-01 00:00:00 UTC

    // --- construction (ArgumentOutOfRangeError for values outside the calendar) ---
    constexpr DateTime() = default;
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime Now();                         // the device's local time
    static DateTime UtcNow();                      // the current time in UTC
    static DateTime Today();                       // local midnight of today
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind);  // same ticks, other kind
    static bool IsLeapYear(int year);              // ArgumentOutOfRangeError outside 1..9999
    static int DaysInMonth(int year, int month);   // ArgumentOutOfRangeError outside the calendar

    // --- reading ---
    constexpr int64_t Ticks() const { return ticks; }
    constexpr DateTimeKind Kind() const { return kind; }
    int Year() const;                              // 1..9999
    int Month() const;                             // 1..12
    int Day() const;                               // 1..31
    int Hour() const;                              // 0..23
    int Minute() const;                            // 0..59
    int Second() const;                            // 0..59
    int Millisecond() const;                       // 0..999
    runtime::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;                         // 1..366
    DateTime Date() const;                         // midnight of the same day, same kind
    TimeSpan TimeOfDay() const;                    // time since midnight

    // --- arithmetic (ArgumentOutOfRangeError when the result leaves the calendar) ---
    DateTime Add(TimeSpan span) const;
    DateTime AddTicks(int64_t value) const;
    DateTime AddMilliseconds(double value) const;  // fractions rounded to the nearest tick
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    DateTime AddMonths(int months) const;          // the day is clamped to the month's length
    DateTime AddYears(int years) const;
    TimeSpan Subtract(DateTime other) const;       // tick difference, kinds ignored
    DateTime Subtract(TimeSpan span) const;
    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Subtract(span); }
    TimeSpan operator-(DateTime other) const { return Subtract(other); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = Subtract(span); }

    // --- comparison: by ticks only ---
    bool operator==(const DateTime& other) const { return ticks == other.ticks; }
    std::strong_ordering operator<=>(const DateTime& other) const { return ticks <=> other.ticks; }

    // --- time zones ---
    DateTime ToUniversalTime() const;              // Utc stays, Local and Unspecified are local
    DateTime ToLocalTime() const;                  // Local stays, Utc and Unspecified are UTC
    TimeSpan LocalUtcOffset() const;               // device offset at this instant (0 for Utc)

    // --- packed 64-bit form: ticks in bits 0..61, bit 62 UTC, bit 63 local ---
    int64_t ToBinary() const;
    static DateTime FromBinary(int64_t data);      // ArgumentError for ticks outside the calendar

    // --- text (see runtime/DateFormat.h) ---
    std::string ToString() const;                  // "G" in the current culture
    std::string ToString(std::string_view format) const;
    std::string ToString(std::string_view format, const Culture& culture) const;

private:
    struct Unchecked {};
    constexpr DateTime(int64_t ticks, DateTimeKind kind, bool firstOfRepeated, Unchecked)
        : ticks(ticks), kind(kind), firstOfRepeated(firstOfRepeated) {}
    DateTime AddChecked(int64_t deltaTicks) const;
    int64_t LocalTicksToUtc() const;

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
    bool firstOfRepeated = false;                  // local wall time seen twice: the earlier one
};

inline constexpr DateTime DateTime::MinValue{0, DateTimeKind::Unspecified, false, Unchecked{}};
inline constexpr DateTime DateTime::MaxValue{DateTime::MaxTicks, DateTimeKind::Unspecified, false, Unchecked{}};
inline constexpr DateTime DateTime::UnixEpoch{DateTime::UnixEpochTicks, DateTimeKind::Utc, false, Unchecked{}};

}  // namespace runtime
