// framework/storage/JSONParser.h - the lenient, typed JSON reader: one instance per call
//
// Reads one value of a requested type from the start of a UTF-8 text; whatever follows it is
// ignored. The reader never reports malformed text by itself: missing colons, unknown words
// and premature ends make the enclosing object, array or dictionary null, numbers that do not
// parse become 0 and keys that match no field are skipped. What it does raise:
//   - a value that a typed list, array or dictionary cannot hold (ArgumentError,
//     ArgumentNullError for null into a value type) and a key that does not convert to the
//     dictionary's key type (the runtime's conversion errors);
//   - an enumeration name that is not defined, or a text read as a GUID that is none
//     (FormatError); a class without a parameterless constructor (NotSupportedError);
//   - text nested more than MAX_DEPTH objects and arrays deep (FormatError), so that no input
//     can exhaust the stack.
//
// Strings come back as UTF-8: escaped surrogate pairs are joined, a lone surrogate half and
// bytes that are not UTF-8 become U+FFFD.
//
// Numbers by the requested type: integer types parse the word in the current culture, float
// and double in the invariant culture; for anything else (the universal object type, 16-bit
// integers) a word with ".", "e" or "E" is a 32-bit float, otherwise a 32-bit integer, or a
// 64-bit one outside the 32-bit range; a word that does not parse is 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/TypeRegistry.h"

namespace MiniJSON {

class JSONParser final {
public:
    enum class TOKEN {
        NONE = 0,
        CURLY_OPEN = 1,
        CURLY_CLOSE = 2,
        SQUARED_OPEN = 3,
        SQUARED_CLOSE = 4,
        COLON = 5,
        COMMA = 6,
        STRING = 7,
        NUMBER = 8,
        TRUE = 9,
        FALSE = 10,
        NULL_ = 11,   // the word null
    };

    static constexpr std::string_view WORD_BREAK = "{}[],:\"";  // characters that end a word
    static constexpr int MAX_DEPTH = 512;                        // deepest nesting read

    // Reads one value of `type` from the start of `json`.
    static runtime::Value Parse(std::string_view json, const runtime::TypeInfo* type);

    static const runtime::TypeInfo* objectType();                // the universal object type
    static const runtime::TypeInfo* dictionaryType();            // Dictionary<,>
    static const runtime::TypeInfo* defaultDictionaryType();     // Dictionary<string,object>

private:
    explicit JSONParser(std::string_view json);

    // ---- Values ---------------------------------------------------------------------------
    runtime::Value ParseValue(const runtime::TypeInfo* type);
    runtime::Value ParseByToken(TOKEN token, const runtime::TypeInfo* type);
    runtime::Value ParseObject(const runtime::TypeInfo* type);
    runtime::Value ParseDictionary(const runtime::TypeInfo* type);
    runtime::Value ParseInstance(const runtime::TypeInfo* type);
    runtime::Value ParseArray(const runtime::TypeInfo* type);
    runtime::Value ParseString(const runtime::TypeInfo* type);
    runtime::Value ParseNumber(const runtime::TypeInfo* type);
    std::string ReadString();                                    // after the opening character
    void Enter();                                                // one level deeper, or refuses
    void Leave() { --depth; }

    // ---- Tokens ---------------------------------------------------------------------------
    TOKEN NextToken();
    void EatWhitespace();
    std::string_view NextWord();
    size_t WhiteSpaceLength(size_t at) const;                    // 0 when no white space there
    bool AtEnd() const { return position >= json.size(); }

    std::string_view json;                                       // the whole input
    size_t position = 0;                                         // next character to read
    int depth = 0;                                               // objects and arrays open
};

}  // namespace MiniJSON
