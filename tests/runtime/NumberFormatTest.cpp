// Standard and custom number formats of integers, floats and doubles.
#include "runtime/NumberFormat.h"

#include "runtime/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using runtime::Culture;
using runtime::ToString;

namespace {

struct DoubleCase {
    double value;
    const char* format;
    const char* expected;
};

// Kept apart from DoubleCase so the value stays a float. Widened to double, 0.1f would print as
// 0.10000000149011612 in "R".
struct FloatCase {
    float value;
    const char* format;
    const char* expected;
};

const Culture& Invariant() { return Culture::Invariant(); }

Culture German() {
    Culture culture;
    culture.name = "de-DE";
    culture.decimalSeparator = ",";
    culture.groupSeparator = ".";
    return culture;
}

}  // namespace

// "R" gives the digits needed to read the same double back, while the empty format stops at 15
// significant digits, so 1.0 / 3 shows 16 threes in one and 15 in the other. Both switch to an
// exponent for 1e15; in "R", 1e14 and 0.0001 are still plain but 1e-5 is not.
TEST(NumberFormat, DoublesInStandardFormats) {
    // Ties round away from zero. The double nearest 1.005 lies slightly below it, yet F2 gives
    // 1.01, so rounding works on the short decimal digits and not on the exact binary value. A
    // negative that rounds to zero loses its sign in "F2", whereas "R" keeps the sign of -0.0. G4
    // turns 123456.789 into an exponent form because six integer digits exceed the precision of 4.
    const DoubleCase cases[] = {
        {0.1, "G17", "0.10000000000000001"},
        {1.0, "G17", "1"},
        {1e20, "G17", "1E+20"},
        {0.1, "R", "0.1"},
        {1.0, "R", "1"},
        {1e-5, "R", "1E-05"},
        {1e20, "R", "1E+20"},
        {0.75, "R", "0.75"},
        {1.5e-5, "R", "1.5E-05"},
        {1e15, "R", "1E+15"},
        {1e14, "R", "100000000000000"},
        {0.0001, "R", "0.0001"},
        {-60.0, "R", "-60"},
        {123456789012345680.0, "R", "1.2345678901234568E+17"},
        {1.0 / 3, "R", "0.3333333333333333"},
        {-0.0, "R", "-0"},
        {1.0 / 3, "", "0.333333333333333"},
        {0.1, "", "0.1"},
        {1e15, "", "1E+15"},
        {123456.789, "G", "123456.789"},
        {123456.789, "G4", "1.235E+05"},
        {0.000123, "g2", "0.00012"},
        {1.5, "F", "1.50"},
        {12.3456789, "f10", "12.3456789000"},
        {2.5, "F0", "3"},
        {-2.5, "F0", "-3"},
        {1.005, "F2", "1.01"},
        {-0.001, "F2", "0.00"},
        {1234567.891, "N", "1,234,567.89"},
        {1234567.891, "N0", "1,234,568"},
        {-1234.5, "N1", "-1,234.5"},
        {999.999, "N2", "1,000.00"},
        {0.5, "P", "50.00 %"},
        {0.1234, "P1", "12.3 %"},
        {12345.6789, "E", "1.234568E+004"},
        {12345.6789, "e2", "1.23e+004"},
        {0.0, "E2", "0.00E+000"},
    };
    for (const DoubleCase& c : cases) {
        EXPECT_EQ(ToString(c.value, c.format, Invariant()), c.expected) << c.value << " as " << c.format;
    }
}

TEST(NumberFormat, FloatsKeepTheirOwnPrecision) {
    // The empty format keeps 7 digits: 1234567.9f rounds to 1234568, and 12345678 needs an
    // exponent. In "R" the size alone does not decide: 1e7f gets an exponent, but the larger
    // 16777216 stays plain as all eight of its digits are needed.
    const FloatCase cases[] = {
        {0.1f, "R", "0.1"},
        {1e-5f, "R", "1E-05"},
        {16777216.0f, "R", "16777216"},
        {1e7f, "R", "1E+07"},
        {3.4028235e38f, "R", "3.4028235E+38"},
        {1.1f, "", "1.1"},
        {0.1f, "", "0.1"},
        {1.0f / 3, "", "0.3333333"},
        {1234567.9f, "", "1234568"},
        {12345678.0f, "", "1.234568E+07"},
        {0.1f, "G9", "0.100000001"},
        {0.1f, "F3", "0.100"},
        {2.5f, "0", "3"},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(ToString(c.value, c.format, Invariant()), c.expected) << c.value << " as " << c.format;
    }
}

