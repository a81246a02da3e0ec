// framework/storage/SerializedValue.cpp - the tagged value cell and its type registration
#include "framework/storage/SerializedValue.h"

#include "engine/core/Object.h"
#include "runtime/Errors.h"

namespace Serialization {

using runtime::ValueKind;

namespace {

// Unboxes exactly a T (a value of another kind is a cast error; null a null reference).
template <typename T>
T Exactly(const runtime::Value& value) {
    // Null is tested first so that it is reported as a null reference and not as a wrong type.
    if (value.IsNull()) throw runtime::NullReferenceError();
    if constexpr (std::is_same_v<T, engine::Vector2> || std::is_same_v<T, engine::Vector3>) {
        // Both vector types are boxed as instances, so the kind alone cannot tell a Vector2 from a
        // Vector3. Comparing the type descriptor as well does.
        if (value.Kind() != ValueKind::Instance || value.As<runtime::Instance>().type != runtime::TypeOf<T>())
            throw runtime::InvalidCastError();
        return value.AsInstance<T>();
    } else {
        return value.As<T>();
    }
}

}  // namespace

// ---- Kinds ---------------------------------------------------------------------------------------

// Filled once; the engine's object type only when the engine registers it.
const std::unordered_map<const runtime::TypeInfo*, SerializedType>& SerializedValue::typeDict() {
    // The table is built on the first call and shared by all cells, with the language guaranteeing
    // a single initialization across threads. An object type registered after that first call is
    // not picked up.
    static const auto table = [] {
        std::unordered_map<const runtime::TypeInfo*, SerializedType> kinds = {
            {runtime::TypeOf<bool>(), SerializedType::Boolean},
            {runtime::TypeOf<int32_t>(), SerializedType::Integer},
            {runtime::TypeOf<float>(), SerializedType::Float},
            {runtime::TypeOf<std::string>(), SerializedType::String},
            {runtime::TypeOf<engine::Vector2>(), SerializedType::Vector2},
            {runtime::TypeOf<engine::Vector3>(), SerializedType::Vector3},
        };
        // This lookup may give null where the entries above expect a registered type, so the
        // object kind is added conditionally and a null key never enters the table through it.
        if (const runtime::TypeInfo* object = runtime::FindTypeOf<engine::Object>())
            kinds.emplace(object, SerializedType::ObjectReference);
        return kinds;
    }();
    return table;
}

// The kind of an exact type, or KeyNotFoundError.
SerializedType SerializedValue::KindOf(const runtime::TypeInfo* type) {
    const auto& kinds = typeDict();
    // The lookup compares descriptors and does not climb to base types, so a class derived from
    // engine::Object is not matched through its base.
    auto found = kinds.find(type);
    if (found == kinds.end())
        throw runtime::KeyNotFoundError("The given key '" + (type ? type->FullName() : std::string("null")) +
                                        "' was not present in the dictionary.");
    return found->second;
}

// ---- Construction ------------------------------------------------------------------------------

SerializedValue::SerializedValue(const runtime::Value& value, std::string name) {
    // A null value carries no type to take a kind from, so it is refused here even though String
    // and ObjectReference cells accept null later. To start such a cell empty, use the constructor
    // that takes a type.
    if (value.IsNull()) throw runtime::NullReferenceError();
    parameterType = KindOf(value.Type());
    parameterName = std::move(name);
    // The kind must be set before this call, because SetValue picks the field by parameterType.
    // With the tag still 0 it would drop the value without an error.
    SetValue(value);
}

// The value fields keep their defaults, so a new Integer cell reads 0 and a new String cell reads
// null. An unknown type throws before the cell exists.
SerializedValue::SerializedValue(const runtime::TypeInfo* pType, std::string name)
    : parameterType(KindOf(pType)), parameterName(std::move(name)) {}

// Switching the kind converts and clears nothing. A cell holding the integer 5 that is switched to
// Float reads floatValue, and switching it back reads 5 again. If KindOf throws, the old kind
// stays.
void SerializedValue::SetParameterType(const runtime::TypeInfo* pType) { parameterType = KindOf(pType); }

// ---- Value -------------------------------------------------------------------------------------

runtime::Value SerializedValue::Value() const {
    switch (parameterType) {
        case SerializedType::Boolean: return runtime::Value(boolValue);
        case SerializedType::Integer: return runtime::Value(intValue);
        case SerializedType::Float: return runtime::Value(floatValue);
        // An unset string reads as null, which keeps it distinct from a string that is set but
        // empty.
        case SerializedType::String: return stringValue ? runtime::Value(*stringValue) : runtime::Value();
        case SerializedType::ObjectReference: return runtime::Value(objectValue);
        case SerializedType::Vector2: return runtime::Box(vector2Value);
        case SerializedType::Vector3: return runtime::Box(vector3Value);
        // This also covers the tag 0 of a default-constructed cell, which reads as null until a
        // kind is set.
        default: return runtime::Value();
    }
}

// The value is converted before anything is stored, so a failed write changes nothing.
void SerializedValue::SetValue(const runtime::Value& value) {
    switch (parameterType) {
        // Exactly does no numeric conversion: writing the float 2.0 to an Integer cell throws, and
        // intValue keeps its previous number.
        case SerializedType::Boolean: boolValue = Exactly<bool>(value); break;
        case SerializedType::Integer: intValue = Exactly<int32_t>(value); break;
        case SerializedType::Float: floatValue = Exactly<float>(value); break;
        case SerializedType::String:
            // Null is a legal content for this kind, so it is handled here and does not go through
            // Exactly, which would throw.
            stringValue = value.IsNull() ? std::nullopt : std::optional<std::string>(value.As<std::string>());
            break;
        case SerializedType::ObjectReference:
            // Null becomes an empty reference, again bypassing Exactly.
            objectValue = value.IsNull() ? runtime::ObjectRef() : value.As<runtime::ObjectRef>();
            break;
        case SerializedType::Vector2: vector2Value = Exactly<engine::Vector2>(value); break;
        case SerializedType::Vector3: vector3Value = Exactly<engine::Vector3>(value); break;
        // The value is ignored without being checked, so a write to a cell with no kind set
        // succeeds but stores nothing.
        default: break;
    }
}

}  // namespace Serialization

