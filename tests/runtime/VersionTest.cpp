// Version parsing, comparison and text.
#include "runtime/Version.h"

#include "runtime/Errors.h"

#include <gtest/gtest.h>

using runtime::Version;

// Checks the life of a Version from text to parts, to comparison and back to text. A part that was
// not given is stored as -1, and this one rule explains the shorter text, the refusal to print it
// and the order of versions of different length.
TEST(Version, ParsesTwoToFourParts) {
    const Version two = Version::Parse("1.2");
    EXPECT_EQ(two.Major(), 1);
    EXPECT_EQ(two.Minor(), 2);
    EXPECT_EQ(two.Build(), -1);
    EXPECT_EQ(two.Revision(), -1);
    EXPECT_EQ(two.ToString(), "1.2");
    EXPECT_EQ(Version::Parse("1.2.3").ToString(), "1.2.3");
    EXPECT_EQ(Version::Parse("10.20.30.40").ToString(), "10.20.30.40");
    EXPECT_EQ(Version::Parse("1.02").ToString(), "1.2");
    EXPECT_EQ(Version::Parse("1.2.3.4").ToString(2), "1.2");
    EXPECT_THROW(two.ToString(3), runtime::ArgumentError);
}

TEST(Version, ParseErrorsByKind) {
    EXPECT_THROW(Version::Parse("1"), runtime::ArgumentError);
    EXPECT_THROW(Version::Parse("1.2.3.4.5"), runtime::ArgumentError);
    EXPECT_THROW(Version::Parse(""), runtime::ArgumentError);
    EXPECT_THROW(Version::Parse("1.x"), runtime::FormatError);
    EXPECT_THROW(Version::Parse("1..2"), runtime::FormatError);
    EXPECT_THROW(Version::Parse("1.2-beta"), runtime::FormatError);
    // "-2" reads as a number, so it fails on range and not on format.
    EXPECT_THROW(Version::Parse("1.-2"), runtime::ArgumentOutOfRangeError);
    EXPECT_THROW(Version::Parse("1.99999999999"), runtime::OverflowError);
    Version result(9, 9);
    EXPECT_FALSE(Version::TryParse("1", result));
    // A failed TryParse leaves the caller's value as it was.
    EXPECT_EQ(result, Version(9, 9));
    EXPECT_THROW(Version(1, -1), runtime::ArgumentOutOfRangeError);
}

TEST(Version, ComparesPartByPartWithAbsentPartsFirst) {
    // Parts compare as numbers: 2 is below 10, although "1.2" would sort after "1.10" as text.
    EXPECT_LT(Version::Parse("1.2"), Version::Parse("1.10"));
    EXPECT_LT(Version::Parse("1.9.9"), Version::Parse("2.0"));
    // The absent build part is -1, which is below 0, so "1.0" and "1.0.0" are not equal.
    EXPECT_LT(Version::Parse("1.0"), Version::Parse("1.0.0"));
    EXPECT_LT(Version::Parse("1.0.0"), Version::Parse("1.0.0.0"));
    EXPECT_EQ(Version::Parse("1.2.3"), Version(1, 2, 3));
    EXPECT_GT(Version::Parse("1.2.3.1"), Version::Parse("1.2.3.0"));
}
