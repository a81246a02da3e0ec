// framework/storage/SerializeUtility.cpp - field differences recorded as JSON and applied back
#include "framework/storage/SerializeUtility.h"

#include "framework/core/CustomDebug.h"
#include "framework/storage/Json.h"

namespace Serialization {

using runtime::Members;

namespace {

// FindFields and ApplyValue search with this same mask, so a non-public field that was recorded
// can also be found when it is written back. Narrowing it for one side would leave recorded
// entries without a target.
constexpr Members EVERY_INSTANCE_FIELD = Members::Instance | Members::Public | Members::NonPublic;

}  // namespace

// ---- Fields ------------------------------------------------------------------------------------

const runtime::FieldInfo* SerializeUtility::GetDeepField(const runtime::TypeInfo* type, std::string_view name,
                                                         Members flags) {
    return type == nullptr ? nullptr : type->FindFieldInHierarchy(name, flags);
}

std::vector<const runtime::FieldInfo*> SerializeUtility::GetDeepFields(const runtime::TypeInfo* type, Members flags) {
    std::vector<const runtime::FieldInfo*> fields;
    if (type == nullptr) return fields;
    // Constants are dropped too, since they hold no per-object value to record. The order of the
    // walk is kept, and FindFields relies on it to meet the derived field before the base one.
    for (const runtime::FieldInfo* field : type->FieldsInHierarchy(flags))
        if (!field->IsNotSerialized() && !field->IsLiteral()) fields.push_back(field);
    return fields;
}

// A field hidden by one of the same name in a derived type keeps the derived one's value.
runtime::OrderedDictionary<std::string, runtime::Value> SerializeUtility::FindFields(
    const runtime::Value& object, const std::optional<std::string>& attribute) {
    runtime::OrderedDictionary<std::string, runtime::Value> found;
    if (!attribute || object.IsNull()) return found;
    for (const runtime::FieldInfo* field : GetDeepFields(object.Type(), EVERY_INSTANCE_FIELD))
        if (field->HasAttribute(*attribute) && !found.ContainsKey(field->Name()))
            found.Set(field->Name(), field->GetValue(object));
    return found;
}

// Fields only one of the two has are ignored.
std::vector<SerializedField> SerializeUtility::DiffFields(const runtime::Value& original, const runtime::Value& instance,
                                                          const std::optional<std::string>& attribute) {
    // A null object or an absent attribute yields an empty dictionary here, so the result is then
    // an empty list and not an error.
    const auto changed = FindFields(instance, attribute);
    const auto reference = FindFields(original, attribute);
    std::vector<SerializedField> differences;
    for (const auto& [name, value] : changed) {
        const runtime::Value* before = reference.Find(name);
        if (before == nullptr) continue;
        // Comparing text makes two separately boxed values with equal content count as equal. With
        // 5 in the original and 7 in the instance, the texts "5" and "7" differ and "7" is what
        // gets recorded.
        const std::string text = MiniJSON::Json::Serialize(value);
        if (text == MiniJSON::Json::Serialize(*before)) continue;
        differences.push_back(SerializedField{name, text});
        CustomDebug::Log(name + " : " + value.ToString());
    }
    return differences;
}

// ---- SerializedField ---------------------------------------------------------------------------

void SerializedField::ApplyValue(const runtime::Value& obj) const {
    if (obj.IsNull()) return;
    const runtime::FieldInfo* target = SerializeUtility::GetDeepField(obj.Type(), field, EVERY_INSTANCE_FIELD);
    // A constant has no storage to write to, and without a field type there is nothing to
    // deserialize the text into.
    if (target == nullptr || target->IsLiteral() || target->FieldType() == nullptr) return;
    const runtime::TypeInfo* fieldType = target->FieldType();
    const runtime::Value result = MiniJSON::Json::Deserialize(jsonValue, fieldType);
    // The type is checked before the write, so a mismatch leaves the field as it was. A null
    // result is also dropped, which means applying a record cannot reset a field to null.
    if (result.IsNull() || !fieldType->IsAssignableFrom(result.Type())) return;
    target->SetValue(obj, result);
}

}  // namespace Serialization

RUNTIME_TYPE(Serialization::SerializedField, "Serialization.SerializedField") {
    type.Field("field", &Serialization::SerializedField::field);
    type.Field("jsonValue", &Serialization::SerializedField::jsonValue);
}