// ---- Type registrations --------------------------------------------------------------------------

RUNTIME_TYPE(Serialization::SerializedType, "Serialization.SerializedType") {
    using Serialization::SerializedType;
    // The kinds without behaviour are registered as well, so their names are known to the type
    // registry even though cells of those kinds hold no value.
    type.Enumerator("Boolean", SerializedType::Boolean)
        .Enumerator("Integer", SerializedType::Integer)
        .Enumerator("Float", SerializedType::Float)
        .Enumerator("String", SerializedType::String)
        .Enumerator("ObjectReference", SerializedType::ObjectReference)
        .Enumerator("Vector2", SerializedType::Vector2)
        .Enumerator("Vector3", SerializedType::Vector3)
        .Enumerator("Vector4", SerializedType::Vector4)
        .Enumerator("Rect", SerializedType::Rect)
        .Enumerator("AnimationCurve", SerializedType::AnimationCurve)
        .Enumerator("Bounds", SerializedType::Bounds)
        .Enumerator("Gradient", SerializedType::Gradient)
        .Enumerator("Quaternion", SerializedType::Quaternion)
        .Enumerator("Generic", SerializedType::Generic);
}

RUNTIME_TYPE(Serialization::SerializedValue, "Serialization.SerializedValue") {
    using Serialization::SerializedValue;
    // All the value fields are registered, not just the live one, so code walking the fields also
    // sees stale or default contents. Value() is what selects the one that counts.
    type.Field("boolValue", &SerializedValue::boolValue);
    type.Field("intValue", &SerializedValue::intValue);
    type.Field("floatValue", &SerializedValue::floatValue);
    type.Field("stringValue", &SerializedValue::stringValue);
    type.Field("objectValue", &SerializedValue::objectValue);
    type.Field("vector2Value", &SerializedValue::vector2Value);
    type.Field("vector3Value", &SerializedValue::vector3Value);
    // Writing this field through the registry skips the KindOf lookup, so the tag can then name a
    // kind typeDict does not offer. The default branches in Value and SetValue cover that case.
    type.Field("parameterType", &SerializedValue::parameterType);
    type.Field("parameterName", &SerializedValue::parameterName);
}
