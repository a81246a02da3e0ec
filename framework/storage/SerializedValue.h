// framework/storage/SerializedValue.h - a tagged value cell of a few primitive kinds
//
// The cell keeps one live value in the field its parameterType names; the other fields stay
// as they are. The kind of a value is looked up in typeDict by its exact type: bool, int,
// float, string, the engine's base object type (when it is registered), Vector2 and Vector3.
// A type typeDict does not hold is a KeyNotFoundError; writing a value of another type than
// the kind's is an InvalidCastError (NullReferenceError for null into a value kind) and
// changes nothing. Kinds 8..14 read as null and ignore writes.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "framework/storage/SerializedType.h"
#include "runtime/TypeRegistry.h"

namespace Serialization {

class SerializedValue {
public:
    bool boolValue = false;                          // kind Boolean
    int32_t intValue = 0;                            // kind Integer
    float floatValue = 0.0f;                         // kind Float
    std::optional<std::string> stringValue;          // kind String (may be null)
    runtime::ObjectRef objectValue;                  // kind ObjectReference (may be empty)
    engine::Vector2 vector2Value;                    // kind Vector2
    engine::Vector3 vector3Value;                    // kind Vector3
    SerializedType parameterType{};                  // which field is live (0 until set)
    std::string parameterName;                       // the parameter the cell stands for

    // The exact types with a kind.
    static const std::unordered_map<const runtime::TypeInfo*, SerializedType>& typeDict();

    SerializedValue() = default;                     // all fields zero or empty
    SerializedValue(const runtime::Value& value, std::string name);       // kind of value, then value
    SerializedValue(const runtime::TypeInfo* pType, std::string name);    // kind only

    void SetParameterType(const runtime::TypeInfo* pType);                // KeyNotFoundError if unknown
    runtime::Value Value() const;                    // the live field, boxed; null for kinds 8..14
    void SetValue(const runtime::Value& value);      // into the live field (see the header)

private:
    static SerializedType KindOf(const runtime::TypeInfo* type);
};

}  // namespace Serialization
