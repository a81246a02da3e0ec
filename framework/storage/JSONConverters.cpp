// framework/storage/JSONConverters.cpp - the date-time, animation-curve and keyframe converters
//
// Numbers read back from JSON arrive as 32-bit integers or floats (or as text from foreign
// writers); they are converted the way the runtime's general conversion does: numbers by value,
// texts parsed in the current culture, null as zero.
#include <string>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Keyframe.h"
#include "framework/storage/JSONAnimationCurveConverter.h"
#include "framework/storage/JSONDateTimeConverter.h"
#include "framework/storage/JSONKeyFrameConverter.h"
#include "runtime/DateTime.h"
#include "runtime/Parse.h"

namespace MiniJSON {

using runtime::Value;

namespace {

constexpr const char* TYPE_KEY = "__type";
constexpr const char* ISO_PATTERN = "yyyy-MM-ddTHH:mm:ssZ";

// A new dictionary from string to object.
Value NewTable() { return Value::NewDictionary(runtime::TypeOf<runtime::OrderedDictionary<std::string, Value>>()); }

// The entries of a dictionary value; InvalidCastError for anything else.
const runtime::ValueDictionary::Entries& EntriesOf(const Value& dictionary) {
    return dictionary.As<runtime::ValueDictionary>().Items();
}

// One entry by name; KeyNotFoundError when it is missing.
const Value& Entry(const Value& dictionary, const char* name) { return EntriesOf(dictionary).Get(Value(name)); }

// A value as a 32-bit float: numbers by value, texts parsed, null as zero.
float ToSingle(const Value& value) {
    if (value.IsNull()) return 0.0f;
    if (value.Is<std::string>()) return runtime::ParseFloat(value.As<std::string>());
    return value.To<float>();
}

// A value as a 16-bit integer: numbers rounded, texts parsed, null as zero.
int16_t ToInt16(const Value& value) {
    if (value.IsNull()) return 0;
    if (value.Is<std::string>()) return runtime::ParseInt16(value.As<std::string>());
    return value.To<int16_t>();
}

}  // namespace

// ---- Date-time -------------------------------------------------------------------------------

bool JSONDateTimeConverter::IsCanBeDeserialized(std::string_view typeName) const { return typeName == TYPE_NAME; }

bool JSONDateTimeConverter::IsCanBeDeserialized(const runtime::TypeInfo* type) const {
    return type == runtime::TypeOf<runtime::DateTime>();
}

// The instant in UTC to the second, tagged.
Value JSONDateTimeConverter::Serialize(const Value& obj) const {
    const runtime::DateTime utc = obj.As<runtime::DateTime>().ToUniversalTime();
    Value table = NewTable();
    auto& entries = table.As<runtime::ValueDictionary>().Items();
    entries.Set(Value(TYPE_KEY), Value(TYPE_NAME));
    entries.Set(Value("iso"), Value(utc.ToString(ISO_PATTERN)));
    return table;
}

// The "iso" text by the general parse: an instant ("Z") comes back in local time.
Value JSONDateTimeConverter::Deserialize(const Value& obj) const {
    return Value(runtime::ParseDateTime(Entry(obj, "iso").As<std::string>()));
}

// ---- Keyframe --------------------------------------------------------------------------------

bool JSONKeyFrameConverter::IsCanBeDeserialized(std::string_view typeName) const { return typeName == TYPE_NAME; }

bool JSONKeyFrameConverter::IsCanBeDeserialized(const runtime::TypeInfo* type) const {
    return type == runtime::TypeOf<engine::Keyframe>();
}

// The seven entries in their fixed order.
Value JSONKeyFrameConverter::ToDictionary(const engine::Keyframe& key) {
    Value table = NewTable();
    auto& entries = table.As<runtime::ValueDictionary>().Items();
    entries.Set(Value("inTangent"), Value(key.inTangent));
    entries.Set(Value("outTangent"), Value(key.outTangent));
    entries.Set(Value("inWeight"), Value(key.inWeight));
    entries.Set(Value("outWeight"), Value(key.outWeight));
    entries.Set(Value("weightedMode"), Value(static_cast<int16_t>(key.weightedMode)));
    entries.Set(Value("time"), Value(key.time));
    entries.Set(Value("value"), Value(key.value));
    return table;
}

// A key from the seven entries.
engine::Keyframe JSONKeyFrameConverter::FromDictionary(const Value& dictionary) {
    engine::Keyframe key(ToSingle(Entry(dictionary, "time")), ToSingle(Entry(dictionary, "value")),
                         ToSingle(Entry(dictionary, "inTangent")), ToSingle(Entry(dictionary, "outTangent")),
                         ToSingle(Entry(dictionary, "inWeight")), ToSingle(Entry(dictionary, "outWeight")));
    key.weightedMode = static_cast<engine::WeightedMode>(ToInt16(Entry(dictionary, "weightedMode")));
    return key;
}

Value JSONKeyFrameConverter::Serialize(const Value& obj) const {
    return ToDictionary(obj.AsInstance<engine::Keyframe>());
}

Value JSONKeyFrameConverter::Deserialize(const Value& obj) const { return runtime::Box(FromDictionary(obj)); }

// ---- Animation curve -------------------------------------------------------------------------

bool JSONAnimationCurveConverter::IsCanBeDeserialized(std::string_view typeName) const {
    return typeName == TYPE_NAME;
}

bool JSONAnimationCurveConverter::IsCanBeDeserialized(const runtime::TypeInfo* type) const {
    return type == runtime::TypeOf<engine::AnimationCurve>();
}

// The keys as an array of keyframes; the writer passes each through the keyframe converter.
Value JSONAnimationCurveConverter::Serialize(const Value& obj) const {
    const engine::AnimationCurve& curve = obj.AsInstance<engine::AnimationCurve>();
    Value table = NewTable();
    auto& entries = table.As<runtime::ValueDictionary>().Items();
    entries.Set(Value(TYPE_KEY), Value(TYPE_NAME));
    entries.Set(Value("keys"), runtime::Box(runtime::Array<engine::Keyframe>(curve.Keys())));
    return table;
}

// A new curve with every key of the "keys" array.
Value JSONAnimationCurveConverter::Deserialize(const Value& obj) const {
    const Value& keys = Entry(obj, "keys");
    const std::vector<Value>* items = nullptr;
    if (keys.Is<runtime::ValueArray>()) items = &keys.As<runtime::ValueArray>().Items();
    else if (keys.Is<runtime::ValueList>()) items = &keys.As<runtime::ValueList>().Items();
    else throw runtime::InvalidCastError();
    engine::AnimationCurve curve;
    for (const Value& key : *items) curve.AddKey(JSONKeyFrameConverter::FromDictionary(key));
    return runtime::Box(curve);
}

}  // namespace MiniJSON
