// Standard and custom date-time patterns.
#include "runtime/DateFormat.h"

#include "runtime/Errors.h"
#include "ScopedTimeZone.h"

#include <gtest/gtest.h>

using runtime::Culture;
using runtime::DateTime;
using runtime::DateTimeKind;

namespace {

// Single-digit month, minute and second expose missing zero padding, and 14 hours tells the
// 12-hour clock from the 24-hour one.
const DateTime kSample(2024, 1, 31, 14, 5, 6, 789);

std::string Invariant(const DateTime& value, const char* format) {
    return runtime::FormatDateTime(value, format, Culture::Invariant());
}

}  // namespace

TEST(DateFormat, StandardFormatsInTheInvariantCulture) {
    EXPECT_EQ(Invariant(kSample, "G"), "01/31/2024 14:05:06");
    // An empty format means the same as "G".
    EXPECT_EQ(Invariant(kSample, ""), "01/31/2024 14:05:06");
    EXPECT_EQ(Invariant(kSample, "g"), "01/31/2024 14:05");
    EXPECT_EQ(Invariant(kSample, "d"), "01/31/2024");
    EXPECT_EQ(Invariant(kSample, "D"), "Wednesday, 31 January 2024");
    EXPECT_EQ(Invariant(kSample, "T"), "14:05:06");
    EXPECT_EQ(Invariant(kSample, "s"), "2024-01-31T14:05:06");
    // "u" appends its Z as fixed text and converts nothing, even for a value not marked as UTC.
    EXPECT_EQ(Invariant(kSample, "u"), "2024-01-31 14:05:06Z");
    EXPECT_EQ(Invariant(kSample, "M"), "January 31");
    // The round-trip form has seven fraction digits, so 789 milliseconds become 7890000. A suffix
    // appears only when the kind is known, as the next case shows.
    EXPECT_EQ(Invariant(kSample, "o"), "2024-01-31T14:05:06.7890000");
    EXPECT_EQ(Invariant(DateTime::SpecifyKind(kSample, DateTimeKind::Utc), "o"), "2024-01-31T14:05:06.7890000Z");
    EXPECT_EQ(Invariant(DateTime::SpecifyKind(kSample, DateTimeKind::Utc), "r"), "Wed, 31 Jan 2024 14:05:06 GMT");
}

TEST(DateFormat, CustomPatterns) {
    const DateTime utc = DateTime::SpecifyKind(kSample, DateTimeKind::Utc);
    EXPECT_EQ(Invariant(utc, "yyyy-MM-ddTHH:mm:ssZ"), "2024-01-31T14:05:06Z");
    EXPECT_EQ(Invariant(kSample, "HH:mm"), "14:05");
    EXPECT_EQ(Invariant(kSample, "dd"), "31");
    EXPECT_EQ(Invariant(kSample, "MM"), "01");
    EXPECT_EQ(Invariant(kSample, "yyyy"), "2024");
    EXPECT_EQ(Invariant(kSample, "fff"), "789");
    // A single character is read as a standard format, so "d" alone gives the short date. The
    // percent sign makes it a custom pattern for the day.
    EXPECT_EQ(Invariant(kSample, "%d"), "31");
    EXPECT_EQ(Invariant(kSample, "'day' d 'of' MMMM"), "day 31 of January");
    EXPECT_EQ(Invariant(kSample, "\"at\" h:mm tt"), "at 2:05 PM");
    EXPECT_EQ(Invariant(kSample, "ddd, yy M/d"), "Wed, 24 1/31");
    EXPECT_EQ(Invariant(DateTime(2024, 1, 31, 0, 0, 0), "hh tt"), "12 AM");
    // Capital F drops trailing zeros, and with no milliseconds at all the point before it goes
    // too. In the next case 7890 shortens to 789.
    EXPECT_EQ(Invariant(DateTime(2024, 1, 31, 1, 2, 3), "HH:mm:ss.FFF"), "01:02:03");
    EXPECT_EQ(Invariant(kSample, "ss.FFFF"), "06.789");
    EXPECT_EQ(Invariant(DateTime(5, 1, 1), "yyyy"), "0005");
    // Seven fraction digits are the limit, so eight are refused.
    EXPECT_THROW(Invariant(kSample, "ffffffff"), runtime::FormatError);
    EXPECT_THROW(Invariant(kSample, "'open"), runtime::FormatError);
    EXPECT_THROW(Invariant(kSample, "Q"), runtime::FormatError);
}

TEST(DateFormat, SeparatorsAndNamesFollowTheCulture) {
    Culture culture;
    culture.dateSeparator = ".";
    culture.timeSeparator = "-";
    culture.shortDatePattern = "dd/MM/yyyy";
    culture.monthNames[0] = "Januar";
    // "G" joins the short date and the time. The slashes and colons in the patterns are
    // placeholders, replaced here by "." and "-".
    EXPECT_EQ(runtime::FormatDateTime(kSample, "G", culture), "31.01.2024 14-05-06");
    EXPECT_EQ(runtime::FormatDateTime(kSample, "MMMM", culture), "Januar");
    // The fixed forms ignore the culture.
    EXPECT_EQ(runtime::FormatDateTime(kSample, "s", culture), "2024-01-31T14:05:06");
    const runtime::ScopedCulture scoped(culture);
    EXPECT_EQ(kSample.ToString(), "31.01.2024 14-05-06");
}

TEST(DateFormat, OffsetsOfLocalTimes) {
    const ScopedTimeZone zone("Europe/Berlin");
    // A fixed zone makes the offsets independent of the machine: Berlin is two hours ahead of UTC
    // in July and one in January.
    const DateTime summer(2024, 7, 1, 8, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(Invariant(summer, "zzz"), "+02:00");
    EXPECT_EQ(Invariant(summer, "zz"), "+02");
    EXPECT_EQ(Invariant(summer, "%K"), "+02:00");
    EXPECT_EQ(Invariant(DateTime(2024, 1, 1, 8, 0, 0, DateTimeKind::Local), "%z"), "+1");
    // "r" converts a local time to UTC first, so 08:00 at +02:00 becomes 06:00.
    EXPECT_EQ(Invariant(summer, "r"), "Mon, 01 Jul 2024 06:00:00 GMT");
    // SpecifyKind relabels the value without shifting the clock. As UTC its offset is zero, and as
    // unspecified "K" writes nothing.
    EXPECT_EQ(Invariant(DateTime::SpecifyKind(summer, DateTimeKind::Utc), "zzz"), "+00:00");
    EXPECT_EQ(Invariant(DateTime::SpecifyKind(summer, DateTimeKind::Unspecified), "%K"), "");
}
