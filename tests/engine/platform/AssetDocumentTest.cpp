// The JSON reader of data assets: values, escapes, positions in errors, refusals.
#include "engine/platform/AssetDocument.h"

#include <gtest/gtest.h>

#include "runtime/Errors.h"

using engine::AssetDocument;
using engine::AssetValue;

TEST(AssetDocument, ReadsEveryKindKeepingMemberOrderAndNumberText) {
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
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const runtime::FormatError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(c.where, 0), 0u) << c.text << " -> " << error.what();
        }
    }
}

TEST(AssetDocument, DeepNestingIsRefusedInsteadOfOverflowingTheStack) {
    std::string deep(100000, '[');
    EXPECT_THROW(AssetDocument::ParseJson(deep, "deep"), runtime::FormatError);
}

TEST(AssetDocument, ASettingsDocumentNeedsATypeAndFieldsObject) {
    AssetDocument document = AssetDocument::Parse(R"({"type": "A.B", "fields": {"x": 1}})", "doc");
    EXPECT_EQ(document.TypeName(), "A.B");
    EXPECT_EQ(document.Fields().Members().size(), 1u);
    EXPECT_TRUE(AssetDocument::Parse(R"({"type": "A.B"})", "doc").Fields().Members().empty());
    EXPECT_THROW(AssetDocument::Parse(R"([1])", "doc"), runtime::FormatError);
    EXPECT_THROW(AssetDocument::Parse(R"({"fields": {}})", "doc"), runtime::FormatError);
    EXPECT_THROW(AssetDocument::Parse(R"({"type": "A", "fields": []})", "doc"), runtime::FormatError);
    EXPECT_THROW(AssetDocument::Parse(R"({"type": "A", "feilds": {}})", "doc"), runtime::FormatError);
}
