// Composite formatting: placeholders, alignment, escapes, errors and every argument kind.
#include "runtime/Format.h"

#include "runtime/Errors.h"
#include "runtime/Value.h"

#include <gtest/gtest.h>

#include <optional>

using runtime::Culture;
using runtime::Format;

namespace {

// Swaps the roles of comma and point, so text built with the wrong culture is visible at once. The
// other members keep their defaults.
Culture German() {
    Culture culture;
    culture.name = "de-DE";
    culture.decimalSeparator = ",";
    culture.groupSeparator = ".";
    return culture;
}

// Stands for user types: its ToString member is enough for Format to accept it as an argument.
struct Labelled {
    std::string ToString() const { return "labelled"; }
};

}  // namespace

TEST(Format, PlaceholdersAlignmentAndEscapes) {
    // 2.25 is exact in binary, so this is a true tie. It rounds away from zero to 2.3; rounding to
    // even would give 2.2.
    EXPECT_EQ(Format("{0} and {1:0.0}", 1, 2.25), "1 and 2.3");
    EXPECT_EQ(Format("{1}{0}{1}", "a", "b"), "bab");
    // A positive width pads on the left, a negative one on the right. The width is a minimum, so
    // 12345 in a width of 2 is not cut.
    EXPECT_EQ(Format("[{0,5}]", 42), "[   42]");
    EXPECT_EQ(Format("[{0,-5}]", 42), "[42   ]");
    EXPECT_EQ(Format("[{0,2}]", 12345), "[12345]");
    // The number format runs first and the padding second: 3.14159 becomes "3.1", then gets three
    // spaces.
    EXPECT_EQ(Format("[{0,6:F1}]", 3.14159), "[   3.1]");
    EXPECT_EQ(Format("[{0,3}]", "é"), "[  é]");      // width counts characters, not bytes
    // Read from the left: "{{" gives a brace, "{0}" gives 7, "}}" gives the closing brace.
    EXPECT_EQ(Format("{{{0}}}", 7), "{7}");
    EXPECT_EQ(Format("{{0}}"), "{0}");
    EXPECT_EQ(Format("no items"), "no items");
}

TEST(Format, MalformedItemsFail) {
    // One argument is passed with each text, so index 0 exists and the failure comes from the
    // syntax: unclosed or stray braces, and an index or width that is missing or not a number.
    const char* const bad[] = {"{", "}", "{0", "{a}", "{0,}", "{0:x", "{-1}", "a } b", "{0,a}", "{ 0}"};
    for (const char* text : bad) EXPECT_THROW(Format(text, 1), runtime::FormatError) << text;
    // Well-formed, but the index points past the last argument. That is an error too, not empty
    // text.
    EXPECT_THROW(Format("{1}", 1), runtime::FormatError);
    EXPECT_THROW(Format("{0}"), runtime::FormatError);
}

TEST(Format, TextsOfTheGameAndFramework) {
    EXPECT_EQ(Format("LEVEL {0}", 3), "LEVEL 3");
    EXPECT_EQ(Format("{0:0}%", 0.5 * 100), "50%");
    EXPECT_EQ(Format("{0:0}%", 0.996 * 100), "100%");
    EXPECT_EQ(Format("{0:0}%", 2.5), "3%");
    EXPECT_EQ(Format("{0:0}%", -2.5), "-3%");
    // X2 pads to two digits, so 0 gives "00" and 64 gives "40"; without the padding the colour
    // text would lose its fixed length.
    EXPECT_EQ(Format("#{0:X2}{1:X2}{2:X2}{3:X2}", uint8_t(255), uint8_t(0), uint8_t(128), uint8_t(64)), "#FF008040");
    EXPECT_EQ(Format("{0:D2}:{1:D2}:{2:D2}", 1, 2, 3), "01:02:03");
    // D2 counts digits without the sign, so -5 becomes "-05".
    EXPECT_EQ(Format("{0:D2}:{1:D2}", -5, 7), "-05:07");
    EXPECT_EQ(Format("{0}:{1:D2}:{2:D2}", 26, 3, 4), "26:03:04");
    EXPECT_EQ(Format("{0:f10} milliseconds for {1}", 1.5, 12), "1.5000000000 milliseconds for 12");
    EXPECT_EQ(Format("com.zucore.{0}.{1}", "ZuActivity", "ZuActivity"), "com.zucore.ZuActivity.ZuActivity");
    const std::string empty;
    EXPECT_EQ(Format("[ZuNativeUserProfile] id = {0}, name = {1}", empty, empty), "[ZuNativeUserProfile] id = , name = ");
}

