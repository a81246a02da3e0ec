// framework/storage/JsonConvert.h - the second name of the JSON entry points
//
// SerializeObject and DeserializeObject behave exactly as Json::Serialize and
// Json::Deserialize (framework/storage/Json.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/storage/Json.h"

namespace MiniJSON {

class JsonConvert final {
public:
    // Compact JSON text of any value.
    static std::string SerializeObject(const runtime::Value& obj) { return Json::Serialize(obj); }
    template <typename T>
        requires(!std::is_convertible_v<const T&, runtime::Value>)
    static std::string SerializeObject(const T& obj) { return Json::Serialize(obj); }

    // One value of `type` from the start of the text; std::nullopt gives null.
    static runtime::Value DeserializeObject(std::optional<std::string_view> json, const runtime::TypeInfo* type) {
        return Json::Deserialize(json, type);
    }
    // The typed form; InvalidCastError when the result is neither null nor a T.
    template <typename T>
    static T DeserializeObject(std::optional<std::string_view> json) { return Json::Deserialize<T>(json); }

private:
    JsonConvert() = delete;
};

}  // namespace MiniJSON
