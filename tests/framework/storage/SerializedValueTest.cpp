// Serialized cells: the kind table by exact type, reads and writes of the live field and their
// failures; JSON cells across a host save and load (the host keeps only the stored fields);
// field differences between a copy and its template recorded as JSON and applied back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "JsonFixtures.h"
#include "engine/platform/Log.h"
#include "framework/storage/JSONSerializedValue.h"
#include "framework/storage/Json.h"
#include "framework/storage/SerializeUtility.h"
#include "framework/storage/SerializedValue.h"
#include "support/ScopedDevelopmentBuild.h"

namespace SerializationFixtures {

// A template with marked fields, public and private, and one the host never stores.
class Template {
    // Gives the registration block outside the class access to the private fields weight and
    // cache, whose member pointers it takes.
    RUNTIME_REFLECTABLE(Template);

public:
    virtual ~Template() = default;
    // The difference test relies on this default: it expects the text "1.5" for a copy whose speed
    // was left alone.
    float speed = 1.5f;
    std::string label = "a";
    int plain = 0;
    float Weight() const { return weight; }
    void SetWeight(float value) { weight = value; }

private:
    float weight = 1.5f;
    int cache = 0;
};

// A copy made from the template, with a marked field of its own.
class Tuned : public Template {
public:
    int level = 1;
};

}  // namespace SerializationFixtures

RUNTIME_TYPE(SerializationFixtures::Template, "SerializationFixtures.Template") {
    using SerializationFixtures::Template;
    // The tests expect field names in the order of these calls, so moving one changes their
    // expected lists. "Tweak" is the mark the field searches below ask for.
    type.Field("speed", &Template::speed).Attribute("Tweak");
    type.Field("label", &Template::label).Attribute("Tweak");
    type.Field("plain", &Template::plain);
    type.Field("weight", &Template::weight).Private().Attribute("Tweak");
    // Marked like the others but not serialized. It shows that the mark alone doesn't bring a
    // field into the results.
    type.Field("cache", &Template::cache).Private().NonSerialized().Attribute("Tweak");
}

RUNTIME_TYPE(SerializationFixtures::Tuned, "SerializationFixtures.Tuned") {
    using SerializationFixtures::Tuned;
    // The link to the base lets GetDeepFields go on from Tuned to the fields registered for
    // Template.
    type.Base<SerializationFixtures::Template>();
    type.Field("level", &Tuned::level).Attribute("Tweak");
}

