// runtime/DateFormat.cpp - date-time and time span patterns
#include "runtime/DateFormat.h"

#include "runtime/Errors.h"

namespace runtime {

namespace {

// Turns date-times and time spans into text. A date format first goes through ExpandDatePattern,
// which swaps a single letter for a full pattern, and FormatCustomDate then walks that pattern one
// run of equal letters at a time. A time span is first split into absolute parts. Its fixed forms
// are assembled directly from those parts, and longer formats go to FormatCustomSpan. Both walkers
// share the helpers for runs, padding, fraction digits and quoted literals, and malformed patterns
// end in FormatError.
const char* const kRoundTripPattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";

// How many times `format[i]` repeats from position i.
size_t RepeatCount(std::string_view format, size_t i) {
    // Starts at 1 because the character at i counts itself, so i must be inside the format.
    size_t count = 1;
    while (i + count < format.size() && format[i + count] == format[i]) ++count;
    return count;
}

// A number written with at least `width` digits.
std::string Padded(int64_t value, size_t width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    // The width is a minimum and leaves out the sign: -5 at width 2 gives "-05", while 123 at
    // width 2 stays "123".
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

// The first `count` fraction digits of a tick remainder (0..9999999).
std::string FractionDigits(int64_t fractionTicks, size_t count) {
    // Padding to seven digits before cutting keeps the leading zeros, and the cut truncates
    // instead of rounding: 1299999 ticks at count 2 gives "12", and 50 ticks at count 3 gives
    // "000".
    return Padded(fractionTicks, 7).substr(0, count);
}

// Appends a quoted literal starting at the opening quote; returns the index of the closing one.
size_t AppendQuoted(std::string_view format, size_t i, std::string& out) {
    const char quote = format[i];
    size_t j = i + 1;
    for (; j < format.size() && format[j] != quote; ++j) {
        // A backslash is dropped and the character after it copied, so an escaped quote does not
        // end the literal.
        if (format[j] == '\\' && j + 1 < format.size()) ++j;
        out.push_back(format[j]);
    }
    if (j >= format.size()) throw FormatError("Cannot find a matching quote character for the character '" + std::string(1, quote) + "'.");
    // Returning the closing quote's own index lets the caller's loop increment step past it.
    return j;
}

// "+hh:mm" style offsets; `parts` is 1 (+h), 2 (+hh) or 3 (+hh:mm).
std::string OffsetText(TimeSpan offset, size_t parts, const Culture& culture) {
    const bool negative = offset.Ticks() < 0;
    // The magnitude is taken first so that neither the division nor the remainder carries a sign:
    // an offset of -3:30 is 210 minutes, written "-03:30" with three parts.
    const int64_t minutes = (negative ? -offset.Ticks() : offset.Ticks()) / TimeSpan::TicksPerMinute;
    std::string out = negative ? "-" : "+";
    out += Padded(minutes / 60, parts == 1 ? 1 : 2);
    if (parts >= 3) out += culture.timeSeparator + Padded(minutes % 60, 2);
    return out;
}

// Writes a custom date pattern.
std::string FormatCustomDate(const DateTime& value, std::string_view format, const Culture& culture) {
    std::string out;
    // Ticks within the current second, the input for the f and F runs.
    const int64_t fraction = value.Ticks() % TimeSpan::TicksPerSecond;
    for (size_t i = 0; i < format.size(); ++i) {
        const char ch = format[i];
        // Letter cases consume the whole run by adding count - 1, and the loop's own increment
        // supplies the last step.
        const size_t count = RepeatCount(format, i);
        switch (ch) {
            case 'd':
                // One or two letters give the number, three the short name and four or more the
                // full name. The day name tables must start with Sunday, since DayOfWeek yields 0
                // for it.
                if (count <= 2) out += Padded(value.Day(), count);
                else if (count == 3) out += culture.abbreviatedDayNames[size_t(value.DayOfWeek())];
                else out += culture.dayNames[size_t(value.DayOfWeek())];
                i += count - 1;
                break;
            case 'M':
                // Months count from 1 but the name tables from 0, hence the - 1 in the name
                // lookups.
                if (count <= 2) out += Padded(value.Month(), count);
                else if (count == 3) out += culture.abbreviatedMonthNames[size_t(value.Month() - 1)];
                else out += culture.monthNames[size_t(value.Month() - 1)];
                i += count - 1;
                break;
            case 'y':
                // Up to two letters keep only the last two digits of the year, so 2005 gives "5"
                // or "05". Longer runs pad the full year: "yyy" gives "2005" and "yyyyy" gives
                // "02005".
                out += count <= 2 ? Padded(value.Year() % 100, count) : Padded(value.Year(), count);
                i += count - 1;
                break;
            case 'h': {
                const int hour = value.Hour() % 12;
                // On the 12-hour clock both midnight and noon leave remainder 0 and show as 12,
                // while 13 shows as 1. Runs longer than two letters are written like two.
                out += Padded(hour == 0 ? 12 : hour, std::min<size_t>(count, 2));
                i += count - 1;
                break;
            }
            case 'H':
                out += Padded(value.Hour(), std::min<size_t>(count, 2));
                i += count - 1;
                break;
            case 'm':
                out += Padded(value.Minute(), std::min<size_t>(count, 2));
                i += count - 1;
                break;
            case 's':
                out += Padded(value.Second(), std::min<size_t>(count, 2));
                i += count - 1;
                break;
            case 'f':
            case 'F': {
                // A tick is a ten-millionth of a second, so there are no more than seven digits to
                // write.
                if (count > 7) throw FormatError("Input string was not in a correct format.");
                std::string digits = FractionDigits(fraction, count);
                // F trims trailing zeros where f keeps them: half a second is "500" under "fff"
                // but "5" under "FFF".
                if (ch == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // An all-zero "F" part also drops the separator written just before it.
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                i += count - 1;
                break;
            }
            case 't': {
                const std::string& designator = value.Hour() < 12 ? culture.amDesignator : culture.pmDesignator;
                out += count == 1 ? designator.substr(0, 1) : designator;
                i += count - 1;
                break;
            }
            case 'g':
                out += "A.D.";
                i += count - 1;
                break;
            case 'z': {
                const TimeSpan offset = value.LocalUtcOffset();
                // Unlike K, z writes a numeric offset for every kind: a UTC value gives "+00:00"
                // under "zzz", and an unspecified one gets the offset of its ticks read as local
                // time.
                out += OffsetText(offset, std::min<size_t>(count, 3), culture);
                i += count - 1;
                break;
            }
            case 'K':
                // An unspecified kind writes nothing here, so round-trip text for such a value
                // ends after the fraction.
                if (value.Kind() == DateTimeKind::Utc) out += "Z";
                else if (value.Kind() == DateTimeKind::Local) out += OffsetText(value.LocalUtcOffset(), 3, culture);
                break;
            case ':':
                out += culture.timeSeparator;
                break;
            case '/':
                out += culture.dateSeparator;
                break;
            case '\'':
            case '"':
                i = AppendQuoted(format, i, out);
                break;
            case '%':
                // "%" lets a single letter be used as a custom pattern: "%d" is two characters
                // long, so it is not taken for the standard short date and writes the day. Just
                // the next character is passed on, and since "%%" is refused the recursion goes
                // one level deep.
                if (i + 1 >= format.size() || format[i + 1] == '%') throw FormatError("Input string was not in a correct format.");
                out += FormatCustomDate(value, format.substr(i + 1, 1), culture);
                ++i;
                break;
            case '\\':
                if (i + 1 >= format.size()) throw FormatError("Input string was not in a correct format.");
                out.push_back(format[++i]);
                break;
            default:
                out.push_back(ch);
                break;
        }
    }
    return out;
}

// The time span's absolute parts for the fixed formats.
struct SpanParts {
    bool negative;
    // Ranges after Split: hours 0 to 23, minutes and seconds 0 to 59, fraction 0 to 9999999 ticks.
    // Days take whatever is left and have no such cap.
    int64_t days, hours, minutes, seconds, fraction;
};

// The absolute parts of a span.
SpanParts Split(const TimeSpan& value) {
    const bool negative = value.Ticks() < 0;
    // -(MinValue) does not fit; its magnitude still does as an unsigned number.
    const uint64_t ticks = negative ? 0 - uint64_t(value.Ticks()) : uint64_t(value.Ticks());
    // Each part is the total in its unit reduced by the next larger one. A span of -90061.5
    // seconds gives negative, 1 day, 1 hour, 1 minute, 1 second and a fraction of 5000000.
    return SpanParts{negative,
                     int64_t(ticks / uint64_t(TimeSpan::TicksPerDay)),
                     int64_t(ticks / uint64_t(TimeSpan::TicksPerHour) % 24),
                     int64_t(ticks / uint64_t(TimeSpan::TicksPerMinute) % 60),
                     int64_t(ticks / uint64_t(TimeSpan::TicksPerSecond) % 60),
                     int64_t(ticks % uint64_t(TimeSpan::TicksPerSecond))};
}

// Writes a custom time span pattern; the parts are absolute values.
std::string FormatCustomSpan(const SpanParts& parts, std::string_view format) {
    const char* const bad = "Input string was not in a correct format.";
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        const char ch = format[i];
        const size_t count = RepeatCount(format, i);
        switch (ch) {
            case 'd':
                if (count > 8) throw FormatError(bad);
                out += Padded(parts.days, count);
                i += count - 1;
                break;
            case 'h':
            case 'm':
            case 's':
                if (count > 2) throw FormatError(bad);
                out += Padded(ch == 'h' ? parts.hours : ch == 'm' ? parts.minutes : parts.seconds, count);
                i += count - 1;
                break;
            case 'f':
            case 'F': {
                if (count > 7) throw FormatError(bad);
                std::string digits = FractionDigits(parts.fraction, count);
                if (ch == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                }
                out += digits;
                i += count - 1;
                break;
            }
            case '\'':
            case '"':
                i = AppendQuoted(format, i, out);
                break;
            case '%':
                // Nothing is consumed beyond the sign itself; the next turn of the loop handles
                // the following run as usual. Its use is to make a lone letter such as "%h" long
                // enough to count as a custom pattern.
                if (i + 1 >= format.size()) throw FormatError(bad);
                break;
            case '\\':
                if (i + 1 >= format.size()) throw FormatError(bad);
                out.push_back(format[++i]);
                break;
            default:
                // Literals need quotes or a backslash, so "hh:mm" throws while "hh\:mm" is
                // accepted.
                throw FormatError(bad);
        }
    }
    return out;
}

}  // namespace

// The custom pattern of a one-letter standard format.
std::string ExpandDatePattern(std::string_view format, const Culture& culture) {
    if (format.empty()) format = "G";
    if (format.size() > 1) return std::string(format);
    switch (format[0]) {
        case 'd': return culture.shortDatePattern;
        case 'D': return culture.longDatePattern;
        case 't': return culture.shortTimePattern;
        case 'T': return culture.longTimePattern;
        case 'g': return culture.shortDatePattern + " " + culture.shortTimePattern;
        case 'G': return culture.shortDatePattern + " " + culture.longTimePattern;
        case 'f': return culture.longDatePattern + " " + culture.shortTimePattern;
        case 'F':
        case 'U': return culture.longDatePattern + " " + culture.longTimePattern;
        case 'm':
        case 'M': return culture.monthDayPattern;
        case 'y':
        case 'Y': return culture.yearMonthPattern;
        case 'o':
        case 'O': return kRoundTripPattern;
        // The quoted colons are copied as they are; a bare one would be replaced by the culture's
        // time separator.
        case 'r':
        case 'R': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        default: throw FormatError("Input string was not in a correct format.");
    }
}

// A date-time in a format; "r" and "U" show the UTC instant, the fixed forms use invariant names.
std::string FormatDateTime(const DateTime& value, std::string_view format, const Culture& culture) {
    const std::string pattern = ExpandDatePattern(format, culture);
    // Tests the caller's format, not the expanded pattern, because the letter decides on UTC
    // conversion and culture. An empty format skips this and is written as "G" in the given
    // culture.
    if (format.size() == 1) {
        switch (format[0]) {
            case 'r':
            case 'R':
                // Just a local value is converted; an unspecified one is printed with its ticks
                // unchanged. "U" differs, as ToUniversalTime reads an unspecified value as local
                // time.
                return FormatCustomDate(value.Kind() == DateTimeKind::Local ? value.ToUniversalTime() : value, pattern,
                                        Culture::Invariant());
            case 'U':
                return FormatCustomDate(value.ToUniversalTime(), pattern, culture);
            case 'o':
            case 'O':
            case 's':
            case 'u':
                return FormatCustomDate(value, pattern, Culture::Invariant());
            default:
                break;
        }
    }
    return FormatCustomDate(value, pattern, culture);
}

// A time span in a format.
std::string FormatTimeSpan(const TimeSpan& value, std::string_view format, const Culture& culture) {
    const SpanParts parts = Split(value);
    const std::string sign = parts.negative ? "-" : "";
    if (format.empty() || format == "c" || format == "t" || format == "T") {
        std::string out = sign;
        if (parts.days != 0) out += std::to_string(parts.days) + ".";
        out += Padded(parts.hours, 2) + ":" + Padded(parts.minutes, 2) + ":" + Padded(parts.seconds, 2);
        // A non-zero fraction keeps all seven digits, so half a second ends in ".5000000".
        if (parts.fraction != 0) out += "." + Padded(parts.fraction, 7);
        return out;
    }
    if (format == "g") {
        std::string out = sign;
        if (parts.days != 0) out += std::to_string(parts.days) + ":";
        out += std::to_string(parts.hours) + ":" + Padded(parts.minutes, 2) + ":" + Padded(parts.seconds, 2);
        if (parts.fraction != 0) {
            // The trimming needs no check for an empty string, since a non-zero fraction has at
            // least one non-zero digit.
            std::string digits = Padded(parts.fraction, 7);
            while (digits.back() == '0') digits.pop_back();
            out += culture.decimalSeparator + digits;
        }
        return out;
    }
    if (format == "G") {
        // Days and all seven fraction digits are written even when zero: with "." as decimal
        // separator, 1.5 seconds gives "0:00:00:01.5000000".
        return sign + std::to_string(parts.days) + ":" + Padded(parts.hours, 2) + ":" + Padded(parts.minutes, 2) + ":" +
               Padded(parts.seconds, 2) + culture.decimalSeparator + Padded(parts.fraction, 7);
    }
    if (format.size() == 1) throw FormatError("Input string was not in a correct format.");
    // The sign is not passed into the text of a custom pattern: minus 90 minutes under "h\:mm"
    // gives "1:30". A caller that needs the sign must add it.
    return FormatCustomSpan(parts, format);
}

}  // namespace runtime
