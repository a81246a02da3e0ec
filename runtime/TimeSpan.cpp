// runtime/TimeSpan.cpp - time span construction, arithmetic and text
#include "runtime/TimeSpan.h"

#include "runtime/DateFormat.h"
#include "runtime/Errors.h"

#include <cmath>

namespace runtime {

namespace {

const char* const kOverflowMessage = "TimeSpan overflowed because the duration is too long.";

// Ticks from a count of a unit, rounded to the nearest tick.
TimeSpan FromUnits(double value, double ticksPerUnit) {
    if (std::isnan(value)) throw ArgumentError("TimeSpan does not accept floating point Not-a-Number values.");
    const double ticks = std::round(value * ticksPerUnit);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!(ticks < 9223372036854775808.0) || ticks < -9223372036854775808.0) throw OverflowError(kOverflowMessage);
    return TimeSpan(int64_t(ticks));
}

// Ticks of whole units, checked against the tick range.
int64_t CheckedTicks(int64_t days, int64_t hours, int64_t minutes, int64_t seconds, int64_t milliseconds) {
    // Each part is an int, so the milliseconds fit 64 bits; only the ticks can overflow.
    const int64_t total = ((days * 86400 + hours * 3600 + minutes * 60 + seconds) * 1000) + milliseconds;
    if (total > INT64_MAX / TimeSpan::TicksPerMillisecond || total < INT64_MIN / TimeSpan::TicksPerMillisecond) {
        throw ArgumentOutOfRangeError(kOverflowMessage);
    }
    return total * TimeSpan::TicksPerMillisecond;
}

}  // namespace

// A span of hours, minutes and seconds.
TimeSpan::TimeSpan(int hours, int minutes, int seconds) : ticks(CheckedTicks(0, hours, minutes, seconds, 0)) {}

// A span of days down to milliseconds.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : ticks(CheckedTicks(days, hours, minutes, seconds, milliseconds)) {}

// A span of fractional days.
TimeSpan TimeSpan::FromDays(double days) { return FromUnits(days, double(TicksPerDay)); }

// A span of fractional hours.
TimeSpan TimeSpan::FromHours(double hours) { return FromUnits(hours, double(TicksPerHour)); }

// A span of fractional minutes.
TimeSpan TimeSpan::FromMinutes(double minutes) { return FromUnits(minutes, double(TicksPerMinute)); }

// A span of fractional seconds.
TimeSpan TimeSpan::FromSeconds(double seconds) { return FromUnits(seconds, double(TicksPerSecond)); }

// A span of fractional milliseconds.
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return FromUnits(milliseconds, double(TicksPerMillisecond)); }

// The sum of two spans.
TimeSpan TimeSpan::Add(TimeSpan other) const {
    int64_t result = 0;
    if (__builtin_add_overflow(ticks, other.ticks, &result)) throw OverflowError(kOverflowMessage);
    return TimeSpan(result);
}

// The difference of two spans.
TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    int64_t result = 0;
    if (__builtin_sub_overflow(ticks, other.ticks, &result)) throw OverflowError(kOverflowMessage);
    return TimeSpan(result);
}

// The span with the opposite sign.
TimeSpan TimeSpan::Negate() const {
    if (ticks == INT64_MIN) throw OverflowError("Negating the minimum value of a twos complement number is invalid.");
    return TimeSpan(-ticks);
}

// The span without its sign.
TimeSpan TimeSpan::Duration() const {
    if (ticks == INT64_MIN) throw OverflowError("The duration cannot be returned for TimeSpan.MinValue because the absolute value of TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
    return TimeSpan(ticks < 0 ? -ticks : ticks);
}

// The constant text form.
std::string TimeSpan::ToString() const { return FormatTimeSpan(*this, "c", Culture::Current()); }

// The text in a standard or custom time span format under the current culture.
std::string TimeSpan::ToString(std::string_view format) const {
    return FormatTimeSpan(*this, format, Culture::Current());
}

}  // namespace runtime
