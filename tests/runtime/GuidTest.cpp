// GUID text forms, byte order, parse errors and random generation.
#include "runtime/Guid.h"

#include "runtime/Errors.h"

#include <gtest/gtest.h>

#include <unordered_set>

using runtime::Guid;

TEST(Guid, TextFormsAndByteOrder) {
    const Guid guid(0x00112233, 0x4455, 0x6677, {0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff});
    EXPECT_EQ(guid.ToString(), "00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(guid.ToString("N"), "00112233445566778899aabbccddeeff");
    EXPECT_EQ(guid.ToString("B"), "{00112233-4455-6677-8899-aabbccddeeff}");
    EXPECT_EQ(guid.ToString("P"), "(00112233-4455-6677-8899-aabbccddeeff)");
    // The first three fields are stored with their low byte first, so 0x00112233 becomes 33 22 11
    // 00, while the last eight bytes keep their order. The text shows all fields high byte first,
    // so it cannot be copied byte by byte.
    const std::array<uint8_t, 16> expected{0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                           0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    EXPECT_EQ(guid.ToByteArray(), expected);
    // Building from the bytes must undo the same swaps that ToByteArray makes.
    EXPECT_EQ(Guid(expected), guid);
    EXPECT_EQ(Guid::Empty.ToString(), "00000000-0000-0000-0000-000000000000");
    // An unknown format letter is an error, not a fallback to the default form.
    EXPECT_THROW(guid.ToString("Z"), runtime::FormatError);
}

TEST(Guid, ParsesEveryFormInEitherCase) {
    const Guid expected = Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
    // Upper case, no hyphens, braces, parentheses, and surrounding blanks including a newline must
    // all give the same value.
    const char* const forms[] = {"00112233-4455-6677-8899-AABBCCDDEEFF", "00112233445566778899aabbccddeeff",
                                 "{00112233-4455-6677-8899-aabbccddeeff}", "(00112233-4455-6677-8899-aabbccddeeff)",
                                 "  00112233-4455-6677-8899-aabbccddeeff \n"};
    for (const char* text : forms) EXPECT_EQ(Guid::Parse(text), expected) << text;
}

TEST(Guid, MalformedTextsFail) {
    // Several of these have an accepted length, such as the misplaced hyphen and the plus sign
    // with 36 characters, so checking the length is not enough: separators, digits and matching
    // brackets have to be checked in place.
    const char* const bad[] = {"",
                               "00112233-4455-6677-8899-aabbccddeef",     // 35 characters
                               "00112233-4455-6677-8899-aabbccddeeff0",   // 37 characters
                               "0011223-34455-6677-8899-aabbccddeeff",    // hyphen misplaced
                               "00112233-4455-6677-8899-aabbccddeegg",    // not hexadecimal
                               "{00112233-4455-6677-8899-aabbccddeeff",   // unbalanced brace
                               "{00112233-4455-6677-8899-aabbccddeeff)",
                               "{00112233445566778899aabbccddeeff}",       // braces need hyphens
                               "00112233+4455-6677-8899-aabbccddeeff"};
    for (const char* text : bad) {
        // Parse and TryParse run on the same text and must agree: one throws, the other returns
        // false without throwing.
        EXPECT_THROW(Guid::Parse(text), runtime::FormatError) << text;
        Guid result = Guid::Empty;
        EXPECT_FALSE(Guid::TryParse(text, result)) << text;
    }
}

TEST(Guid, NewGuidsAreRandomVersionFour) {
    std::unordered_set<Guid> seen;
    for (int i = 0; i < 100; ++i) {
        const Guid guid = Guid::NewGuid();
        const std::string text = guid.ToString();
        // Index 14 follows 8 digits, a hyphen, 4 digits and a hyphen, so it is the first digit of
        // the third group, which holds the version.
        EXPECT_EQ(text[14], '4') << text;
        // Index 19 starts the fourth group. Its top two bits are fixed to 10 by the variant, which
        // leaves 8, 9, a or b.
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        EXPECT_EQ(Guid::Parse(text), guid);
        seen.insert(guid);
    }
    // A repeated value would not be inserted twice, so a full count means there were 100 distinct
    // ones.
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Guid, EqualGuidsHashEqually) {
    const Guid a = Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
    // The same value in another form and case: equality and hash have to depend on the value, not
    // on the text it was parsed from.
    const Guid b = Guid::Parse("00112233445566778899AABBCCDDEEFF");
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<Guid>{}(a), std::hash<Guid>{}(b));
    EXPECT_NE(a, Guid::Empty);
}
