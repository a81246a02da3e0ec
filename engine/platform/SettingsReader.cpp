// engine/platform/SettingsReader.cpp - JSON values to registered field types
#include "engine/platform/SettingsReader.h"

#include <charconv>

#include "engine/platform/Log.h"
#include "runtime/Errors.h"
#include "runtime/TypeRegistry.h"

namespace engine {

using runtime::TypeInfo;
using runtime::TypeKind;
using runtime::Value;
using runtime::ValueKind;

namespace {

// Turns a parsed settings document into typed field values on an object described by the runtime
// type registry. ApplyFields looks up each document member as a field and hands its value to
// Convert, which picks a conversion by the target type's kind. Classes and structures lead from
// Convert back into ApplyFields, and list items, array items and dictionary entries back into
// Convert, so nesting is handled by recursion. Values that do not fit end in Mismatch, which
// throws a FormatError. Fields are written one at a time, so those set before an error stay
// changed on the object.
constexpr runtime::Members kInstanceFields =
    runtime::Members::Instance | runtime::Members::Public | runtime::Members::NonPublic;

// The error for a value that does not fit its field.
[[noreturn]] void Mismatch(const AssetValue& value, const TypeInfo& type, const std::string& asset,
                           const std::string& field, const std::string& detail = std::string()) {
    // Being [[noreturn]], this can end a branch in a function that returns a Value, with no return
    // statement after it.
    throw runtime::FormatError("Settings asset \"" + asset + "\": field \"" + field + "\" (line " +
                               std::to_string(value.Line()) + ") expects " + type.FullName() + " but holds " +
                               value.KindName() + (detail.empty() ? std::string() : " (" + detail + ")"));
}

// A number written as an integer, as a 64-bit value of either sign.
Value IntegerOf(const AssetValue& value, const TypeInfo& type, const std::string& asset, const std::string& field) {
    if (!value.IsIntegral()) Mismatch(value, type, asset, field, "not an integer: " + value.Text());
    const std::string& text = value.Text();
    int64_t signedValue = 0;
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // pointer is compared as well to be sure the whole text was read.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), signedValue);
    if (error == std::errc() && end == text.data() + text.size()) return Value(signedValue);
    // Only reached when the signed parse failed. 9223372036854775808 is one too large for int64_t
    // and is held here as unsigned; -9223372036854775809 fails both parses, since the unsigned one
    // accepts no minus sign.
    uint64_t unsignedValue = 0;
    auto [uend, uerror] = std::from_chars(text.data(), text.data() + text.size(), unsignedValue);
    if (uerror == std::errc() && uend == text.data() + text.size()) return Value(unsignedValue);
    Mismatch(value, type, asset, field, "out of range: " + text);
}

// The integer converted to the exact integer kind of the type.
Value NarrowInteger(const Value& wide, ValueKind kind) {
    // ConvertPrimitive catches the OverflowError of a narrowing To and reports it with the field
    // and line, so call this inside such a handler.
    switch (kind) {
        case ValueKind::Int8: return Value(wide.To<int8_t>());
        case ValueKind::UInt8: return Value(wide.To<uint8_t>());
        case ValueKind::Int16: return Value(wide.To<int16_t>());
        case ValueKind::UInt16: return Value(wide.To<uint16_t>());
        case ValueKind::Int32: return Value(wide.To<int32_t>());
        case ValueKind::UInt32: return Value(wide.To<uint32_t>());
        case ValueKind::Int64: return Value(wide.To<int64_t>());
        case ValueKind::UInt64: return Value(wide.To<uint64_t>());
        default: return wide;
    }
}

// bool, char, integers, float, double.
Value ConvertPrimitive(const AssetValue& value, const TypeInfo& type, const std::string& asset, const std::string& field) {
    const ValueKind kind = type.BoxedKind();
    if (kind == ValueKind::Bool) {
        if (value.GetKind() != AssetValue::Kind::Bool) Mismatch(value, type, asset, field);
        return Value(value.Bool());
    }
    if (kind == ValueKind::Char) {
        const std::string& text = value.Text();
        // The size counts bytes, so a character that takes several bytes in UTF-8 is refused, and
        // so is an empty string, before text[0] is looked at. The cast matters where char is
        // signed: a byte such as 0xE9 would otherwise be negative and pass the comparison.
        if (value.GetKind() != AssetValue::Kind::String || text.size() != 1 || static_cast<unsigned char>(text[0]) >= 0x80)
            Mismatch(value, type, asset, field, "one ASCII character expected");
        return Value(static_cast<char16_t>(text[0]));
    }
    if (value.GetKind() != AssetValue::Kind::Number) Mismatch(value, type, asset, field);
    const std::string& text = value.Text();
    if (kind == ValueKind::Float) {
        float number = 0.0f;  // parsed directly, so the nearest float is exact (no double rounding)
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // The limit is that of float, not double: 1e39 is refused here because the largest float
        // is about 3.4e38.
        if (error != std::errc() || end != text.data() + text.size()) Mismatch(value, type, asset, field, "out of range: " + text);
        return Value(number);
    }
    if (kind == ValueKind::Double) return Value(value.Number());
    try {
        // Two steps: 300 for a UInt8 field parses as a 64-bit integer, then overflows in
        // NarrowInteger, and the handler below turns that into a FormatError.
        return NarrowInteger(IntegerOf(value, type, asset, field), kind);
    } catch (const runtime::OverflowError&) {
        Mismatch(value, type, asset, field, "out of range: " + text);
    }
}

// A dictionary key from a member name: strings as they are, enumerations by name, other
// types read from the name as JSON text ("12", "true").
Value ConvertKey(const std::string& name, const AssetValue& at, const TypeInfo& keyType, const std::string& asset,
                 const std::string& field) {
    // Key errors get their own path, so a bad key can be told from a bad value under the same
    // field.
    const std::string path = field + " key \"" + name + "\"";
    if (keyType.Kind() == TypeKind::String) return Value(name);
    if (keyType.IsEnum()) {
        try {
            return keyType.EnumValueOf(keyType.ParseEnum(name));
        } catch (const runtime::Error&) {
            Mismatch(at, keyType, asset, path, "no such enumerator");
        }
    }
    AssetValue key;
    try {
        // The name is parsed as a small document of its own: 12 becomes a number that Convert can
        // check against the key type, while a bare word such as abc is not JSON and is reported as
        // a bad key.
        key = AssetDocument::ParseJson(name, asset);
    } catch (const runtime::FormatError&) {
        Mismatch(at, keyType, asset, path, "the key is not a " + keyType.FullName());
    }
    return SettingsReader::Convert(key, keyType, asset, path);
}

}  // namespace

// Field by field; unknown members are warned about and skipped.
void SettingsReader::ApplyFields(const AssetValue& fields, const TypeInfo& type, void* object, const std::string& assetName) {
    for (const auto& [name, value] : fields.Members()) {
        const runtime::FieldInfo* field = type.FindFieldInHierarchy(name, kInstanceFields);
        // A literal is a constant with no storage in the object, so it is treated like an unknown
        // name.
        if (field == nullptr || field->IsLiteral()) {
            Log::Warning("Settings asset \"" + assetName + "\": type " + type.FullName() + " has no field \"" + name +
                         "\" (line " + std::to_string(value.Line()) + "); it is ignored");
            continue;
        }
        // Done outside the try below, so an error from Convert keeps its own field and detail
        // instead of being wrapped a second time.
        Value converted = Convert(value, *field->FieldType(), assetName, name);
        // The field may be declared in a base class whose part of the object starts at another
        // address, so the pointer is adjusted to the declaring type before writing.
        void* owner = type.UpcastTo(object, field->DeclaringType());
        try {
            field->SetValueAt(owner, converted);
        } catch (const runtime::Error& error) {
            Mismatch(value, *field->FieldType(), assetName, name, error.what());
        }
    }
}

// Dispatch on the target type's kind.
Value SettingsReader::Convert(const AssetValue& value, const TypeInfo& type, const std::string& assetName,
                              const std::string& fieldPath) {
    using Kind = AssetValue::Kind;
    runtime::TypeRegistry& registry = runtime::TypeRegistry::Instance();
    switch (type.Kind()) {
        case TypeKind::Primitive: return ConvertPrimitive(value, type, assetName, fieldPath);
        case TypeKind::String:
            if (value.GetKind() != Kind::String) Mismatch(value, type, assetName, fieldPath);
            return Value(value.Text());
        case TypeKind::Enum:
            try {
                if (value.GetKind() == Kind::String) return type.EnumValueOf(type.ParseEnum(value.Text()));
                if (value.GetKind() == Kind::Number) return type.EnumValueOf(IntegerOf(value, type, assetName, fieldPath).ToInt64());
            } catch (const runtime::FormatError&) {
                // This handler must come before the general one: IntegerOf has already thrown a
                // full message, which would otherwise be replaced by "no such enumerator".
                throw;
            } catch (const runtime::Error&) {
                Mismatch(value, type, assetName, fieldPath, "no such enumerator: " + value.Text());
            }
            // Reached for values that are neither string nor number; it throws, so control never
            // falls into the next case.
            Mismatch(value, type, assetName, fieldPath);
        case TypeKind::Struct:
        case TypeKind::Class: {
            // Only a class can be null; null for a structure fails the object check below.
            if (value.IsNull() && type.Kind() == TypeKind::Class) return Value();
            if (value.GetKind() != Kind::Object) Mismatch(value, type, assetName, fieldPath);
            Value instance = type.CreateInstance();
            // ObjectOf gives the address inside the boxed instance, so fields are filled in place
            // and those the document omits keep what CreateInstance gave them.
            ApplyFields(value, type, type.ObjectOf(instance), assetName);
            return instance;
        }
        case TypeKind::List:
        case TypeKind::Array: {
            if (value.GetKind() != Kind::Array) Mismatch(value, type, assetName, fieldPath);
            std::vector<Value> items;
            // The index is added to the path, so the third item of progressForStar is reported as
            // progressForStar[2].
            for (size_t i = 0; i < value.Items().size(); ++i)
                items.push_back(Convert(value.Items()[i], *type.ElementType(), assetName,
                                        fieldPath + "[" + std::to_string(i) + "]"));
            return type.Kind() == TypeKind::List ? Value::NewList(&type, std::move(items))
                                                 : Value::NewArray(&type, std::move(items));
        }
        case TypeKind::Dictionary: {
            if (value.GetKind() != Kind::Object) Mismatch(value, type, assetName, fieldPath);
            Value dictionary = Value::NewDictionary(&type);
            const TypeInfo& keyType = *type.GenericArguments().at(0);
            const TypeInfo& valueType = *type.GenericArguments().at(1);
            for (const auto& [name, member] : value.Members())
                dictionary.As<runtime::ValueDictionary>().Items().Set(
                    ConvertKey(name, member, keyType, assetName, fieldPath),
                    Convert(member, valueType, assetName, fieldPath + "." + name));
            return dictionary;
        }
        case TypeKind::Object:
            // With no declared type to follow, the JSON kind decides the result.
            switch (value.GetKind()) {
                case Kind::Null: return Value();
                case Kind::Bool: return Value(value.Bool());
                case Kind::String: return Value(value.Text());
                case Kind::Number:
                    if (!value.IsIntegral()) return Value(value.Number());
                    // Whole numbers are boxed as Int64, so 12 gives an Int64 and 1.5 a double;
                    // 9223372036854775808 is an error here, although a UInt64 field would take it.
                    return Convert(value, *registry.Builtin(ValueKind::Int64), assetName, fieldPath);
                // Items are again of the universal object type, so each one picks its own type and
                // mixed or nested arrays work.
                case Kind::Array: return Convert(value, *registry.ListOf(registry.ObjectType()), assetName, fieldPath);
                case Kind::Object:
                    return Convert(value, *registry.DictionaryOf(registry.Builtin(ValueKind::String), registry.ObjectType()),
                                   assetName, fieldPath);
            }
            break;
        default: break;
    }
    Mismatch(value, type, assetName, fieldPath, "this type cannot be read from a settings asset");
}

}  // namespace engine
