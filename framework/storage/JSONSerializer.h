// framework/storage/JSONSerializer.h - the JSON writer: one instance per call
//
// Compact output, strings escaped by UTF-16 code unit (control characters, every non-ASCII
// character and each half of a surrogate pair as \u and four lowercase hex digits), floats
// and doubles in their shortest round-trip text ("R", invariant culture). Values nested more
// than MAX_DEPTH levels deep (a collection that holds itself, for instance) are refused with
// an InvalidOperationError instead of running out of stack.
//
// SerializeEnumAsString is shared by every call and set back to false at the end of each, so
// the writer serves one thread at a time.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "framework/storage/Json.h"
#include "runtime/TypeRegistry.h"

namespace MiniJSON {

class JSONSerializer final {
public:
    static inline bool SerializeEnumAsString = false;           // enum names instead of numbers
    static constexpr int MAX_DEPTH = 512;                        // deepest nesting written

    // The JSON text of a value; resets SerializeEnumAsString.
    static std::string Serialize(const runtime::Value& obj);

    // Appends a float or double as the "R" format writes it in the invariant culture.
    static void AppendRoundTrip(std::string& out, float value);
    static void AppendRoundTrip(std::string& out, double value);
    // Appends a quoted, escaped string (UTF-8 in; invalid bytes are written as \ufffd).
    static void AppendString(std::string& out, std::string_view text);

private:
    explicit JSONSerializer(const Json::ConverterTable& converters) : converters(converters) {}

    void SerializeValue(const runtime::Value& value, int depth);
    void SerializeArray(const std::vector<runtime::Value>& items, int depth);
    void SerializeObject(const runtime::ValueDictionary& dictionary, int depth);
    void SerializeOther(const runtime::Value& value, int depth);          // fields of an instance
    const std::vector<const runtime::FieldInfo*>& FieldsOf(const runtime::TypeInfo* type);

    const Json::ConverterTable& converters;                      // Json::JsonConverters()
    std::string builder;                                          // the text so far
    std::unordered_map<const runtime::TypeInfo*, std::vector<const runtime::FieldInfo*>> fields;
};

}  // namespace MiniJSON
