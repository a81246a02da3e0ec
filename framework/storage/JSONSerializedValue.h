// framework/storage/JSONSerializedValue.h - a cell that keeps any value as JSON text and a type name
//
// What the host serializer stores is `json` (the value's JSON text) and `type` (the value's
// registered type name, as TypeRegistry::Find accepts it); the live value is not stored. The
// host calls OnBeforeSerialize before it saves (the text is refreshed from the live value) and
// OnAfterDeserialize after it loads (the value is read back from the text as the named type;
// an empty name means the universal object type). Setting the value to null clears the type
// and the text, so the cell comes back empty after a load.
#pragma once

#include <string>

#include "runtime/TypeRegistry.h"

namespace Serialization {

class JSONSerializedValue {
    RUNTIME_REFLECTABLE(JSONSerializedValue);

public:
    const runtime::Value& Value() const { return _value; }   // the live value
    void SetValue(const runtime::Value& value);               // also rewrites type and json

    void OnBeforeSerialize();                                 // json from the live value, if any
    // Reads json as the stored type; ArgumentError when the type name is not known (the live
    // value then stays unset).
    void OnAfterDeserialize();

    const std::string& Json() const { return json; }          // the stored text
    const std::string& TypeName() const { return type; }      // the stored type name

private:
    std::string json;                                         // stored by the host
    std::string type;                                         // stored by the host
    runtime::Value _value;                                    // live only
};

}  // namespace Serialization
