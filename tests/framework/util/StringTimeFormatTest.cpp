// String and time formatting: short number forms, removal, snake case, replacing, parsing with
// defaults in the current culture, predicate searches and the time-span formats.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/util/StringExtension.h"
#include "framework/util/TimeSpanExtension.h"
#include "runtime/Culture.h"
#include "runtime/TimeSpan.h"

namespace {

using runtime::TimeSpan;
using SE = StringExtension;

TEST(StringExtensionTest, ShortNumberFormTable) {
    struct Case { const char* input; const char* expected; };
    // Each run of digits is shortened separately, from four digits with k and from seven with M.
    // Digits are cut, not rounded: 1299999 gives 1.2M. One decimal is kept while the whole part
    // has one or two digits, unless it is 0, so 1050 becomes 1k and 123456 becomes 123k. Commas
    // and dots end a run, which leaves 1,234,567 alone and makes 1234.5678 two numbers. M is the
    // largest unit, hence 1234M.
    for (const Case& c : {Case{"1234", "1.2k"}, Case{"1034", "1k"}, Case{"12345", "12.3k"}, Case{"123456", "123k"},
                          Case{"1234567", "1.2M"}, Case{"1299999", "1.2M"}, Case{"123456789", "123M"},
                          Case{"1234567890", "1234M"}, Case{"999", "999"}, Case{"Score: 15000", "Score: 15k"},
                          Case{"a1500b20000", "a1.5kb20k"}, Case{"1000000", "1M"}, Case{"1050", "1k"},
                          Case{"-2500", "-2.5k"}, Case{"1234.5678", "1.2k.5.6k"}, Case{"1,234,567", "1,234,567"},
                          Case{"", ""}, Case{"no digits", "no digits"}, Case{"12 3456 x", "12 3.4k x"},
                          Case{"10000", "10k"}, Case{"9990000", "9.9M"}}) {
        EXPECT_EQ(SE::GetShortNumberForm(c.input), c.expected) << c.input;
    }
}

TEST(StringExtensionTest, RemovingCharactersKeepsNullApart) {
    EXPECT_EQ(SE::RemoveChars("a-b-c", '-'), "abc");
    EXPECT_EQ(SE::RemoveChars(std::nullopt, '-'), std::nullopt);
    EXPECT_EQ(SE::RemoveChars("", '-'), "");
    // Removes only the line feed; the carriage return stays.
    EXPECT_EQ(SE::RemoveCharsNewline("one\ntwo\r\n"), "onetwo\r");
    // Only spaces count as white space here, so the tab survives.
    EXPECT_EQ(SE::RemoveCharsWhiteSpace("a b\tc  d"), "ab\tcd");
    // Characters below the space go, except the line feed; 0x7f and the two bytes of the accented
    // letter stay. The literal is split before the e because a hex escape would otherwise take it
    // in as another digit.
    EXPECT_EQ(SE::RemoveCharsControl(std::string("a\tb\rc\nd\x01\x1f" "e\x7f" "\xc3\xa9", 13)), "abc\nde\x7f\xc3\xa9");
    EXPECT_EQ(SE::RemoveCharsControl(std::nullopt), std::nullopt);
    EXPECT_EQ(SE::RemoveCharsNewline(std::nullopt), std::nullopt);
}

TEST(StringExtensionTest, PascalToSnakeCaseTable) {
    struct Case { const char* input; const char* expected; };
    // Every capital after the first character gets an underscore in front, so IOStream splits into
    // single letters. Digits start no new word, and an underscore already there is kept, which
    // doubles it in already__snake.
    for (const Case& c : {Case{"PascalCase", "pascal_case"}, Case{"IOStream", "i_o_stream"}, Case{"lower", "lower"},
                          Case{"A", "a"}, Case{"", ""}, Case{"camelCase", "camel_case"}, Case{"Level2Done", "level2_done"},
                          Case{"Already_Snake", "already__snake"}}) {
        EXPECT_EQ(SE::PascalToSnakeCase(c.input), c.expected) << c.input;
    }
}

TEST(StringExtensionTest, ReplaceLastOccurrenceTable) {
    struct Case { const char* source; const char* find; const char* replace; const char* expected; };
    // Matches may overlap: in aaa the last aa starts at index 1, so the leading a stays and the
    // result is ab. An empty search text changes nothing.
    for (const Case& c : {Case{"a-b-c", "-", "+", "a-b+c"}, Case{"a-b-c", "x", "+", "a-b-c"}, Case{"abab", "ab", "", "ab"},
                          Case{"aaa", "aa", "b", "ab"}, Case{"end.", ".", "!!", "end!!"}, Case{"abc", "", "x", "abc"}}) {
        EXPECT_EQ(SE::ReplaceLastOccurrence(c.source, c.find, c.replace), c.expected) << c.source << " " << c.find;
    }
}

TEST(StringExtensionTest, ParsingWithDefaultsTable) {
    EXPECT_FLOAT_EQ(SE::ParseFloat("1.5", -1), 1.5f);
    EXPECT_FLOAT_EQ(SE::ParseFloat(" -2e2 ", -1), -200.0f);
    // Group separators are accepted and ignored; outer spaces and exponents pass as well.
    EXPECT_FLOAT_EQ(SE::ParseFloat("1,000.5", -1), 1000.5f);
    EXPECT_FLOAT_EQ(SE::ParseFloat("abc", -1), -1.0f);
    EXPECT_FLOAT_EQ(SE::ParseFloat(std::nullopt, 7), 7.0f);
    EXPECT_EQ(SE::ParseInt("42", 0), 42);
    EXPECT_EQ(SE::ParseInt(" -42 ", 0), -42);
    // A fraction is a failure, not something to cut down to 4, and a number too large for an int
    // also gives the default.
    EXPECT_EQ(SE::ParseInt("4.2", 9), 9);
    EXPECT_EQ(SE::ParseInt("99999999999", 9), 9);
    EXPECT_EQ(SE::ParseInt(std::nullopt, 3), 3);
    EXPECT_EQ(SE::ParseUShort("65535", 1), 65535);
    // One above the 16-bit maximum must not wrap to 0, nor -1 to 65535; both fall back to the
    // default.
    EXPECT_EQ(SE::ParseUShort("65536", 1), 1);
    EXPECT_EQ(SE::ParseUShort("-1", 1), 1);
    EXPECT_EQ(SE::ParseUShort("", 2), 2);
}

TEST(StringExtensionTest, ParsingFollowsTheCurrentCulture) {
    runtime::Culture comma = runtime::Culture::Invariant();
    comma.name = "comma";
    comma.decimalSeparator = ",";
    comma.groupSeparator = ".";
    // Has to be a named local: a temporary would be destroyed before the parsing below runs.
    runtime::ScopedCulture scoped(comma);
    EXPECT_FLOAT_EQ(SE::ParseFloat("1,5", -1), 1.5f);
    // The separators have swapped roles: the dot groups thousands and the comma starts the
    // fraction.
    EXPECT_FLOAT_EQ(SE::ParseFloat("1.000,25", -1), 1000.25f);
}

TEST(StringExtensionTest, NullEmptyAndPredicateSearches) {
    EXPECT_TRUE(SE::IsNullOrEmpty(std::nullopt));
    EXPECT_TRUE(SE::IsNullOrEmpty(""));
    EXPECT_FALSE(SE::IsNullOrEmpty(" "));
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // The digits of ab1c2 sit at indices 2 and 4, so the two directions give different answers; -1
    // means no match.
    EXPECT_EQ(SE::IndexOf("ab1c2", isDigit), 2);
    EXPECT_EQ(SE::LastIndexOf("ab1c2", isDigit), 4);
    EXPECT_EQ(SE::IndexOf("abc", isDigit), -1);
    EXPECT_EQ(SE::LastIndexOf("", isDigit), -1);
    EXPECT_EQ(SE::UNDERSCORE_SYMBOL, 95);
    EXPECT_EQ(SE::ASCII_NL, 10);
    EXPECT_EQ(SE::ASCII_WS, 32);
}

TEST(TimeSpanExtensionTest, ClockFormsTable) {
    struct Case { TimeSpan span; const char* hhmmss; const char* hhmm; const char* mmss; };
    // Negative spans show as zero. Hours are those within the day, so 25 hours read 01, and MMSS
    // leaves the hours out: 1:02:03 becomes 02:03. Fractions of a second are cut off.
    for (const Case& c : {Case{TimeSpan::Zero, "00:00:00", "00:00", "00:00"},
                          Case{TimeSpan(0, 0, -1), "00:00:00", "00:00", "00:00"},
                          Case{TimeSpan(1, 2, 3), "01:02:03", "01:02", "02:03"},
                          Case{TimeSpan(25, 0, 0), "01:00:00", "01:00", "00:00"},
                          Case{TimeSpan(0, 0, 0, 0, 1), "00:00:00", "00:00", "00:00"},   // 1 ms is positive
                          Case{TimeSpan(0, 59, 59), "00:59:59", "00:59", "59:59"}}) {
        EXPECT_EQ(TimeSpanExtension::ToHHMMSS(c.span), c.hhmmss) << c.span.Ticks();
        EXPECT_EQ(TimeSpanExtension::ToHHMM(c.span), c.hhmm) << c.span.Ticks();
        EXPECT_EQ(TimeSpanExtension::ToMMSS(c.span), c.mmss) << c.span.Ticks();
    }
}

TEST(TimeSpanExtensionTest, TimerAndShortTimeTable) {
    struct Case { TimeSpan span; const char* timer; const char* shortTime; };
    // The timer folds hours into minutes but ignores days: 1 day 2:03:04 gives 2 * 60 + 3 = 123
    // minutes. The short form folds days into hours instead, 24 + 2 = 26. Each part of a negative
    // span has its own sign, so -65 seconds is -1 minute and -5 seconds, written -01:-05.
    for (const Case& c : {Case{TimeSpan(1, 5, 7), "65:07", "1:05:07"}, Case{TimeSpan(1, 0, 1, 0), "01:00", "24:01:00"},
                          Case{TimeSpan(1, 2, 3, 4), "123:04", "26:03:04"}, Case{TimeSpan::Zero, "00:00", "0:00:00"},
                          Case{TimeSpan(0, 0, -65), "-01:-05", "0:-01:-05"}, Case{TimeSpan(0, -2, 0, 0), "-120:00", "-2:00:00"}}) {
        EXPECT_EQ(TimeSpanExtension::ToTimerString(c.span), c.timer) << c.span.Ticks();
        EXPECT_EQ(TimeSpanExtension::ToShortTimeString(c.span), c.shortTime) << c.span.Ticks();
    }
}

TEST(TimeSpanExtensionTest, NegativePartsUseTheCulturesSign) {
    runtime::Culture tilde = runtime::Culture::Invariant();
    tilde.name = "tilde";
    tilde.negativeSign = "~";
    runtime::ScopedCulture scoped(tilde);
    // The sign is taken from the culture for each part separately, so it appears twice.
    EXPECT_EQ(TimeSpanExtension::ToTimerString(TimeSpan(0, 0, -65)), "~01:~05");
    EXPECT_EQ(TimeSpanExtension::ToHHMMSS(TimeSpan(1, 2, 3)), "01:02:03");
}

}  // namespace
