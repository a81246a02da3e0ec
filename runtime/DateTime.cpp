// runtime/DateTime.cpp - calendar arithmetic, time zone conversion and the packed form
#include "runtime/DateTime.h"

#include "runtime/Culture.h"
#include "runtime/DateFormat.h"
#include "runtime/Errors.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace runtime {

namespace {

constexpr int64_t kTicksPerDay = TimeSpan::TicksPerDay;
constexpr int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;
constexpr int64_t kUnixEpochSeconds = DateTime::UnixEpochTicks / kTicksPerSecond;
constexpr int64_t kDaysPer400Years = 146097;
constexpr int64_t kDaysPer100Years = 36524;
constexpr int64_t kDaysPer4Years = 1461;
constexpr uint64_t kUtcFlag = 0x4000000000000000ull;
constexpr uint64_t kLocalFlag = 0x8000000000000000ull;
constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
constexpr int64_t kTicksCeiling = 0x4000000000000000ll;

constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

const char* const kBadDateMessage = "Year, Month, and Day parameters describe an un-representable DateTime.";
const char* const kBadTimeMessage = "Hour, Minute, and Second parameters describe an un-representable DateTime.";
const char* const kBadAddMessage = "The added or subtracted value results in an un-representable DateTime.";
const char* const kBadTicksMessage = "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.";

// Whether a Gregorian year has 366 days (no range check).
bool LeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Ticks of midnight of a calendar date.
int64_t DateToTicks(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) throw ArgumentOutOfRangeError(kBadDateMessage);
    const int* days = LeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    if (day < 1 || day > days[month] - days[month - 1]) throw ArgumentOutOfRangeError(kBadDateMessage);
    const int64_t y = year - 1;
    const int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * kTicksPerDay;
}

// Ticks of a time of day.
int64_t TimeToTicks(int hour, int minute, int second) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        throw ArgumentOutOfRangeError(kBadTimeMessage);
    }
    return (int64_t(hour) * 3600 + minute * 60 + second) * kTicksPerSecond;
}

// Year, month (1-based) and day (1-based) of a tick count, and the 0-based day of the year.
struct CivilDate {
    int year, month, day, dayOfYear;
};

