// framework/storage/JSONDateTimeConverter.h - date-times as {"__type":"DateTime","iso":...}
//
// Written in UTC to the second ("yyyy-MM-ddTHH:mm:ssZ", the colon being the current culture's
// time separator); read back with the runtime's general date-time parse, so a text ending in
// "Z" comes back as the same instant in local time.
#pragma once

#include "framework/storage/JSONCustomConverter.h"

namespace MiniJSON {

class JSONDateTimeConverter final : public JSONCustomConverter {
public:
    static constexpr const char* TYPE_NAME = "DateTime";       // the "__type" tag

    bool IsCanBeDeserialized(std::string_view typeName) const override;
    bool IsCanBeDeserialized(const runtime::TypeInfo* type) const override;
    runtime::Value Serialize(const runtime::Value& obj) const override;    // a tagged dictionary
    // FormatError when "iso" does not parse, KeyNotFoundError without it.
    runtime::Value Deserialize(const runtime::Value& obj) const override;
};

}  // namespace MiniJSON
