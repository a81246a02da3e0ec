// framework/storage/Json.h - the framework's JSON reader and writer: entry points and converters
//
// Writing turns any value into compact JSON (no white space): public instance fields of
// registered classes and structures by name in declaration order (null ones left out), lists
// and arrays, dictionaries in their own order (integer keys bare), "R" floats, enumerations as
// numbers (as names while JSONSerializer::SerializeEnumAsString is set), GUIDs as text and
// date-times and animation curves in the tagged form of their converters.
//
// Reading is lenient and typed: one value of the requested type is read from the start of the
// text and the rest is ignored. Malformed text gives null (or an object whose unreadable
// fields keep their defaults), numbers that do not parse give 0. Errors are raised only for
// values that cannot be stored where the type asks for them, unknown enumeration names,
// malformed GUIDs and date-times, and text nested deeper than JSONParser::MAX_DEPTH.
//
// Typed forms: Serialize(anything Box can box), Deserialize<T>(text) where T is what Unbox
// gives (a registered class or structure by value, std::shared_ptr<T> or std::optional<T> to
// see null, std::vector<T> for List<T>, runtime::Array<T>, OrderedDictionary<K,V>, Value).
// Thread safety: see JSONSerializer (one writer at a time); the reader keeps no shared state.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "framework/core/CustomDebug.h"
#include "framework/storage/JSONCustomConverter.h"
#include "runtime/TypeRegistry.h"

namespace MiniJSON {

class Json final {
public:
    using ConverterTable = std::unordered_map<const runtime::TypeInfo*, std::shared_ptr<JSONCustomConverter>>;
    using ConverterTagTable = std::unordered_map<std::string, std::shared_ptr<JSONCustomConverter>>;

    // ---- Writing ------------------------------------------------------------------------------
    static std::string Serialize(const runtime::Value& obj);           // compact JSON text
    template <typename T>
        requires(!std::is_convertible_v<const T&, runtime::Value>)
    static std::string Serialize(const T& obj) { return Serialize(runtime::Box(obj)); }

    // ---- Reading ------------------------------------------------------------------------------
    // One value of `type` from the start of the text; std::nullopt gives null.
    static runtime::Value Deserialize(std::optional<std::string_view> json, const runtime::TypeInfo* type);
    // The typed form; InvalidCastError when the result is neither null nor a T.
    template <typename T>
    static T Deserialize(std::optional<std::string_view> json);

    // ---- Diagnostics --------------------------------------------------------------------------
    // Logs the text of obj, the value read back from it, that value's type and its text.
    template <typename T>
    static void SerializeTest(const T& obj);

    // ---- Converters (filled once, on first use) -----------------------------------------------
    static const ConverterTable& JsonConverters();                     // type -> converter
    static const ConverterTagTable& JsonConvertersString();            // "__type" tag -> converter

private:
    Json() = delete;
};

// ---- Templates -----------------------------------------------------------------------------------

// Reads as T's registered type, then checks and unboxes the result.
template <typename T>
T Json::Deserialize(std::optional<std::string_view> json) {
    const runtime::TypeInfo* type = runtime::TypeOf<T>();
    const runtime::Value result = Deserialize(json, type);
    if (!result.IsNull() && !type->IsAssignableFrom(result.Type())) throw runtime::InvalidCastError();
    return runtime::Unbox<T>(result);
}

// Writes, reads back and writes again, logging each step.
template <typename T>
void Json::SerializeTest(const T& obj) {
    const runtime::Value boxed = runtime::Box(obj);
    const std::string text = Serialize(boxed);
    CustomDebug::Log(text);
    const runtime::Value result = Deserialize(text, runtime::TypeOf<T>());
    CustomDebug::Log(result);
    CustomDebug::Log(result.IsNull() ? std::string("null") : result.Type()->FullName());
    CustomDebug::Log(Serialize(result));
}

}  // namespace MiniJSON