// The calendar date of a tick count (400-, 100- and 4-year cycles).
CivilDate TicksToDate(int64_t ticks) {
    int64_t n = ticks / kTicksPerDay;
    const int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int64_t y100 = n / kDaysPer100Years;
    if (y100 == 4) y100 = 3;                       // the last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    const int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int64_t y1 = n / 365;
    if (y1 == 4) y1 = 3;                           // the last day of a leap year
    n -= y1 * 365;
    CivilDate date{};
    date.year = int(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    date.dayOfYear = int(n);
    const int* days = LeapYear(date.year) ? kDaysToMonth366 : kDaysToMonth365;
    int month = int(n >> 5) + 1;                   // a month has at most 31 days
    while (n >= days[month]) ++month;
    date.month = month;
    date.day = int(n - days[month - 1] + 1);
    return date;
}

// Division rounding towards negative infinity.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The device's UTC offset in seconds at a Unix time, and whether summer time is in effect.
int64_t OffsetAtUnixSeconds(int64_t unixSeconds) {
    const time_t t = time_t(unixSeconds);
    struct tm parts {};
    if (localtime_r(&t, &parts) == nullptr) return 0;  // outside what the C library covers
    return parts.tm_gmtoff;
}

// The device's UTC offset in seconds at a UTC tick count.
int64_t OffsetAtUtcTicks(int64_t utcTicks) {
    return OffsetAtUnixSeconds(FloorDiv(utcTicks, kTicksPerSecond) - kUnixEpochSeconds);
}

// Whether the offset is in effect at the UTC instant that a wall time has under it.
bool OffsetFitsWallTime(int64_t wallSeconds, int64_t offset) {
    return OffsetAtUnixSeconds(wallSeconds - offset) == offset;
}

// The offsets a day before and a day after an instant: the two sides of any change near it.
struct OffsetPair {
    int64_t before, after;
};

// The offsets a day either side of a Unix time.
OffsetPair OffsetsAround(int64_t unixSeconds) {
    return {OffsetAtUnixSeconds(unixSeconds - 86400), OffsetAtUnixSeconds(unixSeconds + 86400)};
}

// The UTC offset in seconds of a local wall time (see the header for repeated and skipped hours).
int64_t OffsetOfWallTime(int64_t localTicks, bool firstOfRepeated) {
    const int64_t wall = FloorDiv(localTicks, kTicksPerSecond) - kUnixEpochSeconds;
    const OffsetPair around = OffsetsAround(wall);
    if (around.before == around.after) {
        return OffsetFitsWallTime(wall, around.before) ? around.before : OffsetAtUnixSeconds(wall - around.before);
    }
    const bool beforeFits = OffsetFitsWallTime(wall, around.before);
    const bool afterFits = OffsetFitsWallTime(wall, around.after);
    if (beforeFits && afterFits) {
        // Repeated wall time: the larger offset belongs to the earlier instant.
        const int64_t earlier = std::max(around.before, around.after);
        const int64_t later = std::min(around.before, around.after);
        return firstOfRepeated ? earlier : later;
    }
    if (beforeFits) return around.before;
    if (afterFits) return around.after;
    return around.before;                          // skipped wall time: the offset before the jump
}

// Whether the local wall time of a UTC instant also occurs at a later instant.
bool IsEarlierOfRepeated(int64_t utcTicks, int64_t offset) {
    const int64_t unixSeconds = FloorDiv(utcTicks, kTicksPerSecond) - kUnixEpochSeconds;
    const int64_t wall = unixSeconds + offset;
    const OffsetPair around = OffsetsAround(unixSeconds);
    for (const int64_t other : {around.before, around.after}) {
        if (other < offset && OffsetFitsWallTime(wall, other)) return true;
    }
    return false;
}

// Ticks limited to the calendar.
int64_t Clamp(int64_t ticks) { return ticks < DateTime::MinTicks ? DateTime::MinTicks : std::min(ticks, DateTime::MaxTicks); }

// Ticks of a fractional count of a unit, rounded to the nearest tick.
int64_t UnitsToTicks(double value, double ticksPerUnit) {
    const double ticks = std::round(value * ticksPerUnit);
    if (std::isnan(ticks) || ticks >= 9223372036854775808.0 || ticks < -9223372036854775808.0) {
        throw ArgumentOutOfRangeError(kBadAddMessage);
    }
    return int64_t(ticks);
}

}  // namespace

// --- construction ---

// A date-time of a tick count.
DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks(ticks), kind(kind) {
    if (ticks < MinTicks || ticks > MaxTicks) throw ArgumentOutOfRangeError(kBadTicksMessage);
}

// Midnight of a date.
DateTime::DateTime(int year, int month, int day, DateTimeKind kind) : ticks(DateToTicks(year, month, day)), kind(kind) {}

// A date and time to the second.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : ticks(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second)), kind(kind) {}

// A date and time to the millisecond.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, kind) {
    if (millisecond < 0 || millisecond > 999) throw ArgumentOutOfRangeError("Valid values are between 0 and 999, inclusive.");
    ticks += int64_t(millisecond) * TimeSpan::TicksPerMillisecond;
}

// The current time in UTC from the system clock.
DateTime DateTime::UtcNow() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const int64_t hundredNs = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(sinceEpoch).count();
    return DateTime(UnixEpochTicks + hundredNs, DateTimeKind::Utc);
}

// The current local time.
DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

// Local midnight of today.
DateTime DateTime::Today() { return Now().Date(); }

// The same ticks with another kind.
DateTime DateTime::SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks, kind, false, Unchecked{}); }