TEST(Format, EveryArgumentKind) {
    using runtime::DateTime;
    // int8_t and uint8_t are character types in C++, yet they must print as numbers, while a plain
    // char prints as a character.
    EXPECT_EQ(Format("{0} {1} {2} {3}", int8_t(-5), uint8_t(200), int16_t(-300), uint16_t(60000)), "-5 200 -300 60000");
    EXPECT_EQ(Format("{0} {1}", 4000000000u, std::numeric_limits<int64_t>::min()), "4000000000 -9223372036854775808");
    EXPECT_EQ(Format("{0}", std::numeric_limits<uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(Format("{0} {1}", 0.1f, 0.1), "0.1 0.1");
    // Default text keeps 7 significant digits for float and 15 for double, so a float must not be
    // widened to double on the way.
    EXPECT_EQ(Format("{0} {1}", 1.0f / 3, 1.0 / 3), "0.3333333 0.333333333333333");
    EXPECT_EQ(Format("{0} {1}", true, false), "True False");
    EXPECT_EQ(Format("{0}{1}{2}", std::string("s"), "c", 'x'), "scx");
    // A null C string formats as empty text instead of being dereferenced.
    EXPECT_EQ(Format("{0}", static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(Format("{0:yyyy-MM-dd}", DateTime(2024, 1, 31)), "2024-01-31");
    EXPECT_EQ(Format("{0}", DateTime(2024, 1, 31, 12, 34, 56)), "01/31/2024 12:34:56");
    EXPECT_EQ(Format("{0}", runtime::TimeSpan(1, 2, 3)), "01:02:03");
    const runtime::Guid guid = runtime::Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(Format("{0}|{0:N}", guid), "00112233-4455-6677-8899-aabbccddeeff|00112233445566778899aabbccddeeff");
    EXPECT_EQ(Format("{0}", runtime::Version(1, 2, 3)), "1.2.3");
    EXPECT_EQ(Format("{0}", Labelled{}), "labelled");
    // An optional without a value also gives empty text; otherwise the contained value is
    // formatted.
    EXPECT_EQ(Format("[{0}][{1}]", std::optional<int>(), std::optional<int>(4)), "[][4]");
    EXPECT_EQ(Format("[{0}]", nullptr), "[]");
}

TEST(Format, BoxedValuesUseTheirExactType) {
    using runtime::Value;
    // The box remembers the integer's width: -1 as int8_t is FF, as int32_t FFFFFFFF. Widening on
    // boxing would break the first.
    EXPECT_EQ(Format("{0:X}", Value(int8_t(-1))), "FF");
    EXPECT_EQ(Format("{0:X}", Value(int32_t(-1))), "FFFFFFFF");
    EXPECT_EQ(Format("{0}", Value(1.0f / 3)), "0.3333333");
    EXPECT_EQ(Format("{0:R}", Value(0.1)), "0.1");
    EXPECT_EQ(Format("{0}|{1}|{2}", Value(), Value(true), Value("text")), "|True|text");
    // A single UTF-16 unit comes out as UTF-8, here as two bytes.
    EXPECT_EQ(Format("{0}", Value(char16_t(0xE9))), "é");
    EXPECT_EQ(Format("{0:yyyy}", Value(runtime::DateTime(2024, 5, 6))), "2024");
    const std::vector<Value> args{Value(3), Value(2.5)};
    EXPECT_EQ(runtime::FormatValues("{0}/{1:0}", args), "3/3");
}

TEST(Format, FollowsTheCurrentCultureUnlessOneIsGiven) {
    // Replaces the current culture for the rest of the test; passing a culture explicitly
    // overrides it for that call.
    const runtime::ScopedCulture scoped(German());
    EXPECT_EQ(Format("{0:0.0}", 50.0), "50,0");
    EXPECT_EQ(Format("{0}", 1.5), "1,5");
    EXPECT_EQ(Format(Culture::Invariant(), "{0:0.0}", 50.0), "50.0");
    // The boxed value's default text follows the current culture too.
    EXPECT_EQ(runtime::Value(1.5).ToString(), "1,5");
}
