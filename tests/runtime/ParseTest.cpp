// Parsing integers, floats, booleans and date-times.
#include "runtime/Parse.h"

#include "runtime/Errors.h"
#include "runtime/NumberFormat.h"
#include "ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using runtime::Culture;
using runtime::DateTime;
using runtime::DateTimeKind;
using runtime::NumberStyles;

namespace {

// Pins down how text becomes integers, floats, booleans and date-times, and which error a bad text
// raises. Malformed text gives FormatError and a well-formed number that does not fit gives
// OverflowError, while TryParse returns false for either and leaves its target alone. Number calls
// without a culture follow the current one, which one test replaces for its scope. Date tests that
// depend on local time hold a ScopedTimeZone for Berlin, which is one hour ahead of UTC in January
// and two in July.
const Culture& Invariant() { return Culture::Invariant(); }

// The two separators swap their invariant roles, so "1.234,5" reads as 1234.5, and the date
// pattern puts the day first. Fields not set here keep the defaults of a new Culture.
Culture German() {
    Culture culture;
    culture.name = "de-DE";
    culture.decimalSeparator = ",";
    culture.groupSeparator = ".";
    culture.shortDatePattern = "dd.MM.yyyy";
    culture.dateSeparator = ".";
    return culture;
}

}  // namespace

