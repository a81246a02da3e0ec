// framework/storage/SerializedField.h - one field of an object recorded as name and JSON text
//
// Made by SerializeUtility::DiffFields; ApplyValue writes the recorded value into the field of
// the same name (public or not, found up the base-type chain) of another object.
#pragma once

#include <string>

#include "runtime/TypeRegistry.h"

namespace Serialization {

class SerializedField {
public:
    std::string field;                                        // the field's name
    std::string jsonValue;                                    // its value as JSON text

    // Reads jsonValue as the field's type and stores it when the result is of that type;
    // a null object, a missing field or an unreadable text change nothing.
    void ApplyValue(const runtime::Value& obj) const;
};

}  // namespace Serialization
