// framework/storage/JSONSerializedValue.cpp - JSON text cells and their type registration
#include "framework/storage/JSONSerializedValue.h"

#include "framework/storage/Json.h"

namespace Serialization {

// The value, its type name and its text together.
void JSONSerializedValue::SetValue(const runtime::Value& value) {
    _value = value;
    if (value.IsNull()) {
        type.clear();
        json.clear();
        return;
    }
    type = value.Type()->FullName();
    json = MiniJSON::Json::Serialize(value);
}

// Only the text is refreshed; the type name stays as it was.
void JSONSerializedValue::OnBeforeSerialize() {
    if (!_value.IsNull()) json = MiniJSON::Json::Serialize(_value);
}

// The type is resolved by name (the registry holds the framework's and the standard types).
void JSONSerializedValue::OnAfterDeserialize() {
    if (json.empty()) return;
    const runtime::TypeInfo* resolved = type.empty() ? runtime::TypeRegistry::Instance().ObjectType()
                                                     : runtime::TypeRegistry::Instance().Find(type);
    if (resolved == nullptr) throw runtime::ArgumentError("The type '" + type + "' of a JSON value is not known.");
    SetValue(MiniJSON::Json::Deserialize(json, resolved));
}

}  // namespace Serialization

RUNTIME_TYPE(Serialization::JSONSerializedValue, "Serialization.JSONSerializedValue") {
    using Serialization::JSONSerializedValue;
    type.Field("json", &JSONSerializedValue::json).Private();
    type.Field("type", &JSONSerializedValue::type).Private();
    type.Field("_value", &JSONSerializedValue::_value).Private().NonSerialized();
}