TEST(Parse, IntegersWithSignAndWhiteSpace) {
    EXPECT_EQ(runtime::ParseInt32("42"), 42);
    EXPECT_EQ(runtime::ParseInt32("  -42\t"), -42);
    EXPECT_EQ(runtime::ParseInt32("+7"), 7);
    // The minimum's magnitude is one more than the maximum, so reading the digits as a positive
    // int32 and then negating would overflow.
    EXPECT_EQ(runtime::ParseInt32("-2147483648"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(runtime::ParseInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(runtime::ParseUInt64("18446744073709551615"), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(runtime::ParseUInt8("255"), 255);
    EXPECT_EQ(runtime::ParseInt8("-128"), -128);
    // Leading zeros do not count against the range, even with more digits than the type's maximum
    // has.
    EXPECT_EQ(runtime::ParseUInt16("0065535"), 65535);
    // A minus sign is accepted for an unsigned type as long as the value is zero; "-1" is an
    // overflow, not a format error.
    EXPECT_EQ(runtime::ParseUInt32("-0"), 0u);
    // Group separators need AllowThousands; without it, "1,000" is malformed.
    EXPECT_EQ(runtime::ParseInt32("1,234", NumberStyles::Integer | NumberStyles::AllowThousands, Invariant()), 1234);
    // A fraction made only of zeros still yields an integer.
    EXPECT_EQ(runtime::ParseInt32("5.00", NumberStyles::Number, Invariant()), 5);
}

TEST(Parse, IntegerErrorsTellFormatFromOverflow) {
    // None of these is a range problem: they fail on missing digits, foreign characters, inner
    // spaces, or a point, exponent or separator that the default integer style does not allow.
    const char* const malformed[] = {"", " ", "abc", "1.5", "1e3", "12a", "- 1", "1 2", "0x10", "1,000"};
    for (const char* text : malformed) EXPECT_THROW(runtime::ParseInt32(text), runtime::FormatError) << text;
    EXPECT_THROW(runtime::ParseInt32("2147483648"), runtime::OverflowError);
    EXPECT_THROW(runtime::ParseInt32("-2147483649"), runtime::OverflowError);
    EXPECT_THROW(runtime::ParseUInt8("256"), runtime::OverflowError);
    EXPECT_THROW(runtime::ParseUInt32("-1"), runtime::OverflowError);
    EXPECT_THROW(runtime::ParseInt64("99999999999999999999999"), runtime::OverflowError);
    // The style permits the point, so the text is well formed; the nonzero fraction is what cannot
    // be held, and that counts as overflow.
    EXPECT_THROW(runtime::ParseInt32("1.5", NumberStyles::Number, Invariant()), runtime::OverflowError);
    try {
        runtime::ParseInt16("40000");
        // Reached only if nothing was thrown; without it the test would pass with the message
        // unchecked.
        FAIL();
    } catch (const runtime::OverflowError& error) {
        EXPECT_EQ(error.Message(), "Value was either too large or too small for an Int16.");
    }
}

TEST(Parse, TryParseReportsFailureAndKeepsTheResult) {
    int32_t value = 9;
    EXPECT_FALSE(runtime::TryParse("x", value));
    // One malformed and one overflowing text run before the check, so both kinds of failure must
    // leave 9 in place.
    EXPECT_FALSE(runtime::TryParse("99999999999", value));
    EXPECT_EQ(value, 9);
    EXPECT_TRUE(runtime::TryParse(" 12 ", value));
    EXPECT_EQ(value, 12);
    uint16_t small = 1;
    EXPECT_FALSE(runtime::TryParse("65536", small));
    EXPECT_EQ(small, 1);
    double number = 3;
    EXPECT_FALSE(runtime::TryParse("abc", number));
    EXPECT_FALSE(runtime::TryParse("", number));
    EXPECT_EQ(number, 3);
}

TEST(Parse, DoublesInTheGeneralForm) {
    // The nearest double to this 17-digit text is the same one the literal 0.1 denotes.
    EXPECT_EQ(runtime::ParseDouble("0.10000000000000001"), 0.1);
    EXPECT_EQ(runtime::ParseDouble("  -1.5e3 "), -1500.0);
    EXPECT_EQ(runtime::ParseDouble("1E-05"), 1e-5);
    // The default float styles accept group separators, unlike the default integer style.
    EXPECT_EQ(runtime::ParseDouble("1,234.5"), 1234.5);
    EXPECT_EQ(runtime::ParseDouble(".5"), 0.5);
    EXPECT_EQ(runtime::ParseDouble("5."), 5.0);
    EXPECT_EQ(runtime::ParseDouble("+2"), 2.0);
    // Too small a magnitude quietly becomes zero, whereas too large a one, such as 1e400, throws.
    EXPECT_EQ(runtime::ParseDouble("1e-400"), 0.0);
    EXPECT_EQ(runtime::ParseDouble("1.7976931348623157E+308"), std::numeric_limits<double>::max());
    // Negative zero compares equal to zero, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(runtime::ParseDouble("-0")));
    EXPECT_EQ(runtime::ParseFloat("0.1"), 0.1f);
    EXPECT_EQ(runtime::ParseFloat("3.4028235E+38"), std::numeric_limits<float>::max());
    EXPECT_THROW(runtime::ParseDouble("1e400"), runtime::OverflowError);
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, so the range check must use
    // the target type.
    EXPECT_THROW(runtime::ParseFloat("1e39"), runtime::OverflowError);
    // "0x1p3" is a hexadecimal float that strtod would accept; here it must be refused.
    const char* const malformed[] = {"", "e5", "1e", "1.2.3", "--1", "1 e5", "0x1p3", ".", "1e5.5"};
    for (const char* text : malformed) EXPECT_THROW(runtime::ParseDouble(text), runtime::FormatError) << text;
}

TEST(Parse, NamedFloatValues) {
    EXPECT_TRUE(std::isnan(runtime::ParseDouble("NaN")));
    EXPECT_EQ(runtime::ParseDouble("Infinity"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(runtime::ParseDouble(" -infinity "), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(runtime::ParseFloat("+INFINITY"), std::numeric_limits<float>::infinity());
    // Names match regardless of case but must be complete, so the short form that strtod takes is
    // an error.
    EXPECT_THROW(runtime::ParseDouble("Inf"), runtime::FormatError);
}

TEST(Parse, RoundTripTextsReadBackExactly) {
    // The last two values are the smallest positive and the largest finite double, where rounding
    // mistakes show first.
    const double doubles[] = {0.1, 1.0 / 3, 1e-300, 123456789.123, -2.5e-7, 4.9e-324, 1.7976931348623157e308};
    for (const double value : doubles) {
        EXPECT_EQ(runtime::ParseDouble(runtime::ToString(value, "R", Invariant()), runtime::kFloatStyles, Invariant()), value);
        // Seventeen significant digits are enough to identify any double, so exact equality is a
        // fair demand.
        EXPECT_EQ(runtime::ParseDouble(runtime::ToString(value, "G17", Invariant()), runtime::kFloatStyles, Invariant()), value);
    }
    // 16777217 needs 25 bits, one more than a float holds, so the literal is already rounded to
    // 16777216 before it is printed.
    const float floats[] = {0.1f, 1.0f / 3, 1e-38f, 16777217.0f, 3.4028235e38f};
    for (const float value : floats) {
        EXPECT_EQ(runtime::ParseFloat(runtime::ToString(value, "R", Invariant()), runtime::kFloatStyles, Invariant()), value);
    }
}

TEST(Parse, NumbersFollowTheCurrentCulture) {
    const runtime::ScopedCulture scoped(German());
    EXPECT_EQ(runtime::ParseDouble("1.234,5"), 1234.5);
    EXPECT_EQ(runtime::ParseDouble("0,10000000000000001"), 0.1);
    // An explicit culture wins over the current one, under which the point would be a group
    // separator.
    EXPECT_EQ(runtime::ParseDouble("1.5", runtime::kFloatStyles, Invariant()), 1.5);
    EXPECT_EQ(runtime::ParseDouble(runtime::ToString(0.1, "G17")), 0.1);
}

TEST(Parse, Booleans) {
    EXPECT_TRUE(runtime::ParseBool("True"));
    EXPECT_TRUE(runtime::ParseBool(" true "));
    EXPECT_FALSE(runtime::ParseBool("FALSE"));
    EXPECT_THROW(runtime::ParseBool("1"), runtime::FormatError);
    EXPECT_THROW(runtime::ParseBool("yes"), runtime::FormatError);
    bool value = true;
    EXPECT_FALSE(runtime::TryParse("", value));
    EXPECT_TRUE(value);
}

TEST(Parse, DateTimesInIsoAndCultureForms) {
    const ScopedTimeZone zone("Europe/Berlin");
    const DateTime plain = runtime::ParseDateTime("2024-01-31 12:34:56");
    EXPECT_EQ(plain, DateTime(2024, 1, 31, 12, 34, 56));
    EXPECT_EQ(plain.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(runtime::ParseDateTime("2024-01-31"), DateTime(2024, 1, 31));
    // The fraction is a part of a second, so ".5" means 500 milliseconds, not 5.
    EXPECT_EQ(runtime::ParseDateTime("2024-01-31T12:34:56.5"), DateTime(2024, 1, 31, 12, 34, 56, 500));
    EXPECT_EQ(runtime::ParseDateTime("01/31/2024 12:34:56"), DateTime(2024, 1, 31, 12, 34, 56));
    // The invariant form is month first, takes a one-digit month and maps 1 PM to hour 13.
    EXPECT_EQ(runtime::ParseDateTime("1/31/2024 1:05 PM"), DateTime(2024, 1, 31, 13, 5, 0));
    EXPECT_EQ(runtime::ParseDateTime("31.01.2024 12:00", German()), DateTime(2024, 1, 31, 12, 0, 0));
    // Several of these have the right shape but impossible values: month 13, February 30, hour 25,
    // and 31 in the month-first position.
    const char* const malformed[] = {"", "2024-13-01", "2024-02-30", "31/01/2024", "2024-01-31 25:00", "tomorrow", "2024-01-31 12:00 x"};
    for (const char* text : malformed) EXPECT_THROW(runtime::ParseDateTime(text), runtime::FormatError) << text;
}

TEST(Parse, DateTimeWithAZoneIsAnInstant) {
    const ScopedTimeZone zone("Europe/Berlin");
    // The JSON date form: a text ending in Z comes back as the local time of that instant.
    const DateTime local = runtime::ParseDateTime("2024-01-31T12:34:56Z");
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // Berlin is at UTC+1 in January, so 12:34 UTC is 13:34 local.
    EXPECT_EQ(local, DateTime(2024, 1, 31, 13, 34, 56));
    EXPECT_EQ(local.ToUniversalTime(), DateTime(2024, 1, 31, 12, 34, 56));
    const DateTime offset = runtime::ParseDateTime("2024-07-01T12:00:00+05:30");
    // Subtracting the text's own offset gives the instant: 12:00 minus 5:30 is 6:30 UTC. Going
    // through Berlin summer time, 8:30 local, must not change it.
    EXPECT_EQ(offset.ToUniversalTime(), DateTime(2024, 7, 1, 6, 30, 0));
    const DateTime utc = runtime::ParseDateTime("2024-01-31T12:34:56Z", Invariant(), runtime::DateTimeStyles::AdjustToUniversal);
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(utc, DateTime(2024, 1, 31, 12, 34, 56));
    // AssumeUniversal only says how to read a text without a zone; the result is still converted
    // to local time, so 12:00 becomes 13:00.
    const DateTime assumed = runtime::ParseDateTime("2024-01-31 12:00", Invariant(), runtime::DateTimeStyles::AssumeUniversal);
    EXPECT_EQ(assumed.Kind(), DateTimeKind::Local);
    EXPECT_EQ(assumed, DateTime(2024, 1, 31, 13, 0, 0));
}

TEST(Parse, ExactPatternsAndTheRoundTripForm) {
    const ScopedTimeZone zone("Europe/Berlin");
    // The Z in the pattern merely matches the letter: the clock time stays 12:34:56 instead of
    // moving to 13:34:56.
    EXPECT_EQ(runtime::ParseExactDateTime("2024-01-31T12:34:56Z", "yyyy-MM-ddTHH:mm:ssZ", Invariant()),
              DateTime(2024, 1, 31, 12, 34, 56));
    EXPECT_EQ(runtime::ParseExactDateTime("31 Jan 2024", "dd MMM yyyy", Invariant()), DateTime(2024, 1, 31));
    // "MM" demands two digits, so a lone 1 does not match.
    EXPECT_THROW(runtime::ParseExactDateTime("2024-1-31", "yyyy-MM-dd", Invariant()), runtime::FormatError);

    const DateTime utc(2024, 1, 31, 12, 34, 56, DateTimeKind::Utc);
    // 1234567 ticks of 100 nanoseconds are 0.1234567 seconds, so all seven fractional digits must
    // survive the trip.
    const DateTime utcBack = runtime::ParseRoundTrip(utc.AddTicks(1234567).ToString("o"));
    EXPECT_EQ(utcBack, utc.AddTicks(1234567));
    EXPECT_EQ(utcBack.Kind(), DateTimeKind::Utc);
    const DateTime local = DateTime(2024, 7, 1, 8, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(local.ToString("o"), "2024-07-01T08:00:00.0000000+02:00");
    const DateTime localBack = runtime::ParseRoundTrip(local.ToString("o"));
    EXPECT_EQ(localBack, local);
    EXPECT_EQ(localBack.Kind(), DateTimeKind::Local);
    // The suffix decides the kind: Z gives Utc, an offset gives Local, and no suffix gives
    // Unspecified.
    const DateTime unspecified = runtime::ParseRoundTrip("2024-07-01T08:00:00.0000000");
    EXPECT_EQ(unspecified.Kind(), DateTimeKind::Unspecified);
    // The round-trip form requires the fractional digits; a text that stops at the seconds is
    // rejected.
    EXPECT_THROW(runtime::ParseRoundTrip("2024-07-01T08:00:00"), runtime::FormatError);
}
