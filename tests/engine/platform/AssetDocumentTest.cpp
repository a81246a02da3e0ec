// The JSON reader of data assets: values, escapes, positions in errors, refusals.
#include "engine/platform/AssetDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Errors.h"

using engine::AssetDocument;
using engine::AssetValue;

// Feeds short JSON texts to the reader and checks both the value tree it builds and the errors it
// throws. Values keep their source text and starting position, which lets the tests compare
// numbers by spelling and places by line and column. Refusals are runtime::FormatError exceptions
// whose message begins with the document name, line and column. The last test covers the layer
// above, where a parsed document must have the shape of a settings file.
TEST(AssetDocument, ReadsEveryKindKeepingMemberOrderAndNumberText) {
    // The raw literal passes the backslashes through, so it is the reader and not the C++ compiler
    // that decodes the escapes.
    AssetValue root = AssetDocument::ParseJson(
        R"( {"z": [1, -2.5e3, 0, 9223372036854775807], "a": {"t": true, "f": false, "n": null}, "s": "x\"\\\/\b\f\n\r\t\u00e9\ud83c\udf84"} )",
        "test");
    ASSERT_EQ(root.GetKind(), AssetValue::Kind::Object);
    ASSERT_EQ(root.Members().size(), 3u);
    EXPECT_EQ(root.Members()[0].first, "z");  // document order, not sorted
    const auto& numbers = root.Find("z")->Items();
    EXPECT_TRUE(numbers[0].IsIntegral());
    EXPECT_FALSE(numbers[1].IsIntegral());
    EXPECT_EQ(numbers[1].Number(), -2500.0);
    // This is the largest signed 64-bit integer. A double cannot hold it exactly, so the text is
    // compared and not Number().
    EXPECT_EQ(numbers[3].Text(), "9223372036854775807");
    EXPECT_TRUE(root.Find("a")->Find("t")->Bool());
    EXPECT_TRUE(root.Find("a")->Find("n")->IsNull());
    EXPECT_EQ(root.Find("s")->Text(), "x\"\\/\b\f\n\r\t\xC3\xA9\xF0\x9F\x8E\x84");
}

TEST(AssetDocument, MalformedTextIsAFormatErrorWithLineAndColumn) {
    struct Case {
        const char* text;
        const char* where;
    };
    // Each place is only the beginning of the expected message; where it stops after the line, the
    // column is left open. In the first case the error is reported at the closing brace in column
    // 9, not at the comma before it. For the unterminated array it is one column past the last
    // character.
    const Case cases[] = {
        {"{\"a\": 1,}", "test:1:9"},             // trailing comma
        {"{\"a\": 1}\n x", "test:2:2"},          // text after the document
        {"{\n  \"a\": 01}", "test:2:9"},         // leading zero
        {"[1, 2", "test:1:6"},                   // unterminated array
        {"{\"a\": 1, \"a\": 2}", "test:1:"},     // duplicate member
        {"\"\\ud800\"", "test:1:"},              // lone surrogate
        {"\"tab\there\"", "test:1:"},            // raw control character
        {"{a: 1}", "test:1:2"},                  // unquoted name
        {"// note\n{}", "test:1:1"},             // comments are not JSON
        {"1e999", "test:1:"},                    // beyond double
        {"", "test:1:1"},
    };
    for (const Case& c : cases) {
        try {
            AssetDocument::ParseJson(c.text, "test");
            // Reached only if nothing was thrown. An exception of another type is not caught here
            // and fails the test by itself.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const runtime::FormatError& error) {
            // rfind with position 0 can match only at the start, which makes this a test for a
            // prefix.
            EXPECT_EQ(std::string(error.what()).rfind(c.where, 0), 0u) << c.text << " -> " << error.what();
        }
    }
}

TEST(AssetDocument, ValuesKnowWhereTheyStart) {
    const AssetValue root = AssetDocument::ParseJson("{\n  \"n\": -12.5e1,\n\t\"s\" :\"\\u00e9x\",\"a\": [ true ,null,\n{}]\n}", "t");
    struct Case {
        const AssetValue* value;
        int line, column;
    };
    const AssetValue& array = *root.Find("a");
    const Case cases[] = {
        {&root, 1, 1}, {root.Find("n"), 2, 8}, {root.Find("s"), 3, 7}, {&array, 3, 22},
        {&array.Items()[0], 3, 24}, {&array.Items()[1], 3, 30}, {&array.Items()[2], 4, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value->Line(), c.line) << c.value->KindName();
        EXPECT_EQ(c.value->Column(), c.column) << c.value->KindName();
    }
    EXPECT_EQ(root.Find("n")->Text(), "-12.5e1");
    EXPECT_EQ(root.Find("s")->Text(), "\xC3\xA9x");
}

