// The lenient typed JSON reader: what each kind of text becomes for each requested type (the
// number table, strings and their escapes, words, malformed text), typed collections and
// dictionaries with converted keys, records filled by exact type, converters read back, the
// errors it raises and the depth limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JsonFixtures.h"
#include "engine/math/AnimationCurve.h"
#include "framework/storage/JSONParser.h"
#include "framework/storage/Json.h"
#include "framework/storage/JsonConvert.h"
#include "runtime/ScopedTimeZone.h"
#include "support/ScopedDevelopmentBuild.h"

namespace {

using JsonFixtures::Mood;
using JsonFixtures::Record;
using MiniJSON::Json;
using runtime::TypeInfo;
using runtime::TypeOf;
using runtime::Value;
using runtime::ValueKind;

// One row of the table: a text, the type asked for and what must come out. Writing the result back
// as text checks its value without a separate comparison for each type.
struct ReadCase {
    const char* json;
    const TypeInfo* type;
    // Needed beside the text, since different kinds can be written alike: "[1,2]" comes from an
    // Array and from a List, and "1" from an Int32 and from an Enum.
    ValueKind kind;       // of the result
    std::string written;  // the result written back
};

// Asking for Value itself is the untyped read, where the text alone decides the kind of the
// result.
const TypeInfo* Object() { return TypeOf<Value>(); }

TEST(JsonReaderTest, ReadsEachKindOfTextAsTheRequestedType) {
    // The kind follows the requested type where the number table has a row for it, even when the
    // word does not parse: "300" asked for as uint8_t gives a UInt8 holding 0, not an error and
    // not null. Null is kept for words that are no number and for malformed text.
    const std::vector<ReadCase> cases = {
        // The number table.
        {"1", Object(), ValueKind::Int32, "1"},
        {"-2147483648", Object(), ValueKind::Int32, "-2147483648"},
        {"2147483648", Object(), ValueKind::Int64, "2147483648"},
        {"-9223372036854775809", Object(), ValueKind::Int32, "0"},   // outside 64 bits: does not parse
        {"2.5", Object(), ValueKind::Float, "2.5"},
        {"1e3", Object(), ValueKind::Float, "1000"},
        {"1E-2", Object(), ValueKind::Float, "0.01"},
        {"0.1", TypeOf<double>(), ValueKind::Double, "0.1"},
        {"1e400", TypeOf<double>(), ValueKind::Double, "0"},         // too large: does not parse
        {"-", Object(), ValueKind::Int32, "0"},
        {"1.5", TypeOf<int32_t>(), ValueKind::Int32, "0"},           // integers take no fraction
        {"1e3", TypeOf<int64_t>(), ValueKind::Int64, "0"},
        {"300", TypeOf<uint8_t>(), ValueKind::UInt8, "0"},           // out of range
        {"-1", TypeOf<uint32_t>(), ValueKind::UInt32, "0"},
        {"18446744073709551615", TypeOf<uint64_t>(), ValueKind::UInt64, "18446744073709551615"},
        {"12", TypeOf<int16_t>(), ValueKind::Int32, "12"},           // 16-bit integers: the untyped row
        {"1", TypeOf<Mood>(), ValueKind::Enum, "1"},
        {"x1", TypeOf<Mood>(), ValueKind::Null, "null"},             // not a number token: a word
        {"1.5x", Object(), ValueKind::Float, "0"},
        // Strings and escapes.
        {"\"a\\\"\\\\\\/\\b\\f\\n\\r\\t\"", Object(), ValueKind::String, "\"a\\\"\\\\/\\b\\f\\n\\r\\t\""},
        {"\"\\u00e9\\u20AC\"", Object(), ValueKind::String, "\"\\u00e9\\u20ac\""},
        {"\"\\ud834\\udd1e\"", Object(), ValueKind::String, "\"\\ud834\\udd1e\""},   // a pair joins
        {"\"\\ud834x\"", Object(), ValueKind::String, "\"\\ufffdx\""},              // a lone half
        {"\"\\udd1e\"", Object(), ValueKind::String, "\"\\ufffd\""},
        {"\"a\\qb\"", Object(), ValueKind::String, "\"ab\""},                      // unknown escape: dropped
        {"\"a\\u12\"", Object(), ValueKind::String, "\"a12\""},                    // short \u: dropped
        {"\"open", Object(), ValueKind::String, "\"open\""},                       // ends with the text
        {"\"\xFF\"", Object(), ValueKind::String, "\"\\ufffd\""},                  // not UTF-8
        {"\"Angry\"", TypeOf<Mood>(), ValueKind::Enum, "1"},
        {"\"1\"", TypeOf<Mood>(), ValueKind::Enum, "1"},
        {"\"0f8fad5b-d9cb-469f-a165-70867728950e\"", TypeOf<runtime::Guid>(), ValueKind::Guid,
         "\"0f8fad5b-d9cb-469f-a165-70867728950e\""},
        // Words, white space and what follows the value.
        {"true", Object(), ValueKind::Bool, "true"},
        {" \t\r\n false", Object(), ValueKind::Bool, "false"},
        {"\xC2\xA0\xE2\x80\x80\xE3\x80\x80true", Object(), ValueKind::Bool, "true"},  // Unicode spaces
        {"null", Object(), ValueKind::Null, "null"},
        {"nul", Object(), ValueKind::Null, "null"},
        {"True", Object(), ValueKind::Null, "null"},
        {"", Object(), ValueKind::Null, "null"},
        {"[1] trailing", Object(), ValueKind::Array, "[1]"},
        // Collections.
        {"[1,2]", TypeOf<runtime::Array<int>>(), ValueKind::Array, "[1,2]"},
        {"[1,2]", TypeOf<std::vector<int>>(), ValueKind::List, "[1,2]"},
        {"[1,2]", Object(), ValueKind::Array, "[1,2]"},
        {"[,1,,2,]", Object(), ValueKind::Array, "[1,2]"},
        {"[1 2]", Object(), ValueKind::Array, "[1,2]"},
        {"[1", Object(), ValueKind::Null, "null"},
        {"[1,x]", Object(), ValueKind::Null, "null"},
        {"[1:2]", Object(), ValueKind::Null, "null"},                               // a colon as an item
        {"{\"a\":1,\"b\":2.5}", Object(), ValueKind::Dictionary, "{\"a\":1,\"b\":2.5}"},
        {"{\"a\":1,\"a\":2}", Object(), ValueKind::Dictionary, "{\"a\":2}"},
        {"{\"a\" 1}", Object(), ValueKind::Null, "null"},
        {"{\"a\":1", Object(), ValueKind::Null, "null"},
        {"{\"a\":1,}", Object(), ValueKind::Dictionary, "{\"a\":1}"},
        {"{null:1}", Object(), ValueKind::Null, "null"},
        {"{1:\"x\"}", Object(), ValueKind::Dictionary, "{\"1\":\"x\"}"},             // key converted to text
        {"{1:\"x\"}", TypeOf<runtime::OrderedDictionary<int, std::string>>(), ValueKind::Dictionary, "{1:\"x\"}"},
        {"{\"1\":\"x\"}", TypeOf<runtime::OrderedDictionary<int, std::string>>(), ValueKind::Dictionary, "{1:\"x\"}"},
        {"{\"__type\":\"Unknown\"}", Object(), ValueKind::Dictionary, "{\"__type\":\"Unknown\"}"},
    };
    for (const ReadCase& c : cases) {
        const Value result = Json::Deserialize(c.json, c.type);
        // Both checks report the source text on failure and neither stops the loop, so one run
        // shows every row that is off.
        EXPECT_EQ(result.Kind(), c.kind) << c.json;
        EXPECT_EQ(Json::Serialize(result), c.written) << c.json;
    }
    // No text at all gives a null Value, the same as the empty text in the table, and both entry
    // points must agree on it.
    EXPECT_TRUE(Json::Deserialize(std::nullopt, Object()).IsNull());
    EXPECT_TRUE(MiniJSON::JsonConvert::DeserializeObject(std::nullopt, Object()).IsNull());
}

TEST(JsonReaderTest, ValuesThatATypedCollectionCannotHoldAreErrors) {
    using Strings = runtime::OrderedDictionary<std::string, std::string>;
    // Items and values are not converted to fit a typed collection: the 1 reads as an integer and
    // the string dictionary refuses it. Keys are treated differently, as the table's {1:"x"} row
    // shows, where the key becomes text.
    EXPECT_THROW(Json::Deserialize("{\"a\":1}", TypeOf<Strings>()), runtime::ArgumentError);
    EXPECT_THROW(Json::Deserialize("[1,\"a\"]", TypeOf<std::vector<int>>()), runtime::ArgumentError);
    // Null gets its own error because an int item has no null state; the last check of this test
    // reads a null into a vector of strings without one.
    EXPECT_THROW(Json::Deserialize("[null]", TypeOf<std::vector<int>>()), runtime::ArgumentNullError);
    // The key is converted to int, which works for "1" in the table above but fails for "x".
    EXPECT_THROW(Json::Deserialize("{\"x\":\"a\"}", TypeOf<runtime::OrderedDictionary<int, std::string>>()),
                 runtime::FormatError);                                            // the key is no number
    // A quoted text must name an enumerator or be a number. The unquoted word x1 in the table
    // gives null instead of this error.
    EXPECT_THROW(Json::Deserialize("\"Grumpy\"", TypeOf<Mood>()), runtime::FormatError);
    EXPECT_THROW(Json::Deserialize("\"not a guid\"", TypeOf<runtime::Guid>()), runtime::FormatError);
    EXPECT_THROW(Json::Deserialize("{}", TypeOf<std::string>()), runtime::NotSupportedError);
    // The templated overload also has to turn the result into the C++ type, so a number where a
    // string was asked for fails at that cast.
    EXPECT_THROW(Json::Deserialize<std::string>("1"), runtime::InvalidCastError);  // an int is no string
    EXPECT_NO_THROW(Json::Deserialize("[\"a\",null]", TypeOf<std::vector<std::string>>()));
}

TEST(JsonReaderTest, NestingBeyondTheLimitIsRefusedClearly) {
    // The inputs are built from the reader's own constant, so they stay right at the edge when the
    // limit changes.
    const int limit = MiniJSON::JSONParser::MAX_DEPTH;
    // As many closing as opening brackets, so this is well-formed text at exactly the limit and
    // must still be read.
    const std::string deepest = std::string(limit, '[') + std::string(limit, ']');
    EXPECT_EQ(Json::Deserialize(deepest, Object()).Kind(), ValueKind::Array);
    try {
        // One level too many, and never closed. Text that merely ends early gives null, as "[1"
        // does, so the error shows that the depth is checked on the way in, before the missing
        // brackets matter.
        Json::Deserialize(std::string(limit + 1, '['), Object());
        FAIL() << "no error";
    } catch (const runtime::FormatError& error) {
        // The number is spelled out here while the inputs follow MAX_DEPTH, so a change of the
        // limit must be matched in this text.
        EXPECT_NE(error.Message().find("nested more than 512 levels"), std::string::npos);
    }
    // Record::child is itself a Record, so each repeat opens one more typed level. This takes the
    // reader down through record fields instead of untyped arrays, and the limit must hold there
    // too.
    std::string records;
    for (int i = 0; i < 100000; ++i) records += "{\"child\":";
    EXPECT_THROW(Json::Deserialize(records, TypeOf<Record>()), runtime::FormatError);
    // The second brace stands where a key is expected, so the text is malformed from there on and
    // gives null, however many braces follow.
    EXPECT_TRUE(Json::Deserialize(std::string(100000, '{'), TypeOf<Record>()).IsNull());  // no nesting: null
    // The limit is also reached by arrays that start below an object.
    EXPECT_THROW(Json::Deserialize("{\"a\":" + std::string(100000, '['), Object()), runtime::FormatError);
}

TEST(JsonReaderTest, ReadsRecordsByPublicFieldStoringOnlyExactTypes) {
    // The labels mix a quoted and a bare key, and both must become int keys. The unknown entry
    // holds nested values that have to be read past as a whole: "shared" comes after it, so its 9
    // arrives only if reading goes on at the right place.
    const Record record = Json::Deserialize<Record>(
        "{\"name\":\"Ann\",\"count\":3,\"ratio\":0.5,\"big\":5000000000,\"mood\":\"Angry\",\"levels\":[1,2],"
        "\"tags\":[\"a\"],\"labels\":{\"1\":\"x\",2:\"y\"},\"at\":{\"x\":1.5,\"y\":-2},\"child\":{\"count\":4},"
        "\"anything\":[true],\"unknown\":{\"deep\":[1,{\"x\":2}]},\"secret\":1,\"shared\":9}");
    EXPECT_EQ(record.name, "Ann");
    EXPECT_EQ(record.count, 3);
    EXPECT_EQ(record.ratio, 0.5f);
    // 5000000000 does not fit in 32 bits, so a value cut to int on the way would show here.
    EXPECT_EQ(record.big, 5000000000);
    EXPECT_EQ(record.mood, Mood::Angry);
    EXPECT_EQ(record.levels, (std::vector<int>{1, 2}));
    EXPECT_EQ(record.tags, (runtime::Array<std::string>{"a"}));
    EXPECT_EQ(record.labels.Get(1), "x");
    EXPECT_EQ(record.labels.Get(2), "y");
    EXPECT_EQ(record.at.x, 1.5f);
    // The text is -2 without a fraction; the member's type makes it a float, where an untyped read
    // would give an Int32.
    EXPECT_EQ(record.at.y, -2.0f);
    // An assertion that ends the test, because the next line dereferences the pointer.
    ASSERT_NE(record.child, nullptr);
    EXPECT_EQ(record.child->count, 4);
    // A Value field is read untyped, so its array arrives as an object array.
    EXPECT_EQ(record.anything.Kind(), ValueKind::Array);
    EXPECT_EQ(record.Secret(), 7);        // private: not a public field
    EXPECT_EQ(Record::shared, 9);         // public static fields are found too
    // The static field outlives this record, so it goes back to its default before another test
    // can see the 9.
    Record::shared = 0;

    // A value of another type leaves the field as it is.
    const std::vector<std::pair<const char*, int>> counts = {
        {"{\"count\":\"3\"}", 0}, {"{\"count\":3}", 3}, {"{\"count\":null}", 0}, {"{\"count\":3.0}", 0}};
    // Zero is the field's default, so it shows that the quoted "3" and the null were not stored.
    // The 3.0 ends at 0 by another way: a word with a fraction asked for as int does not parse,
    // and the number table gives 0.
    for (const auto& [json, count] : counts) EXPECT_EQ(Json::Deserialize<Record>(json).count, count) << json;
    // Read untyped, 5 and 2 would both be Int32 and match neither field exactly. They are stored
    // because each value is read with the type of its field.
    const Record small = Json::Deserialize<Record>("{\"big\":5,\"ratio\":2}");  // long and float rows
    EXPECT_EQ(small.big, 5);
    EXPECT_EQ(small.ratio, 2.0f);

    // Malformed text: null; a null string field keeps its default after a round trip.
    EXPECT_EQ(Json::Deserialize<std::shared_ptr<Record>>("{\"count\" 3}"), nullptr);
    // Cut off before the closing brace: the count already read is given up with the rest, so the
    // caller gets a null pointer and not a half-filled record. The pointer target is what makes
    // that null visible.
    EXPECT_EQ(Json::Deserialize<std::shared_ptr<Record>>("{\"count\":3"), nullptr);
    // The empty object counts as an item too and becomes a record with default fields, hence a
    // size of 2.
    EXPECT_EQ(Json::Deserialize<std::optional<std::vector<Record>>>("[{\"count\":1},{}]")->size(), 2u);
    // An unset note is left out by the writer, so the reader meets no entry for it and the default
    // stays.
    const Record back = Json::Deserialize<Record>(Json::Serialize(Record{}));
    EXPECT_FALSE(back.note.has_value());
}

TEST(JsonReaderTest, DateTimesComeBackAsTheSameInstantInLocalTime) {
    // A fixed zone five hours behind UTC makes the hours below the same on every machine: 07:34:56
    // local is written as 12:34:56Z and comes back as 07:34:56.
    ScopedTimeZone zone("EST5");
    const runtime::DateTime written(2024, 1, 31, 7, 34, 56, 789, runtime::DateTimeKind::Local);
    const auto back = Json::Deserialize<runtime::DateTime>(Json::Serialize(Value(written)));
    EXPECT_EQ(back.Kind(), runtime::DateTimeKind::Local);
    // The expected value has no milliseconds, because the written form ends at whole seconds and
    // the 789 is lost.
    EXPECT_EQ(back, runtime::DateTime(2024, 1, 31, 7, 34, 56, runtime::DateTimeKind::Local));

    // As a record field, and untyped through the "__type" tag.
    const Record record = Json::Deserialize<Record>("{\"when\":{\"__type\":\"DateTime\",\"iso\":\"2024-01-31T12:34:56Z\"}}");
    EXPECT_EQ(record.when.Hour(), 7);
    // Nothing here asks for a date-time, so the tag alone selects the converter, also for an item
    // inside an array.
    EXPECT_EQ(Json::Deserialize("[{\"__type\":\"DateTime\",\"iso\":\"2024-01-31T12:34:56Z\"}]", Object())
                  .As<runtime::ValueArray>()[0].Kind(),
              ValueKind::DateTime);
    // Once the tag has chosen the converter, a bad date is an error, unlike malformed JSON, which
    // gives null.
    EXPECT_THROW(Json::Deserialize("{\"__type\":\"DateTime\",\"iso\":\"yesterday\"}", Object()), runtime::FormatError);
    // A date-time asked for but not tagged stays a dictionary, which is no date-time.
    EXPECT_EQ(Json::Deserialize("{\"iso\":\"x\"}", TypeOf<runtime::DateTime>()).Kind(), ValueKind::Dictionary);
}

TEST(JsonReaderTest, AnimationCurvesRoundTripWithEveryKeyMember) {
    engine::AnimationCurve curve;
    // The six numbers all differ, so two members swapped in writing or reading would break the
    // equality below. They are time, value, in and out tangent, in and out weight.
    engine::Keyframe first(0.0f, 1.0f, 0.5f, -0.5f, 0.25f, 0.75f);
    first.weightedMode = engine::WeightedMode::Out;
    curve.AddKey(first);
    curve.AddKey(1.0f, 3.0f);
    const auto back = Json::Deserialize<engine::AnimationCurve>(Json::Serialize(curve));
    EXPECT_EQ(back, curve);
    // An empty key list is valid and gives a curve without keys.
    EXPECT_EQ(Json::Deserialize<engine::AnimationCurve>("{\"__type\":\"AnimationCurve\",\"keys\":[]}").length(), 0);
    // A key must bring its members: with only the time given the converter raises an error, where
    // a record would leave absent fields at their defaults.
    EXPECT_THROW(Json::Deserialize("{\"__type\":\"AnimationCurve\",\"keys\":[{\"time\":1}]}", Object()),
                 runtime::KeyNotFoundError);
}

TEST(JsonReaderTest, SerializeTestLogsTextValueTypeAndTextAgain) {
    testsupport::ScopedDevelopmentBuild development(true);
    engine::ScopedLogCapture log;
    Json::SerializeTest(std::vector<int>{1, 2});
    const auto entries = log.Entries();
    // Ends the test on a wrong count, since the lines below index all four entries.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].message, "[1,2]");
    // Going by the test's name, this entry is the value and the next its type. A list's own text
    // is its type name, so the two read alike.
    EXPECT_EQ(entries[1].message, "List<int>");
    EXPECT_EQ(entries[2].message, "List<int>");
    EXPECT_EQ(entries[3].message, "[1,2]");
}

}  // namespace
