// framework/playgames/ZuPluginAnswer.h - reading the games plugin's JSON answers into records
//
// The plugin's answers are outside input: whatever the JSON reader raises for them (a nesting
// too deep, an unknown enumeration name, a value of the wrong kind in a list) is treated as an
// unreadable answer, never as an error on the plugin's thread. T is a registered record type.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/storage/JSONParser.h"
#include "runtime/Errors.h"
#include "runtime/TypeRegistry.h"

namespace ZuPluginAnswer {

// One record of type T from a JSON object; nullopt when the text is no such object.
template <class T>
std::optional<T> ReadRecord(const std::string& json) {
    try {
        const runtime::Value value = MiniJSON::JSONParser::Parse(json, runtime::TypeOf<T>());
        if (value.Kind() != runtime::ValueKind::Instance || value.Type() != runtime::TypeOf<T>()) return std::nullopt;
        return value.AsInstance<T>();
    } catch (const runtime::Error&) {
        return std::nullopt;
    }
}

// The records of a JSON array of T objects, null entries left out; nullopt when the text is no
// such array.
template <class T>
std::optional<std::vector<T>> ReadRecords(const std::string& json) {
    try {
        const runtime::Value value = MiniJSON::JSONParser::Parse(json, runtime::TypeOf<std::vector<T>>());
        const std::shared_ptr<runtime::ValueList> list = value.ListPointer();
        if (!list) return std::nullopt;
        std::vector<T> records;
        for (const runtime::Value& item : *list)
            if (item.Kind() == runtime::ValueKind::Instance && item.Type() == runtime::TypeOf<T>())
                records.push_back(item.AsInstance<T>());
        return records;
    } catch (const runtime::Error&) {
        return std::nullopt;
    }
}

}  // namespace ZuPluginAnswer