// Whether a year of the calendar has 366 days.
bool DateTime::IsLeapYear(int year) {
    if (year < 1 || year > 9999) throw ArgumentOutOfRangeError("Year must be between 1 and 9999.");
    return LeapYear(year);
}

// The number of days of a month.
int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) throw ArgumentOutOfRangeError("Month must be between one and twelve.");
    if (year < 1 || year > 9999) throw ArgumentOutOfRangeError("Year must be between 1 and 9999.");
    const int* days = LeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

// --- reading ---

// Calendar fields of the wall time.
int DateTime::Year() const { return TicksToDate(ticks).year; }
int DateTime::Month() const { return TicksToDate(ticks).month; }
int DateTime::Day() const { return TicksToDate(ticks).day; }
int DateTime::Hour() const { return int(ticks / TimeSpan::TicksPerHour % 24); }
int DateTime::Minute() const { return int(ticks / TimeSpan::TicksPerMinute % 60); }
int DateTime::Second() const { return int(ticks / kTicksPerSecond % 60); }
int DateTime::Millisecond() const { return int(ticks / TimeSpan::TicksPerMillisecond % 1000); }

// 0001-01-01 was a Monday.
DayOfWeek DateTime::DayOfWeek() const { return runtime::DayOfWeek((ticks / kTicksPerDay + 1) % 7); }

// 1 for 1 January.
int DateTime::DayOfYear() const { return TicksToDate(ticks).dayOfYear + 1; }

// Midnight of the same day.
DateTime DateTime::Date() const { return DateTime(ticks - ticks % kTicksPerDay, kind, false, Unchecked{}); }

// Time since midnight.
TimeSpan DateTime::TimeOfDay() const { return TimeSpan(ticks % kTicksPerDay); }

// --- arithmetic ---

// The date-time moved by a tick count, kind kept.
DateTime DateTime::AddChecked(int64_t deltaTicks) const {
    int64_t result = 0;
    if (__builtin_add_overflow(ticks, deltaTicks, &result) || result < MinTicks || result > MaxTicks) {
        throw ArgumentOutOfRangeError(kBadAddMessage);
    }
    return DateTime(result, kind, false, Unchecked{});
}

// Moves by a span or a count of a unit.
DateTime DateTime::Add(TimeSpan span) const { return AddChecked(span.Ticks()); }
DateTime DateTime::AddTicks(int64_t value) const { return AddChecked(value); }
DateTime DateTime::AddMilliseconds(double value) const { return AddChecked(UnitsToTicks(value, double(TimeSpan::TicksPerMillisecond))); }
DateTime DateTime::AddSeconds(double value) const { return AddChecked(UnitsToTicks(value, double(kTicksPerSecond))); }
DateTime DateTime::AddMinutes(double value) const { return AddChecked(UnitsToTicks(value, double(TimeSpan::TicksPerMinute))); }
DateTime DateTime::AddHours(double value) const { return AddChecked(UnitsToTicks(value, double(TimeSpan::TicksPerHour))); }
DateTime DateTime::AddDays(double value) const { return AddChecked(UnitsToTicks(value, double(kTicksPerDay))); }

// Calendar months later, the day clamped to the length of the target month.
DateTime DateTime::AddMonths(int months) const {
    if (months < -120000 || months > 120000) throw ArgumentOutOfRangeError("Months value must be between +/-120000.");
    const CivilDate date = TicksToDate(ticks);
    const int64_t index = int64_t(date.year) * 12 + (date.month - 1) + months;
    const int64_t year = FloorDiv(index, 12);
    const int month = int(index - year * 12) + 1;
    if (year < 1 || year > 9999) throw ArgumentOutOfRangeError(kBadAddMessage);
    const int day = std::min(date.day, DaysInMonth(int(year), month));
    return DateTime(DateToTicks(int(year), month, day) + ticks % kTicksPerDay, kind, false, Unchecked{});
}

