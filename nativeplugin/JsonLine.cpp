// nativeplugin/JsonLine.cpp - JSON lines through nlohmann::ordered_json

#include "nativeplugin/JsonLine.h"

namespace nativeplugin {

// "key":"value".
JsonLine& JsonLine::Add(std::string_view key, std::string_view value) {
    object[std::string(key)] = std::string(value);
    return *this;
}

// "key":"value" or "key":null.
JsonLine& JsonLine::Add(std::string_view key, const std::optional<std::string>& value) {
    object[std::string(key)] = value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
    return *this;
}

// "key":true or false.
JsonLine& JsonLine::Add(std::string_view key, bool value) {
    object[std::string(key)] = value;
    return *this;
}

// "key":42.
JsonLine& JsonLine::Add(std::string_view key, int64_t value) {
    object[std::string(key)] = value;
    return *this;
}

// "key":{...}.
JsonLine& JsonLine::AddObject(std::string_view key, const std::vector<std::pair<std::string, std::string>>& entries) {
    nlohmann::ordered_json inner = nlohmann::ordered_json::object();
    for (const auto& [name, value] : entries) inner[name] = value;
    object[std::string(key)] = std::move(inner);
    return *this;
}

// Compact, on one line; stray bytes (keys included) are replaced rather than refused.
std::string JsonLine::Text() const {
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace nativeplugin
