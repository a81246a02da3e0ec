// framework/storage/JSONCustomConverter.h - a converter between one special type and a plain
// JSON-able value (a dictionary from string to object).
//
// The writer replaces a value of a converter's type with what Serialize gives before writing
// it; the reader hands a dictionary whose "__type" tag names a converter to its Deserialize.
// The tables of converters live in MiniJSON::Json.
#pragma once

#include <string_view>

#include "runtime/TypeRegistry.h"

namespace MiniJSON {

class JSONCustomConverter {
public:
    virtual ~JSONCustomConverter() = default;

    virtual bool IsCanBeDeserialized(std::string_view typeName) const = 0;        // its own tag?
    virtual bool IsCanBeDeserialized(const runtime::TypeInfo* type) const = 0;    // its own type?
    virtual runtime::Value Serialize(const runtime::Value& obj) const = 0;        // special -> plain
    virtual runtime::Value Deserialize(const runtime::Value& obj) const = 0;      // plain -> special
};

}  // namespace MiniJSON