TEST(AssetDocument, NumbersKeepTheirSourceText) {
    const AssetValue numbers =
        AssetDocument::ParseJson("[-0, 18446744073709551615, 18446744073709551616, -9223372036854775808, 1E+2,0.5]", "t");
    const std::vector<std::string> texts = {"-0", "18446744073709551615", "18446744073709551616",
                                            "-9223372036854775808", "1E+2", "0.5"};
    ASSERT_EQ(numbers.Items().size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(numbers.Items()[i].Text(), texts[i]);
    // -0.0 compares equal to 0.0, so only the sign bit shows that the minus survived.
    EXPECT_TRUE(std::signbit(numbers.Items()[0].Number()));
    // This number is one more than an unsigned 64-bit integer can hold, yet it counts as integral,
    // so the answer does not depend on range. 1E+2 equals 100 but is written with an exponent and
    // does not count.
    EXPECT_TRUE(numbers.Items()[2].IsIntegral());
    EXPECT_FALSE(numbers.Items()[4].IsIntegral());
    EXPECT_EQ(numbers.Items()[4].Number(), 100.0);
}

TEST(AssetDocument, ErrorsSayWhatIsWrongWithoutTheLibrarysTags) {
    // A duplicate is reported where its value starts, not its name: in the third case the second
    // "b" is at column 16 and its value at 21.
    const std::pair<const char*, const char*> cases[] = {
        {"[1 2]", "t:1:4: syntax error while parsing array"},
        {"\"bad \xff byte\"", "t:1:"},                     // not UTF-8
        {"{\"a\": {\"b\": 1, \"b\": 2}}", "t:1:21: duplicate member \"b\""},
        {"{\"x\": 1,\n \"y\": tru}", "t:2:"},
    };
    for (const auto& [text, start] : cases) {
        try {
            AssetDocument::ParseJson(text, "t");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const runtime::FormatError& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind(start, 0), 0u) << message;
            EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
            EXPECT_GT(message.size(), message.find(": ") + 2) << message;   // a reason follows the position
        }
    }
}

// 100 000 members, one per line, the last one a duplicate: every member is compared, and the
// refusal names the line of the second one.
TEST(AssetDocument, ALargeObjectIsReadWholeAndItsDuplicatesAreFound) {
    constexpr int kMembers = 100000;
    std::string text = "{\n";
    for (int i = 0; i < kMembers; ++i) text += "\"m" + std::to_string(i) + "\": " + std::to_string(i) + ",\n";
    // Dropping the last two characters removes the final comma and newline, which would otherwise
    // be a trailing comma and be refused.
    const AssetValue whole = AssetDocument::ParseJson(text.substr(0, text.size() - 2) + "\n}", "big");
    ASSERT_EQ(whole.Members().size(), static_cast<size_t>(kMembers));
    EXPECT_EQ(whole.Members().back().first, "m99999");
    EXPECT_EQ(whole.Members().back().second.Line(), kMembers + 1);
    EXPECT_EQ(whole.Members()[500].second.Text(), "500");
    try {
        AssetDocument::ParseJson(text + "\"m7\": 0}", "big");
        ADD_FAILURE() << "the duplicate was accepted";
    } catch (const runtime::FormatError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("big:" + std::to_string(kMembers + 2) + ":7: duplicate member \"m7\"", 0), 0u)
            << error.what();
    }
}

TEST(AssetDocument, DeepNestingIsRefusedInsteadOfOverflowingTheStack) {
    std::string deep(100000, '[');
    // A reader that recursed without a limit would use stack for each of the 100000 brackets. The
    // depth must end in an ordinary exception that the caller can catch.
    EXPECT_THROW(AssetDocument::ParseJson(deep, "deep"), runtime::FormatError);
}

TEST(AssetDocument, ASettingsDocumentNeedsATypeAndFieldsObject) {
    AssetDocument document = AssetDocument::Parse(R"({"type": "A.B", "fields": {"x": 1}})", "doc");
    EXPECT_EQ(document.TypeName(), "A.B");
    EXPECT_EQ(document.Fields().Members().size(), 1u);
    // "fields" may be left out and then reads as an empty object, but "type" is required, as a
    // refusal below shows.
    EXPECT_TRUE(AssetDocument::Parse(R"({"type": "A.B"})", "doc").Fields().Members().empty());
    EXPECT_THROW(AssetDocument::Parse(R"([1])", "doc"), runtime::FormatError);
    EXPECT_THROW(AssetDocument::Parse(R"({"fields": {}})", "doc"), runtime::FormatError);
    EXPECT_THROW(AssetDocument::Parse(R"({"type": "A", "fields": []})", "doc"), runtime::FormatError);
    // An unknown member is refused, so a misspelt "feilds" is not silently taken for a document
    // without fields.
    EXPECT_THROW(AssetDocument::Parse(R"({"type": "A", "feilds": {}})", "doc"), runtime::FormatError);
}
