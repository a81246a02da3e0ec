// nativeplugin/JsonLine.h - one compact JSON object, written field by field
//
// The desktop classes keep their records as JSON lines (one object per line), written with
// nlohmann's JSON library. Members keep the order they were added in; adding a key again sets
// its value in place. Strings are escaped so that a value can never break out of its field or
// its line (quotes, backslashes and control characters are escaped), and bytes that are not
// valid UTF-8 become U+FFFD.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace nativeplugin {

class JsonLine {
public:
    JsonLine& Add(std::string_view key, std::string_view value);              // "key":"value"
    JsonLine& Add(std::string_view key, const std::optional<std::string>& value);  // null when absent
    JsonLine& Add(std::string_view key, const char* value) { return Add(key, std::string_view(value)); }
    JsonLine& Add(std::string_view key, const std::string& value) { return Add(key, std::string_view(value)); }
    JsonLine& Add(std::string_view key, bool value);                          // "key":true
    JsonLine& Add(std::string_view key, int64_t value);                       // "key":42
    // "key":{"k1":"v1",...} in the order given.
    JsonLine& AddObject(std::string_view key, const std::vector<std::pair<std::string, std::string>>& entries);
    std::string Text() const;                                                 // the object, no newline

private:
    nlohmann::ordered_json object = nlohmann::ordered_json::object();        // the fields so far
};

}  // namespace nativeplugin
