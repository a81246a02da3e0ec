// runtime/TimeSpan.h - a signed length of time in 100-nanosecond ticks
//
// The value type the managed runtime calls a time span: components (days, hours 0..23,
// minutes, seconds, milliseconds) all carry the span's sign, totals are fractional, and
// arithmetic that leaves the 64-bit tick range raises OverflowError. No configuration.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace runtime {

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10000;
    static constexpr int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;

    static const TimeSpan Zero;      // no time at all
    static const TimeSpan MaxValue;  // the largest span (INT64_MAX ticks)
    static const TimeSpan MinValue;  // the smallest span (INT64_MIN ticks)

    // --- construction ---
    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks(ticks) {}
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    // Spans from a fractional count of a unit, rounded to the nearest tick; NaN raises
    // ArgumentError, a result outside the tick range raises OverflowError.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }

    // --- reading ---
    constexpr int64_t Ticks() const { return ticks; }                                 // raw ticks
    constexpr int Days() const { return int(ticks / TicksPerDay); }                    // whole days
    constexpr int Hours() const { return int(ticks / TicksPerHour % 24); }            // -23..23
    constexpr int Minutes() const { return int(ticks / TicksPerMinute % 60); }        // -59..59
    constexpr int Seconds() const { return int(ticks / TicksPerSecond % 60); }        // -59..59
    constexpr int Milliseconds() const { return int(ticks / TicksPerMillisecond % 1000); }  // -999..999
    double TotalDays() const { return double(ticks) / TicksPerDay; }
    double TotalHours() const { return double(ticks) / TicksPerHour; }
    double TotalMinutes() const { return double(ticks) / TicksPerMinute; }
    double TotalSeconds() const { return double(ticks) / TicksPerSecond; }
    double TotalMilliseconds() const { return double(ticks) / TicksPerMillisecond; }

    // --- arithmetic (OverflowError outside the tick range) ---
    TimeSpan Add(TimeSpan other) const;
    TimeSpan Subtract(TimeSpan other) const;
    TimeSpan Negate() const;                       // MinValue cannot be negated
    TimeSpan Duration() const;                     // the absolute value
    TimeSpan operator+(TimeSpan other) const { return Add(other); }
    TimeSpan operator-(TimeSpan other) const { return Subtract(other); }
    TimeSpan operator-() const { return Negate(); }
    TimeSpan& operator+=(TimeSpan other) { return *this = Add(other); }
    TimeSpan& operator-=(TimeSpan other) { return *this = Subtract(other); }

    // --- comparison ---
    constexpr auto operator<=>(const TimeSpan&) const = default;
    constexpr bool operator==(const TimeSpan&) const = default;

    // --- text ---
    // "c" form [-][d.]hh:mm:ss[.fffffff]; other formats as runtime::FormatTimeSpan.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;

private:
    int64_t ticks = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};

}  // namespace runtime
