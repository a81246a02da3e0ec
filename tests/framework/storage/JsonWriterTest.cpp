// The JSON writer: exact texts for every kind of value, the escaping of each UTF-16 code unit,
// "R" numbers (checked against the runtime's own formatting), fields of registered classes,
// converters' tagged forms, the enum-name switch and the refusal of self-containing values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "JsonFixtures.h"
#include "engine/math/AnimationCurve.h"
#include "framework/storage/Json.h"
#include "framework/storage/JSONSerializer.h"
#include "framework/storage/JsonConvert.h"
#include "runtime/NumberFormat.h"
#include "runtime/ScopedTimeZone.h"

namespace {

using JsonFixtures::Mood;
using JsonFixtures::Record;
using MiniJSON::Json;
using MiniJSON::JSONSerializer;
using runtime::Value;

// The label names the row in a failure message, where the value itself would be hard to recognise.
struct WriteCase {
    const char* label;
    Value value;
    std::string expected;
};

// A dictionary from string to object with the entries in order.
Value Table(std::vector<std::pair<std::string, Value>> entries) {
    // Created through its registered type, so the entries can be set through ValueDictionary as
    // boxed keys and values. The expected texts rely on the entries coming out in the order they
    // went in.
    Value table = runtime::TypeOf<runtime::OrderedDictionary<std::string, Value>>()->CreateInstance();
    for (auto& [key, value] : entries) table.As<runtime::ValueDictionary>().Items().Set(Value(key), value);
    return table;
}

TEST(JsonWriterTest, WritesEachKindOfValueCompactly) {
    // The float and double rows sit on both sides of the change of layout. Small numbers turn
    // scientific between 0.0001 and 1E-05; large ones at 1E+07 for float, with 1234567 still in
    // digits, and at 1E+15 for double, with 123456789012345 still in digits. NaN and the
    // infinities come out as bare words, which strict JSON does not know.
    const std::vector<WriteCase> cases = {
        {"null", Value(), "null"},
        {"true", Value(true), "true"},
        {"false", Value(false), "false"},
        {"list of ints", runtime::Box(std::vector<int>{1, 2, 3}), "[1,2,3]"},
        {"empty array", runtime::Box(runtime::Array<int>{}), "[]"},
        {"dictionary", Table({{"a", Value("x")}}), "{\"a\":\"x\"}"},
        {"nested", Table({{"a", runtime::Box(std::vector<std::string>{"b"})}, {"c", Table({})}}), "{\"a\":[\"b\"],\"c\":{}}"},
        {"integer keys are bare", runtime::Box(runtime::OrderedDictionary<int, std::string>{}), "{}"},
        {"char", Value(u'a'), "\"a\""},
        {"char outside ASCII", Value(u'\u00e9'), "\"\\u00e9\""},
        {"int8", Value(int8_t{-8}), "-8"},
        {"uint8", Value(uint8_t{255}), "255"},
        {"int16", Value(int16_t{-300}), "-300"},
        {"int64 min", Value(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {"uint64 max", Value(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {"float 1", Value(1.0f), "1"},
        {"float 0.1", Value(0.1f), "0.1"},
        {"float 1e-5", Value(1e-5f), "1E-05"},
        {"float 1e-4", Value(1e-4f), "0.0001"},
        {"float 1e7", Value(1e7f), "1E+07"},
        {"float 1234567", Value(1234567.0f), "1234567"},
        {"float negative zero", Value(-0.0f), "-0"},
        {"float NaN", Value(std::numeric_limits<float>::quiet_NaN()), "NaN"},
        {"float infinity", Value(std::numeric_limits<float>::infinity()), "Infinity"},
        {"double -infinity", Value(-std::numeric_limits<double>::infinity()), "-Infinity"},
        {"double 0.1", Value(0.1), "0.1"},
        {"double 1e15", Value(1e15), "1E+15"},
        {"double 123456789012345", Value(123456789012345.0), "123456789012345"},
        {"double 2.5e-300", Value(2.5e-300), "2.5E-300"},
        {"enum as number", runtime::Box(Mood::Angry), "1"},
        {"guid", Value(runtime::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e")),
         "\"0f8fad5b-d9cb-469f-a165-70867728950e\""},
        {"vector", runtime::Box(engine::Vector2(1.5f, 0.0f)), "{\"x\":1.5,\"y\":0}"},
    };
    for (const WriteCase& c : cases) EXPECT_EQ(Json::Serialize(c.value), c.expected) << c.label;

    // The key -2 is set after 1 and must be written after it: entries keep the order of insertion
    // and are not sorted. The keys stand without quotes, a form the reader takes back but strict
    // JSON refuses.
    runtime::OrderedDictionary<int, std::string> labels;
    labels.Set(1, "x");
    labels.Set(-2, "y");
    EXPECT_EQ(Json::Serialize(labels), "{1:\"x\",-2:\"y\"}");
    EXPECT_EQ(MiniJSON::JsonConvert::SerializeObject(labels), "{1:\"x\",-2:\"y\"}");
}

TEST(JsonWriterTest, EscapesEveryUtf16CodeUnitThatIsNotPrintableAscii) {
    // A character beyond U+FFFF is written as its two UTF-16 halves: U+1D11E less 0x10000 is
    // 0xD11E, whose upper bits 0x34 give d834 and lower ten bits 0x11E give dd1e. The text with
    // the zero byte needs its explicit length, or it would end at that byte. The literal "a\xFF"
    // "b" is split because b is a hex digit and would be taken into the escape.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\"\t\xC3\xA9/", "\\\"\\t\\u00e9/"},                     // quote, tab, e acute, solidus
        {"\\", "\\\\"},
        {"\b\f\n\r", "\\b\\f\\n\\r"},
        {std::string("\0\x01\x1f", 3), "\\u0000\\u0001\\u001f"},
        {"\x7f", "\\u007f"},                                     // DEL is not printable
        {" ~", " ~"},
        {"\xE2\x82\xAC", "\\u20ac"},                             // euro sign
        {"\xF0\x9D\x84\x9E", "\\ud834\\udd1e"},                  // outside the basic plane: both halves
        {"a\xFF" "b", "a\\ufffdb"},                              // not UTF-8
        {"\xC3", "\\ufffd"},                                     // cut short
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(Json::Serialize(Value(text)), "\"" + escaped + "\"") << escaped;
}

TEST(JsonWriterTest, FloatsAndDoublesMatchTheRuntimesRoundTripFormat) {
    // A fixed seed gives the same numbers on every run, so a mismatch can be repeated.
    std::mt19937_64 random(9);
    const runtime::Culture& invariant = runtime::Culture::Invariant();
    for (int i = 0; i < 20000; ++i) {
        const uint64_t bits = random();
        double asDouble;
        // Copying raw bits reaches every class of double, including NaN, the infinities and
        // subnormal numbers, which arithmetic on random values would hardly produce. The low 32
        // bits do the same for float below.
        std::memcpy(&asDouble, &bits, sizeof asDouble);
        float asFloat;
        const uint32_t low = static_cast<uint32_t>(bits);
        std::memcpy(&asFloat, &low, sizeof asFloat);
        // Also ordinary magnitudes, where the layout switches between fixed and scientific.
        const double ordinary = std::ldexp(static_cast<double>(bits >> 11) / 9007199254740992.0, static_cast<int>(bits % 140) - 70);
        // The ordinary value is built from the upper 53 bits divided by 2^53, a fraction from 0 up
        // to but not including 1, times a power of two from 2^-70 to 2^69. Raw bit patterns mostly
        // have extreme exponents and would seldom land in the range written as plain digits.
        for (double value : {asDouble, ordinary}) {
            // The function appends to what is there, so each number needs a fresh string.
            std::string text;
            JSONSerializer::AppendRoundTrip(text, value);
            // The texts are compared, not the numbers, so NaN and the sign of zero are checked as
            // well. Stopping at the first mismatch keeps one fault from printing thousands of
            // lines.
            ASSERT_EQ(text, runtime::FormatDouble(value, "R", invariant)) << value;
        }
        // Float has its own overload, since its round trip needs fewer digits: 0.1f is written as
        // 0.1, while the same value widened to double would need many more. The ordinary value
        // stays below 2^69 and so fits in a float.
        for (float value : {asFloat, static_cast<float>(ordinary)}) {
            std::string text;
            JSONSerializer::AppendRoundTrip(text, value);
            ASSERT_EQ(text, runtime::FormatFloat(value, "R", invariant)) << value;
        }
    }
}

TEST(JsonWriterTest, WritesPublicInstanceFieldsInOrderAndLeavesNullsOut) {
    ScopedTimeZone zone("UTC");
    Record record;
    record.name = "Ann";
    record.count = 3;
    record.ratio = 0.75f;
    record.levels = {1, 2};
    // A UTC time in a UTC zone, so the hour in the expected text is the one given here.
    record.when = runtime::DateTime(2024, 1, 31, 12, 34, 56, runtime::DateTimeKind::Utc);
    // Only null is left out: note, child and anything are missing, while the empty tags and labels
    // appear as [] and {} and zeros are written in full.
    EXPECT_EQ(Json::Serialize(record),
              "{\"name\":\"Ann\",\"count\":3,\"ratio\":0.75,\"big\":0,\"mood\":0,\"levels\":[1,2],\"tags\":[],"
              "\"labels\":{},\"when\":{\"__type\":\"DateTime\",\"iso\":\"2024-01-31T12:34:56Z\"},"
              "\"id\":\"00000000-0000-0000-0000-000000000000\",\"at\":{\"x\":0,\"y\":0}}");

    // A set optional, a nested record and an untyped value appear; private and static never do.
    record.note = "n";
    record.child = std::make_shared<Record>();
    record.anything = Value(int16_t{5});
    const std::string text = Json::Serialize(record);
    EXPECT_NE(text.find("\"note\":\"n\""), std::string::npos);
    // In the child, count follows name directly because its note is unset; its empty name is a
    // string and not null, so it stays.
    EXPECT_NE(text.find("\"child\":{\"name\":\"\",\"count\":0"), std::string::npos);
    // The closing brace is part of the search: it shows that nothing is written after this field,
    // although shared and secret are registered after it.
    EXPECT_NE(text.find("\"anything\":5}"), std::string::npos);
    EXPECT_EQ(text.find("secret"), std::string::npos);
    EXPECT_EQ(text.find("shared"), std::string::npos);
}

TEST(JsonWriterTest, ConvertersWriteDateTimesInUtcAndCurvesWithTheirKeys) {
    ScopedTimeZone zone("EST5");  // UTC-5, no summer time
    // Five hours behind UTC, 07:34:56.789 becomes 12:34:56Z, with the milliseconds dropped.
    const runtime::DateTime local(2024, 1, 31, 7, 34, 56, 789, runtime::DateTimeKind::Local);
    EXPECT_EQ(Json::Serialize(Value(local)), "{\"__type\":\"DateTime\",\"iso\":\"2024-01-31T12:34:56Z\"}");

    engine::AnimationCurve curve;
    // The constructor takes time and value first, but they are written last, after the tangents,
    // the weights and the mode. The differing numbers make a mix-up visible in the text.
    engine::Keyframe key(0.5f, 2.0f, 0.25f, -1.0f, 0.1f, 0.2f);
    key.weightedMode = engine::WeightedMode::Both;
    curve.AddKey(key);
    EXPECT_EQ(Json::Serialize(curve),
              "{\"__type\":\"AnimationCurve\",\"keys\":[{\"inTangent\":0.25,\"outTangent\":-1,\"inWeight\":0.1,"
              "\"outWeight\":0.2,\"weightedMode\":3,\"time\":0.5,\"value\":2}]}");
    // Only the curve carries a "__type" tag. A key written by itself has the same members in the
    // same order as inside a curve, with zeros for those not given.
    EXPECT_EQ(Json::Serialize(engine::Keyframe(1.0f, 2.0f)),
              "{\"inTangent\":0,\"outTangent\":0,\"inWeight\":0,\"outWeight\":0,\"weightedMode\":0,\"time\":1,\"value\":2}");
}

TEST(JsonWriterTest, EnumNamesOnlyWhileTheSwitchIsSetAndForOneCall) {
    Record record;
    record.mood = Mood::Sleepy;
    // The 9 matches no enumerator, so with names switched on it falls back to its digits, still in
    // quotes.
    const Value moods = runtime::Box(std::vector<Mood>{Mood::Angry, static_cast<Mood>(9)});
    // The switch is static and therefore shared by every caller. It holds for the next call only,
    // which clears it, so it has to be set again before each call that wants names.
    JSONSerializer::SerializeEnumAsString = true;
    EXPECT_EQ(Json::Serialize(moods), "[\"Angry\",\"9\"]");
    EXPECT_FALSE(JSONSerializer::SerializeEnumAsString);
    EXPECT_EQ(Json::Serialize(moods), "[1,9]");
}

TEST(JsonWriterTest, AValueThatContainsItselfIsRefusedInsteadOfOverflowingTheStack) {
    Value list = runtime::Box(std::vector<Value>{});
    // The Value added refers to the same list, so the list now holds itself and a writer that
    // simply followed its items would never come to an end.
    list.As<runtime::ValueList>().Add(list);
    // Set here only so that the check after the error can tell whether a failed call clears the
    // switch too; left set, it would change the output of the next unrelated call.
    JSONSerializer::SerializeEnumAsString = true;
    EXPECT_THROW(Json::Serialize(list), runtime::InvalidOperationError);
    EXPECT_FALSE(JSONSerializer::SerializeEnumAsString);  // reset on the way out too
    list.As<runtime::ValueList>().Clear();                // break the cycle so the list is freed
}

}  // namespace