namespace {

using runtime::TypeOf;
using runtime::Value;
using Serialization::JSONSerializedValue;
using Serialization::SerializedField;
using Serialization::SerializedType;
using Serialization::SerializedValue;
using Serialization::SerializeUtility;
using SerializationFixtures::Tuned;

// ---- SerializedValue ---------------------------------------------------------------------------

TEST(SerializedValueTest, EachKindOfValueGoesIntoItsOwnField) {
    struct Case {
        Value value;
        SerializedType kind;
    };
    // The float row needs its f suffix: a plain 1.5 is a double, which has no kind and would
    // throw.
    const std::vector<Case> cases = {
        {Value(true), SerializedType::Boolean},
        {Value(3), SerializedType::Integer},
        {Value(1.5f), SerializedType::Float},
        {Value("s"), SerializedType::String},
        {runtime::Box(engine::Vector2(1, 2)), SerializedType::Vector2},
        {runtime::Box(engine::Vector3(1, 2, 3)), SerializedType::Vector3},
    };
    for (const Case& c : cases) {
        const SerializedValue cell(c.value, "p");
        EXPECT_EQ(cell.parameterType, c.kind) << c.value.ToString();
        EXPECT_EQ(cell.parameterName, "p");
        // Comparing JSON text lets one check serve numbers, strings and vectors alike.
        EXPECT_EQ(MiniJSON::Json::Serialize(cell.Value()), MiniJSON::Json::Serialize(c.value)) << c.value.ToString();
    }
    const SerializedValue count(Value(3), "count");
    EXPECT_EQ(count.intValue, 3);
    EXPECT_TRUE(count.Value() == Value(3));
    EXPECT_EQ(count.floatValue, 0.0f);  // the other fields stay empty
}

TEST(SerializedValueTest, KindsAreFoundByExactTypeOnly) {
    // These are close relatives of supported types: a 64-bit integer, a double, an enumeration and
    // a record. None is converted to the nearest kind, and the lookup fails instead.
    for (const Value& value : {Value(int64_t{3}), Value(3.0), runtime::Box(JsonFixtures::Mood::Angry),
                               runtime::Box(JsonFixtures::Record{})})
        EXPECT_THROW(SerializedValue(value, "x"), runtime::KeyNotFoundError) << value.ToString();
    // Null has no type to look up, so it fails with a different error from an unsupported type.
    EXPECT_THROW(SerializedValue(Value(), "x"), runtime::NullReferenceError);

    SerializedValue cell(TypeOf<float>(), "ratio");
    EXPECT_EQ(cell.parameterType, SerializedType::Float);
    EXPECT_EQ(cell.floatValue, 0.0f);
    // A failed lookup must leave the cell as it was, so the type has to be looked up before the
    // kind is changed. The next check sees Float still in place.
    EXPECT_THROW(cell.SetParameterType(TypeOf<double>()), runtime::KeyNotFoundError);
    EXPECT_EQ(cell.parameterType, SerializedType::Float);
    cell.SetParameterType(TypeOf<std::string>());
    EXPECT_EQ(cell.parameterType, SerializedType::String);
}

TEST(SerializedValueTest, AWriteOfTheWrongTypeFailsAndChangesNothing) {
    SerializedValue cell(Value(3), "count");
    // The value 4 would fit into an int, but the write goes by exact type and refuses the 64-bit
    // integer.
    EXPECT_THROW(cell.SetValue(Value(int64_t{4})), runtime::InvalidCastError);
    EXPECT_THROW(cell.SetValue(Value("4")), runtime::InvalidCastError);
    EXPECT_THROW(cell.SetValue(Value()), runtime::NullReferenceError);
    EXPECT_EQ(cell.intValue, 3);
    EXPECT_EQ(cell.parameterType, SerializedType::Integer);

    SerializedValue text(Value("s"), "name");
    // Null is a legal value for a string cell and empties its optional field. The integer cell
    // above refuses null, since an int can't express it.
    text.SetValue(Value());
    EXPECT_FALSE(text.stringValue.has_value());
    EXPECT_TRUE(text.Value().IsNull());
    SerializedValue vector(Value(runtime::Box(engine::Vector2(1, 2))), "at");
    EXPECT_THROW(vector.SetValue(runtime::Box(engine::Vector3(1, 2, 3))), runtime::InvalidCastError);
}

TEST(SerializedValueTest, KindsWithoutBehaviourReadAsNullAndIgnoreWrites) {
    SerializedValue cell;
    // Set directly on the field, which goes round the type lookup. The cell then has a kind that
    // Value and SetValue don't handle.
    cell.parameterType = SerializedType::Rect;
    cell.SetValue(Value(1));
    EXPECT_TRUE(cell.Value().IsNull());
    EXPECT_EQ(cell.intValue, 0);
}

// ---- JSONSerializedValue -----------------------------------------------------------------------

// What a host serializer does: keep the stored fields only and give them to a fresh cell.
JSONSerializedValue SaveAndLoad(JSONSerializedValue& cell) {
    // Refreshes the stored text from the live value, and has to come before the fields are read,
    // or the copy would carry old text. It acts on the caller's cell, which is why a test can look
    // at cell.Json() afterwards.
    cell.OnBeforeSerialize();
    Value saved = runtime::Box(cell);
    Value loaded = TypeOf<JSONSerializedValue>()->CreateInstance();
    // The stored json and type fields are private, so NonPublic is needed to reach them. Fields
    // flagged as not serialized stay behind, so the live value can't slip across.
    for (const runtime::FieldInfo* field : TypeOf<JSONSerializedValue>()->Fields(runtime::Members::Instance | runtime::Members::NonPublic))
        if (!field->IsNotSerialized()) field->SetValue(loaded, field->GetValue(saved));
    JSONSerializedValue result = loaded.AsInstance<JSONSerializedValue>();
    // Rebuilds the live value from the text and the type name that were carried over. Without this
    // call the loaded cell would have its text but no value.
    result.OnAfterDeserialize();
    return result;
}

TEST(JSONSerializedValueTest, AListOfIntsSurvivesSaveAndLoad) {
    JSONSerializedValue cell;
    // The cell keeps referring to this same list, so the later Add through this variable reaches
    // the cell's value as well.
    Value list = runtime::Box(std::vector<int>{1, 2, 3});
    cell.SetValue(list);
    EXPECT_EQ(cell.Json(), "[1,2,3]");
    EXPECT_EQ(cell.TypeName(), "List<int>");
    list.As<runtime::ValueList>().Add(Value(4));  // the live value changed: saving refreshes the text
    const JSONSerializedValue back = SaveAndLoad(cell);
    EXPECT_EQ(cell.Json(), "[1,2,3,4]");
    ASSERT_EQ(back.Value().Kind(), runtime::ValueKind::List);
    // The stored type name brings back a typed list of int. The text "[1,2,3,4]" alone doesn't say
    // what its elements were.
    EXPECT_EQ(back.Value().Type(), TypeOf<std::vector<int>>());
    EXPECT_EQ(runtime::Unbox<std::vector<int>>(back.Value()), (std::vector<int>{1, 2, 3, 4}));
}

TEST(JSONSerializedValueTest, RecordsEmptyCellsAndUnknownTypes) {
    JSONSerializedValue record;
    JsonFixtures::Record value;
    value.name = "Ann";
    record.SetValue(runtime::Box(value));
    EXPECT_EQ(SaveAndLoad(record).Value().AsInstance<JsonFixtures::Record>().name, "Ann");

    JSONSerializedValue empty;
    EXPECT_TRUE(SaveAndLoad(empty).Value().IsNull());
    JSONSerializedValue cleared;
    cleared.SetValue(Value(3));
    // Setting null has to clear the earlier text as well, otherwise the load would bring the 3
    // back.
    cleared.SetValue(Value());
    EXPECT_EQ(cleared.Json(), "");
    EXPECT_TRUE(SaveAndLoad(cleared).Value().IsNull());

    // A stored type that no longer exists: the load fails and the value stays unset.
    Value stored = TypeOf<JSONSerializedValue>()->CreateInstance();
    // Written straight into the private fields to get a pair of text and type name that SetValue
    // wouldn't produce.
    TypeOf<JSONSerializedValue>()->FindField("json", runtime::Members::Instance | runtime::Members::NonPublic)->SetValue(stored, Value("1"));
    TypeOf<JSONSerializedValue>()->FindField("type", runtime::Members::Instance | runtime::Members::NonPublic)->SetValue(stored, Value("Gone.Type"));
    // A reference into the instance held by stored, not a copy. The later write of the type name
    // through stored is therefore seen by orphan.
    JSONSerializedValue& orphan = stored.AsInstance<JSONSerializedValue>();
    EXPECT_THROW(orphan.OnAfterDeserialize(), runtime::ArgumentError);
    EXPECT_TRUE(orphan.Value().IsNull());
    // No type name: the universal object type.
    TypeOf<JSONSerializedValue>()->FindField("type", runtime::Members::Instance | runtime::Members::NonPublic)->SetValue(stored, Value(""));
    orphan.OnAfterDeserialize();
    EXPECT_TRUE(orphan.Value() == Value(1));
}

// ---- SerializeUtility --------------------------------------------------------------------------

TEST(SerializeUtilityTest, DeepFieldsWalkTheBaseChainAndSkipFieldsNotSerialized) {
    const auto every = runtime::Members::Instance | runtime::Members::Public | runtime::Members::NonPublic;
    std::vector<std::string> names;
    for (const runtime::FieldInfo* field : SerializeUtility::GetDeepFields(TypeOf<Tuned>(), every)) names.push_back(field->Name());
    // Fields of the derived type come first, then those of its base. The private weight is
    // included because NonPublic was asked for, and cache is left out as not serialized.
    EXPECT_EQ(names, (std::vector<std::string>{"level", "speed", "label", "plain", "weight"}));
    EXPECT_NE(SerializeUtility::GetDeepField(TypeOf<Tuned>(), "weight", every), nullptr);
    EXPECT_EQ(SerializeUtility::GetDeepField(TypeOf<Tuned>(), "weight", runtime::Members::Instance | runtime::Members::Public), nullptr);

    Value tuned = TypeOf<Tuned>()->CreateInstance();
    // Here plain is missing too, since it carries no mark.
    EXPECT_EQ(SerializeUtility::FindFields(tuned, std::string("Tweak")).Keys(),
              (std::vector<std::string>{"level", "speed", "label", "weight"}));
    // Without an attribute name nothing is selected. It doesn't mean every field.
    EXPECT_EQ(SerializeUtility::FindFields(tuned, std::nullopt).Count(), 0);
}

TEST(SerializeUtilityTest, DifferencesAreRecordedAsJsonAndAppliedToAFreshCopy) {
    testsupport::ScopedDevelopmentBuild development(true);
    Value original = TypeOf<Tuned>()->CreateInstance();
    Value instance = TypeOf<Tuned>()->CreateInstance();
    // Two fresh instances hold equal defaults, so there is nothing to record.
    EXPECT_TRUE(SerializeUtility::DiffFields(original, instance, std::string("Tweak")).empty());

    original.AsInstance<Tuned>().speed = 2.0f;            // the copy keeps 1.5
    instance.AsInstance<Tuned>().SetWeight(0.25f);
    instance.AsInstance<Tuned>().plain = 9;                // not marked: never recorded
    // Starts after the first comparison, so the entries come from the second one.
    engine::ScopedLogCapture log;
    const std::vector<SerializedField> differences = SerializeUtility::DiffFields(original, instance, std::string("Tweak"));
    // An ASSERT and not an EXPECT, because the lines below index into the vector and mustn't run
    // on a shorter one.
    ASSERT_EQ(differences.size(), 2u);
    EXPECT_EQ(differences[0].field, "speed");
    // The recorded value is that of the instance, not of the original. Speed was changed to 2 on
    // the original, so the two differ and the instance's untouched 1.5 is written down.
    EXPECT_EQ(differences[0].jsonValue, "1.5");
    EXPECT_EQ(differences[1].field, "weight");
    EXPECT_EQ(differences[1].jsonValue, "0.25");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "speed : 1.5"));

    Value fresh = TypeOf<Tuned>()->CreateInstance();
    // 1.5 is also the default, so without this 7 the check after ApplyValue would pass even if
    // nothing had been applied.
    fresh.AsInstance<Tuned>().speed = 7.0f;
    for (const SerializedField& difference : differences) difference.ApplyValue(fresh);
    EXPECT_EQ(fresh.AsInstance<Tuned>().speed, 1.5f);
    EXPECT_EQ(fresh.AsInstance<Tuned>().Weight(), 0.25f);

    // Unreadable or mismatched text, unknown fields and null objects change nothing.
    SerializedField{"speed", "\"fast\""}.ApplyValue(fresh);
    SerializedField{"speed", "{"}.ApplyValue(fresh);
    SerializedField{"missing", "1"}.ApplyValue(fresh);
    SerializedField{"speed", "3"}.ApplyValue(Value());
    EXPECT_EQ(fresh.AsInstance<Tuned>().speed, 1.5f);
    // The same call with readable text does write, here to a field that Tuned itself declares.
    SerializedField{"level", "4"}.ApplyValue(fresh);
    EXPECT_EQ(fresh.AsInstance<Tuned>().level, 4);
}

}  // namespace