// Calendar years later; 29 February becomes 28 February in a common year.
DateTime DateTime::AddYears(int years) const {
    if (years < -10000 || years > 10000) throw ArgumentOutOfRangeError("The added or subtracted value results in an un-representable DateTime.");
    return AddMonths(years * 12);
}

// The tick difference between two values.
TimeSpan DateTime::Subtract(DateTime other) const { return TimeSpan(ticks - other.ticks); }
// Moves back by a span.
DateTime DateTime::Subtract(TimeSpan span) const {
    if (span.Ticks() == INT64_MIN) throw ArgumentOutOfRangeError(kBadAddMessage);
    return AddChecked(-span.Ticks());
}

// --- time zones ---

// UTC ticks of this value read as a local wall time.
int64_t DateTime::LocalTicksToUtc() const {
    return ticks - OffsetOfWallTime(ticks, firstOfRepeated) * kTicksPerSecond;
}

// The same instant in UTC.
DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) return *this;
    return DateTime(Clamp(LocalTicksToUtc()), DateTimeKind::Utc, false, Unchecked{});
}

// The same instant as the device's local time.
DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) return *this;
    const int64_t offset = OffsetAtUtcTicks(ticks);
    const int64_t local = ticks + offset * kTicksPerSecond;
    if (local < MinTicks || local > MaxTicks) return DateTime(Clamp(local), DateTimeKind::Local, false, Unchecked{});
    return DateTime(local, DateTimeKind::Local, IsEarlierOfRepeated(ticks, offset), Unchecked{});
}

// The device's offset at this instant; a UTC value has none.
TimeSpan DateTime::LocalUtcOffset() const {
    if (kind == DateTimeKind::Utc) return TimeSpan::Zero;
    return TimeSpan(OffsetOfWallTime(ticks, firstOfRepeated) * kTicksPerSecond);
}

// --- packed form ---

// The 64-bit form: a local value is stored as its UTC instant with the local flag.
int64_t DateTime::ToBinary() const {
    switch (kind) {
        case DateTimeKind::Utc:
            return int64_t(uint64_t(ticks) | kUtcFlag);
        case DateTimeKind::Local: {
            int64_t stored = LocalTicksToUtc();
            if (stored < 0) stored += kTicksCeiling;   // west of UTC near MinValue
            return int64_t(uint64_t(stored) | kLocalFlag);
        }
        case DateTimeKind::Unspecified:
            break;
    }
    return ticks;
}

// Unpacks the 64-bit form; a local value is turned into the device's local time now.
DateTime DateTime::FromBinary(int64_t data) {
    const char* const message = "The binary data must result in a DateTime with ticks between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.";
    int64_t stored = int64_t(uint64_t(data) & kTicksMask);
    if ((uint64_t(data) & kLocalFlag) != 0) {
        if (stored > kTicksCeiling - kTicksPerDay) stored -= kTicksCeiling;  // see ToBinary
        const int64_t utc = Clamp(stored);
        const int64_t offset = OffsetAtUtcTicks(utc);
        const int64_t local = stored + offset * kTicksPerSecond;
        if (local < MinTicks || local > MaxTicks) throw ArgumentError(message);
        return DateTime(local, DateTimeKind::Local, IsEarlierOfRepeated(stored, offset), Unchecked{});
    }
    if (stored > MaxTicks) throw ArgumentError(message);
    const DateTimeKind kind = (uint64_t(data) & kUtcFlag) != 0 ? DateTimeKind::Utc : DateTimeKind::Unspecified;
    return DateTime(stored, kind, false, Unchecked{});
}

// --- text ---

// Text in a culture's pattern ("G" by default).
std::string DateTime::ToString() const { return FormatDateTime(*this, "G", Culture::Current()); }
std::string DateTime::ToString(std::string_view format) const { return FormatDateTime(*this, format, Culture::Current()); }
std::string DateTime::ToString(std::string_view format, const Culture& culture) const {
    return FormatDateTime(*this, format, culture);
}

}  // namespace runtime
