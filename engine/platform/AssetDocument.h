// engine/platform/AssetDocument.h - a strict JSON reader for the engine's data assets
//
// Settings assets are JSON documents of this shape:
//   { "type": "Snowpaint.Configuration.Config",
//     "fields": { "startPeingDelay": 1.0, "progressForStar": [0.6, 0.8, 0.95] } }
// The reader (nlohmann's JSON parser underneath) accepts standard JSON only (no comments, no
// trailing commas, no duplicate keys, strings in UTF-8), keeps object members in document order
// and remembers each value's line and column so errors can point at it. Numbers keep their
// source text, so 64-bit integers are read exactly. Nesting deeper than 256 is refused. Parse
// errors are runtime::FormatError with "<source>:<line>:<column>: <what>". Reading takes time
// linear in the size of the document.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// One JSON value with its position in the document.
class AssetValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind GetKind() const { return kind; }
    const char* KindName() const;                    // "null", "a boolean", "a number", ...
    bool IsNull() const { return kind == Kind::Null; }
    bool Bool() const { return boolean; }            // Bool values
    double Number() const { return number; }         // Number values (nearest double)
    bool IsIntegral() const;                         // a Number written without fraction or exponent
    const std::string& Text() const { return text; } // String values; a Number's source text
    const std::vector<AssetValue>& Items() const { return items; }  // Array values
    const std::vector<std::pair<std::string, AssetValue>>& Members() const { return members; }  // Object values
    const AssetValue* Find(std::string_view key) const;             // an Object's member, or nullptr
    int Line() const { return line; }                // 1-based position in the document
    int Column() const { return column; }

private:
    friend class AssetParser;
    friend class AssetDocument;
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<AssetValue> items;
    std::vector<std::pair<std::string, AssetValue>> members;
    int line = 1;
    int column = 1;
};

// A parsed settings document: the asset's type name and its field values.
class AssetDocument {
public:
    // Parses any JSON text; FormatError naming `source` on malformed input.
    static AssetValue ParseJson(std::string_view text, const std::string& source);
    // Parses a settings document; FormatError when it is not an object with a string "type"
    // and an object "fields" (which may be absent: no field values).
    static AssetDocument Parse(std::string_view text, const std::string& source);

    const std::string& TypeName() const { return typeName; }  // registered full type name
    const AssetValue& Fields() const { return fields; }       // an Object value
    const std::string& Source() const { return source; }      // where it was read from

private:
    std::string typeName;
    AssetValue fields;
    std::string source;
};

}  // namespace engine
