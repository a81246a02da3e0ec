// JSON lines: members in the order added, every kind of value, escaping that keeps a value in
// its field and on its line, and text that reads back as the same values.
#include "nativeplugin/JsonLine.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

using nativeplugin::JsonLine;

TEST(JsonLine, MembersKeepTheOrderTheyWereAddedIn) {
    JsonLine line;
    line.Add("z", "last first").Add("a", true).Add("m", int64_t{-42}).Add("none", std::optional<std::string>());
    line.Add("some", std::optional<std::string>("x")).AddObject("params", {{"b", "1"}, {"a", "2"}});
    line.Add("z", "again");   // in place, not a second member
    EXPECT_EQ(line.Text(),
              R"({"z":"again","a":true,"m":-42,"none":null,"some":"x","params":{"b":"1","a":"2"}})");
    EXPECT_EQ(JsonLine().Text(), "{}");
    EXPECT_EQ(JsonLine().AddObject("empty", {}).Text(), R"({"empty":{}})");
}

TEST(JsonLine, StringsCannotBreakOutOfTheirFieldOrLine) {
    struct Case {
        std::string value;
        std::string written;   // the JSON string as written, quotes included
    };
    const Case cases[] = {
        {"a\"b", R"("a\"b")"},
        {"back\\slash", R"("back\\slash")"},
        {"two\nlines\r", R"("two\nlines\r")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"\x01\x1f\t", R"("\u0001\u001f\t")"},
        {"caf\xc3\xa9 \xf0\x9f\x8e\x84", "\"caf\xc3\xa9 \xf0\x9f\x8e\x84\""},
        {"bad\xff", "\"bad\xEF\xBF\xBD\""},
        {"cut\xc3", "\"cut\xEF\xBF\xBD\""},
    };
    for (const Case& c : cases) {
        const std::string text = JsonLine().Add("k", c.value).Text();
        EXPECT_EQ(text, "{\"k\":" + c.written + "}") << c.written;
        EXPECT_EQ(text.find('\n'), std::string::npos);
        EXPECT_EQ(nlohmann::json::parse(text).size(), 1u);   // still one member
    }
    // Keys are escaped the same way.
    EXPECT_EQ(JsonLine().AddObject("p", {{"k\"\n\xff", "v"}}).Text(), "{\"p\":{\"k\\\"\\n\xEF\xBF\xBD\":\"v\"}}");
}

TEST(JsonLine, TheTextReadsBackAsTheSameValues) {
    JsonLine line;
    line.Add("time", int64_t{1735084800123}).Add("name", "snow \"day\"").Add("given", false);
    const nlohmann::json read = nlohmann::json::parse(line.Text());
    EXPECT_EQ(read["time"].get<int64_t>(), 1735084800123);
    EXPECT_EQ(read["name"].get<std::string>(), "snow \"day\"");
    EXPECT_FALSE(read["given"].get<bool>());
}