TEST(NumberFormat, IntegersInStandardFormats) {
    EXPECT_EQ(ToString(5, "D2", Invariant()), "05");
    EXPECT_EQ(ToString(-5, "D2", Invariant()), "-05");
    EXPECT_EQ(ToString(123, "D2", Invariant()), "123");
    EXPECT_EQ(ToString(255, "X2", Invariant()), "FF");
    EXPECT_EQ(ToString(255, "x", Invariant()), "ff");
    EXPECT_EQ(ToString(255, "X4", Invariant()), "00FF");
    // Negative numbers print in hexadecimal as two's complement at the width of their own type: 2,
    // 4, 8 and 16 digits for the four sizes checked here.
    EXPECT_EQ(ToString(int8_t(-1), "X2", Invariant()), "FF");
    EXPECT_EQ(ToString(int16_t(-1), "X", Invariant()), "FFFF");
    EXPECT_EQ(ToString(-1, "X", Invariant()), "FFFFFFFF");
    EXPECT_EQ(ToString(int64_t(-1), "X", Invariant()), "FFFFFFFFFFFFFFFF");
    // This value has no positive counterpart in int64_t, so the digits cannot be obtained by
    // simply negating it.
    EXPECT_EQ(ToString(std::numeric_limits<int64_t>::min(), "", Invariant()), "-9223372036854775808");
    EXPECT_EQ(ToString(std::numeric_limits<uint64_t>::max(), "", Invariant()), "18446744073709551615");
    EXPECT_EQ(ToString(1234567, "N0", Invariant()), "1,234,567");
    EXPECT_EQ(ToString(5, "F2", Invariant()), "5.00");
    // Three significant digits cannot hold five integer digits, so 12345 is rounded to 1.23 and
    // given an exponent.
    EXPECT_EQ(ToString(12345, "G3", Invariant()), "1.23E+04");
    EXPECT_EQ(ToString(1, "P0", Invariant()), "100 %");
    EXPECT_EQ(ToString(true), "True");
}

TEST(NumberFormat, CustomPatterns) {
    // A trailing comma divides by 1000, so 1234567 becomes 1234.567 and then "1,235"; a percent
    // sign multiplies by 100. Sections are positive;negative;zero, and the negative one brings its
    // own sign, so -1.5 gives "(1.50)". 0.001 rounds to 0.0 in the first section and therefore
    // switches to the zero section. "E+00" would show a plus sign, "e0" shows just a minus.
    const DoubleCase cases[] = {
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.4, "0", "0"},
        {-0.4, "0", "0"},
        {50.0, "0.0", "50.0"},
        {1.5, "0.##", "1.5"},
        {1.0, "0.##", "1"},
        {1.234, "0.##", "1.23"},
        {1.235, "0.##", "1.24"},
        {0.5, "#.##", ".5"},
        {1234567.0, "#,##0", "1,234,567"},
        {12.0, "#,##0", "12"},
        {0.0, "#,##0", "0"},
        {1234567.0, "#,##0,", "1,235"},
        {5.0, "000", "005"},
        {123456.0, "0", "123456"},
        {0.256, "0%", "26%"},
        {-1.5, "0.00;(0.00);zero", "(1.50)"},
        {0.0, "0.00;(0.00);zero", "zero"},
        {0.001, "0.0;-0.0;zero", "zero"},
        {1234.5, "0.0E+00", "1.2E+03"},
        {0.00012, "0.0e0", "1.2e-4"},
        {5.0, "0 'kg'", "5 kg"},
        {5.0, "\\#0", "#5"},
    };
    for (const DoubleCase& c : cases) {
        EXPECT_EQ(ToString(c.value, c.format, Invariant()), c.expected) << c.value << " as " << c.format;
    }
    EXPECT_EQ(ToString(1234567, "#,##0", Invariant()), "1,234,567");
    // The minus sign comes in front of the pattern and does not use up one of its zeros.
    EXPECT_EQ(ToString(-7, "00", Invariant()), "-07");
}

TEST(NumberFormat, NonFiniteValuesUseTheCultureSymbols) {
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ToString(std::nan(""), "", Invariant()), "NaN");
    EXPECT_EQ(ToString(infinity, "R", Invariant()), "Infinity");
    // The pattern is ignored for a value without digits; the symbol is printed instead.
    EXPECT_EQ(ToString(-infinity, "0.0", Invariant()), "-Infinity");
    EXPECT_EQ(ToString(-std::numeric_limits<float>::infinity(), "", Invariant()), "-Infinity");
}

TEST(NumberFormat, SeparatorsFollowTheCulture) {
    const Culture german = German();
    EXPECT_EQ(ToString(0.1, "G17", german), "0,10000000000000001");
    EXPECT_EQ(ToString(1234.5, "N", german), "1.234,50");
    EXPECT_EQ(ToString(50.0, "0.0", german), "50,0");
    EXPECT_EQ(ToString(1234567.0, "#,##0", german), "1.234.567");
    // A single mantissa digit needs no separator, so this text is the same as in the invariant
    // culture.
    EXPECT_EQ(ToString(1e-5, "R", german), "1E-05");
}

TEST(NumberFormat, InvalidStandardFormatsFail) {
    // D and X are for integers, so a double with them fails rather than being truncated.
    EXPECT_THROW(ToString(1.5, "D2", Invariant()), runtime::FormatError);
    EXPECT_THROW(ToString(1.5, "X", Invariant()), runtime::FormatError);
    EXPECT_THROW(ToString(1.5, "Q", Invariant()), runtime::FormatError);
    // One letter followed by digits is read as a standard format, so an unknown letter fails
    // instead of being printed as literal text of a custom pattern.
    EXPECT_THROW(ToString(5, "K5", Invariant()), runtime::FormatError);
}
