// framework/storage/JSONParser.cpp - the lenient, typed JSON reader
//
// The tokenizer peeks at one character: "{", "[", ":", a double quote and the start of a
// number are left in place for the value reader, "}", "]" and "," are consumed; anything else
// is read as a word (up to white space, a WORD_BREAK character or the end): true, false, null
// or nothing (NONE). White space is any Unicode white space, decoded from the UTF-8 input.
//
// Numbers in the common plain forms (-?digits, and for floats the JSON grammar) are converted
// directly; other words go through the runtime's culture-aware parse, which gives the same
// result for the plain forms.
#include "framework/storage/JSONParser.h"

#include <charconv>
#include <cstring>
#include <limits>

#include "framework/storage/Json.h"
#include "runtime/Guid.h"
#include "runtime/Parse.h"

namespace MiniJSON {

using runtime::TypeInfo;
using runtime::TypeKind;
using runtime::Value;
using runtime::ValueKind;

namespace {

constexpr const char* TYPE_KEY = "__type";

// Keeps the nesting count right on every way out of a level.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth(depth) {
        if (++depth > JSONParser::MAX_DEPTH) {
            --depth;
            throw runtime::FormatError("The JSON text is nested more than " + std::to_string(JSONParser::MAX_DEPTH) +
                                       " levels deep.");
        }
    }
    ~DepthGuard() { --depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth;
};

// Appends a code point as UTF-8.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

constexpr uint32_t REPLACEMENT = 0xFFFD;

// The length of the valid UTF-8 sequence at text[at], or 0 when it is not one.
size_t Utf8Length(std::string_view text, size_t at, uint32_t* decoded = nullptr) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    uint32_t code = 0, minimum = 0;
    if (lead < 0x80) { if (decoded) *decoded = lead; return 1; }
    if (lead >= 0xC2 && lead <= 0xDF) { length = 2; code = lead & 0x1F; minimum = 0x80; }
    else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; code = lead & 0x0F; minimum = 0x800; }
    else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; code = lead & 0x07; minimum = 0x10000; }
    else return 0;
    if (at + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + k) & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    if (decoded) *decoded = code;
    return length;
}

// The value of a hexadecimal digit, or -1.
int HexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// -?digits: the integer form converted without the general parse.
bool IsPlainInteger(std::string_view word) {
    size_t i = word.size() > 0 && word[0] == '-' ? 1 : 0;
    if (i == word.size()) return false;
    for (; i < word.size(); ++i)
        if (!IsDigit(word[i])) return false;
    return true;
}

// The JSON number grammar (leading zeros allowed): the float form converted directly.
bool IsPlainReal(std::string_view word) {
    size_t i = 0;
    const size_t n = word.size();
    if (i < n && word[i] == '-') ++i;
    const size_t intStart = i;
    while (i < n && IsDigit(word[i])) ++i;
    if (i == intStart) return false;
    if (i < n && word[i] == '.') {
        const size_t fracStart = ++i;
        while (i < n && IsDigit(word[i])) ++i;
        if (i == fracStart) return false;
    }
    if (i < n && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        if (i < n && (word[i] == '+' || word[i] == '-')) ++i;
        const size_t expStart = i;
        while (i < n && IsDigit(word[i])) ++i;
        if (i == expStart) return false;
    }
    return i == n;
}

// A plain integer word into a signed 64-bit value; false when it is out of range.
bool PlainToInt64(std::string_view word, int64_t& result) {
    const bool negative = word[0] == '-';
    uint64_t magnitude = 0;
    for (size_t i = negative ? 1 : 0; i < word.size(); ++i) {
        const unsigned digit = static_cast<unsigned>(word[i] - '0');
        if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int64_t>::max());
    if (magnitude > limit) return false;
    result = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

// Whether the current culture writes negative numbers with "-", as the plain forms assume.
bool CultureUsesDash() { return runtime::Culture::Current().negativeSign == "-"; }

// An integer word as I in the current culture; false when it does not parse.
template <typename I>
bool ParseInteger(std::string_view word, I& result) {
    if (IsPlainInteger(word) && (word[0] != '-' || CultureUsesDash())) {
        if constexpr (std::is_unsigned_v<I>) {
            if (word[0] == '-') {  // only a negative zero fits
                for (size_t i = 1; i < word.size(); ++i)
                    if (word[i] != '0') return false;
                result = 0;
                return true;
            }
            uint64_t magnitude = 0;
            for (char ch : word) {
                const unsigned digit = static_cast<unsigned>(ch - '0');
                if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) return false;
                magnitude = magnitude * 10 + digit;
            }
            if (magnitude > std::numeric_limits<I>::max()) return false;
            result = static_cast<I>(magnitude);
            return true;
        } else {
            int64_t wide = 0;
            if (!PlainToInt64(word, wide)) return false;
            if (wide < std::numeric_limits<I>::min() || wide > std::numeric_limits<I>::max()) return false;
            result = static_cast<I>(wide);
            return true;
        }
    }
    return runtime::TryParse(word, result, runtime::NumberStyles::Integer, runtime::Culture::Current());
}

// A float or double word in the invariant culture; false when it does not parse.
template <typename F>
bool ParseReal(std::string_view word, F& result) {
    if (IsPlainReal(word)) {
        F value{};
        const auto converted = std::from_chars(word.data(), word.data() + word.size(), value);
        if (converted.ec == std::errc() && converted.ptr == word.data() + word.size()) {
            result = value;
            return true;
        }
    }
    return runtime::TryParse(word, result, runtime::kFloatStyles, runtime::Culture::Invariant());
}

// Whether a value's runtime type is exactly `type`.
bool IsExactly(const Value& value, const TypeInfo* type) {
    switch (type->Kind()) {
        case TypeKind::Primitive:
        case TypeKind::String:
        case TypeKind::DateTime:
        case TypeKind::Guid: return value.Kind() == type->BoxedKind();
        case TypeKind::Enum: return value.Kind() == ValueKind::Enum && value.As<runtime::EnumValue>().type == type;
        default: return !value.IsNull() && value.Type() == type;
    }
}

// Refuses a value that a typed collection of `type` cannot hold.
void CheckStorable(const Value& value, const TypeInfo* type, const char* parameter) {
    if (type->Kind() == TypeKind::Object) return;
    if (value.IsNull()) {
        if (type->IsValueType()) throw runtime::ArgumentNullError(parameter);
        return;
    }
    if (IsExactly(value, type) || type->IsAssignableFrom(value.Type())) return;
    throw runtime::ArgumentError("The value \"" + value.ToString() + "\" is not of type \"" + type->FullName() +
                                 "\" and cannot be used in this generic collection.");
}

// A text converted to a primitive type in the current culture.
Value ParsePrimitive(const std::string& text, const TypeInfo* type) {
    switch (type->BoxedKind()) {
        case ValueKind::Bool: return Value(runtime::ParseBool(text));
        case ValueKind::Char: {
            uint32_t code = 0;
            const size_t length = text.empty() ? 0 : Utf8Length(text, 0, &code);
            if (length == 0 || length != text.size() || code >= 0x10000)
                throw runtime::FormatError("String must be exactly one character long.");
            return Value(static_cast<char16_t>(code));
        }
        case ValueKind::Int8: return Value(runtime::ParseInt8(text));
        case ValueKind::UInt8: return Value(runtime::ParseUInt8(text));
        case ValueKind::Int16: return Value(runtime::ParseInt16(text));
        case ValueKind::UInt16: return Value(runtime::ParseUInt16(text));
        case ValueKind::Int32: return Value(runtime::ParseInt32(text));
        case ValueKind::UInt32: return Value(runtime::ParseUInt32(text));
        case ValueKind::Int64: return Value(runtime::ParseInt64(text));
        case ValueKind::UInt64: return Value(runtime::ParseUInt64(text));
        case ValueKind::Float: return Value(runtime::ParseFloat(text));
        case ValueKind::Double: return Value(runtime::ParseDouble(text));
        default: throw runtime::InvalidCastError();
    }
}

// A number, bool or char converted to a primitive type.
Value ConvertPrimitive(const Value& value, const TypeInfo* type) {
    switch (type->BoxedKind()) {
        case ValueKind::Bool: return Value(value.To<bool>());
        case ValueKind::Char: return Value(value.To<char16_t>());
        case ValueKind::Int8: return Value(value.To<int8_t>());
        case ValueKind::UInt8: return Value(value.To<uint8_t>());
        case ValueKind::Int16: return Value(value.To<int16_t>());
        case ValueKind::UInt16: return Value(value.To<uint16_t>());
        case ValueKind::Int32: return Value(value.To<int32_t>());
        case ValueKind::UInt32: return Value(value.To<uint32_t>());
        case ValueKind::Int64: return Value(value.To<int64_t>());
        case ValueKind::UInt64: return Value(value.To<uint64_t>());
        case ValueKind::Float: return Value(value.To<float>());
        case ValueKind::Double: return Value(value.To<double>());
        default: throw runtime::InvalidCastError();
    }
}

// The runtime's general conversion of a dictionary key to the key type.
Value ChangeType(const Value& key, const TypeInfo* type) {
    const bool convertible = key.IsNumeric() || key.Kind() == ValueKind::Bool || key.Kind() == ValueKind::Char ||
                             key.Kind() == ValueKind::String || key.Kind() == ValueKind::Enum ||
                             key.Kind() == ValueKind::DateTime;
    if (!convertible) throw runtime::InvalidCastError("Object must implement IConvertible.");
    switch (type->Kind()) {
        case TypeKind::String: return Value(key.ToString());
        case TypeKind::Primitive:
            return key.Is<std::string>() ? ParsePrimitive(key.As<std::string>(), type) : ConvertPrimitive(key, type);
        case TypeKind::DateTime:
            if (key.Is<std::string>()) return Value(runtime::ParseDateTime(key.As<std::string>()));
            break;
        default: break;
    }
    throw runtime::InvalidCastError("Invalid cast from '" + key.Type()->FullName() + "' to '" + type->FullName() + "'.");
}

}  // namespace

// ---- Entry -------------------------------------------------------------------------------------

JSONParser::JSONParser(std::string_view json) : json(json) {}

// One value of the type from the start of the text.
Value JSONParser::Parse(std::string_view json, const TypeInfo* type) {
    if (type == nullptr) throw runtime::ArgumentNullError("type");
    JSONParser parser(json);
    return parser.ParseValue(type);
}

const TypeInfo* JSONParser::objectType() { return runtime::TypeRegistry::Instance().ObjectType(); }

const TypeInfo* JSONParser::dictionaryType() { return runtime::TypeRegistry::Instance().DictionaryDefinition(); }

const TypeInfo* JSONParser::defaultDictionaryType() {
    return runtime::TypeOf<runtime::OrderedDictionary<std::string, Value>>();
}

// ---- Values ------------------------------------------------------------------------------------

// A type with a converter is read as a dictionary; the "__type" tag then converts it.
Value JSONParser::ParseValue(const TypeInfo* type) {
    const TOKEN token = NextToken();
    const TypeKind kind = type->Kind();
    if (kind != TypeKind::Object && kind != TypeKind::Primitive && kind != TypeKind::String) {
        const Json::ConverterTable& converters = Json::JsonConverters();
        if (converters.find(type) != converters.end()) return ParseDictionary(defaultDictionaryType());
    }
    return ParseByToken(token, type);
}

// The value the token starts, of the type.
Value JSONParser::ParseByToken(TOKEN token, const TypeInfo* type) {
    switch (token) {
        case TOKEN::CURLY_OPEN: return ParseObject(type);
        case TOKEN::SQUARED_OPEN: return ParseArray(type);
        case TOKEN::STRING: return ParseString(type);
        case TOKEN::NUMBER: return ParseNumber(type);
        case TOKEN::TRUE: return Value(true);
        case TOKEN::FALSE: return Value(false);
        default: return Value();
    }
}

// A dictionary of a dictionary type, a string-to-object one for the universal type, else an
// instance of the class.
Value JSONParser::ParseObject(const TypeInfo* type) {
    if (type->Kind() == TypeKind::Dictionary) return ParseDictionary(type);
    if (type->Kind() == TypeKind::Object) return ParseDictionary(defaultDictionaryType());
    return ParseInstance(type);
}

// Entries with keys of the key type, values of the value type; a "__type" tag that names a
// converter turns the whole dictionary into that converter's value.
Value JSONParser::ParseDictionary(const TypeInfo* type) {
    DepthGuard level(depth);
    const std::vector<const TypeInfo*>& arguments = type->GenericArguments();
    if (arguments.size() < 2) throw runtime::ArgumentError("The dictionary type '" + type->FullName() + "' has no key and value types.");
    const TypeInfo* keyType = arguments[0];
    const TypeInfo* valueType = arguments[1];
    Value result = Value::NewDictionary(type);
    runtime::ValueDictionary::Entries& entries = result.As<runtime::ValueDictionary>().Items();
    if (!AtEnd()) ++position;  // the "{"
    while (true) {
        const TOKEN token = NextToken();
        if (token == TOKEN::COMMA) continue;
        if (token == TOKEN::NONE) return Value();
        if (token == TOKEN::CURLY_CLOSE) break;
        Value key = ParseByToken(token, keyType);
        if (key.IsNull()) return Value();
        if (NextToken() != TOKEN::COLON) return Value();
        ++position;  // the ":"
        Value item = ParseValue(valueType);
        if (keyType->Kind() != TypeKind::Object && !IsExactly(key, keyType)) key = ChangeType(key, keyType);
        CheckStorable(item, valueType, "value");
        entries.Set(key, std::move(item));
    }
    if (const Value* tag = entries.Find(Value(TYPE_KEY)); tag != nullptr && tag->Is<std::string>()) {
        const Json::ConverterTagTable& converters = Json::JsonConvertersString();
        auto found = converters.find(tag->As<std::string>());
        if (found != converters.end()) return found->second->Deserialize(result);
    }
    return result;
}

// A new instance whose public fields are filled by name; a value is stored only when it is
// exactly of the field's type (or the field takes any value).
Value JSONParser::ParseInstance(const TypeInfo* type) {
    DepthGuard level(depth);
    if (type->Kind() == TypeKind::Array || !type->HasDefaultConstructor())
        throw runtime::NotSupportedError("No parameterless constructor defined for type '" + type->FullName() + "'.");
    Value instance = type->CreateInstance();
    while (true) {
        const TOKEN token = NextToken();
        if (token == TOKEN::NONE) return Value();
        if (token == TOKEN::CURLY_OPEN) {
            ++position;
            continue;
        }
        if (token == TOKEN::CURLY_CLOSE) return instance;
        if (token == TOKEN::COMMA) continue;
        const std::string name = ReadString();
        if (NextToken() != TOKEN::COLON) return Value();
        ++position;  // the ":"
        const runtime::FieldInfo* field =
            type->FindFieldInHierarchy(name, runtime::Members::Public | runtime::Members::Instance | runtime::Members::Static);
        const TypeInfo* fieldType = field != nullptr && !field->IsLiteral() ? field->FieldType() : nullptr;
        if (fieldType == nullptr) {
            ParseValue(objectType());
            continue;
        }
        const Value item = ParseValue(fieldType);
        if (!item.IsNull() && (fieldType->Kind() == TypeKind::Object || IsExactly(item, fieldType)))
            field->SetValue(instance, item);
    }
}

// A list of the element type; an array of it unless the requested type is generic. A colon
// where an item should be makes the whole array null, like any other malformed item.
Value JSONParser::ParseArray(const TypeInfo* type) {
    DepthGuard level(depth);
    runtime::TypeRegistry& registry = runtime::TypeRegistry::Instance();
    const TypeInfo* elementType = type->IsGenericType() ? type->GenericArguments()[0]
                                  : type->Kind() == TypeKind::Array ? type->ElementType()
                                                                    : objectType();
    std::vector<Value> items;
    if (!AtEnd()) ++position;  // the "["
    while (true) {
        const TOKEN token = NextToken();
        if (token == TOKEN::COMMA) continue;
        if (token == TOKEN::NONE) return Value();
        if (token == TOKEN::SQUARED_CLOSE) break;
        // A colon is never consumed by the tokenizer: read as an item it would repeat forever.
        if (token == TOKEN::COLON) return Value();
        Value item = ParseByToken(token, elementType);
        CheckStorable(item, elementType, "value");
        items.push_back(std::move(item));
    }
    if (type->IsGenericType()) {
        const TypeInfo* listType = type->Kind() == TypeKind::List ? type : registry.ListOf(elementType);
        return Value::NewList(listType, std::move(items));
    }
    static const TypeInfo* const objectArray = registry.ArrayOf(registry.ObjectType());
    const TypeInfo* arrayType = type->Kind() == TypeKind::Array ? type
                                : elementType == registry.ObjectType() ? objectArray
                                                                       : registry.ArrayOf(elementType);
    return Value::NewArray(arrayType, std::move(items));
}

// A string; an enumeration value or a GUID when the type asks for one.
Value JSONParser::ParseString(const TypeInfo* type) {
    std::string text = ReadString();
    if (type->IsEnum()) {
        try {
            return type->EnumValueOf(type->ParseEnum(text));
        } catch (const runtime::ArgumentError& error) {
            throw runtime::FormatError(error.Message());
        }
    }
    if (type->Kind() == TypeKind::Guid) return Value(runtime::Guid::Parse(text));
    return Value(std::move(text));
}

// A number word by the type (see the header); 0 when it does not parse.
Value JSONParser::ParseNumber(const TypeInfo* type) {
    const std::string_view word = NextWord();
    if (type->IsEnum()) {
        int32_t number = 0;
        if (!ParseInteger(word, number)) number = 0;
        return type->EnumValueOf(number);
    }
    switch (type->Kind() == TypeKind::Primitive ? type->BoxedKind() : ValueKind::Null) {
        case ValueKind::Int32: { int32_t n = 0; return Value(ParseInteger(word, n) ? n : 0); }
        case ValueKind::UInt32: { uint32_t n = 0; return Value(ParseInteger(word, n) ? n : 0u); }
        case ValueKind::Int64: { int64_t n = 0; return Value(ParseInteger(word, n) ? n : int64_t{0}); }
        case ValueKind::UInt64: { uint64_t n = 0; return Value(ParseInteger(word, n) ? n : uint64_t{0}); }
        case ValueKind::UInt8: { uint8_t n = 0; return Value(ParseInteger(word, n) ? n : uint8_t{0}); }
        case ValueKind::Int8: { int8_t n = 0; return Value(ParseInteger(word, n) ? n : int8_t{0}); }
        case ValueKind::Float: { float f = 0; return Value(ParseReal(word, f) ? f : 0.0f); }
        case ValueKind::Double: { double d = 0; return Value(ParseReal(word, d) ? d : 0.0); }
        default: break;
    }
    if (word.find_first_of(".eE") != std::string_view::npos) {
        float f = 0;
        return Value(ParseReal(word, f) ? f : 0.0f);
    }
    int32_t narrow = 0;
    if (ParseInteger(word, narrow)) return Value(narrow);
    int64_t wide = 0;
    if (ParseInteger(word, wide)) return Value(wide);
    return Value(int32_t{0});
}

// Characters up to an unescaped double quote or the end, after skipping the opening one.
std::string JSONParser::ReadString() {
    std::string text;
    if (!AtEnd()) ++position;  // the opening quote
    uint32_t pendingHigh = 0;  // a high surrogate from \u waiting for its low half
    const auto flushPending = [&] {
        if (pendingHigh != 0) AppendUtf8(text, REPLACEMENT);
        pendingHigh = 0;
    };
    const size_t size = json.size();
    const char* data = json.data();
    while (position < size) {
        // Plain ASCII runs are copied at once.
        size_t run = position;
        while (run < size) {
            const unsigned char ch = static_cast<unsigned char>(data[run]);
            if (ch == '"' || ch == '\\' || ch >= 0x80) break;
            ++run;
        }
        if (run > position) {
            flushPending();
            text.append(data + position, run - position);
            position = run;
            if (position >= size) break;
        }
        const unsigned char ch = static_cast<unsigned char>(data[position]);
        if (ch == '"') {
            ++position;
            break;
        }
        if (ch >= 0x80) {
            flushPending();
            const size_t length = Utf8Length(json, position);
            if (length == 0) {
                AppendUtf8(text, REPLACEMENT);
                ++position;
            } else {
                text.append(data + position, length);
                position += length;
            }
            continue;
        }
        // A backslash.
        ++position;
        if (position >= size) break;
        const char escaped = data[position];
        if (escaped == 'u') {
            int unit = 0;
            size_t digits = 0;
            while (digits < 4 && position + 1 + digits < size) {
                const int digit = HexValue(data[position + 1 + digits]);
                if (digit < 0) break;
                unit = unit * 16 + digit;
                ++digits;
            }
            if (digits < 4) {  // not an escape after all: it gives nothing
                ++position;
                continue;
            }
            position += 5;
            const uint32_t code = static_cast<uint32_t>(unit);
            if (code >= 0xD800 && code <= 0xDBFF) {
                flushPending();
                pendingHigh = code;
            } else if (code >= 0xDC00 && code <= 0xDFFF) {
                if (pendingHigh != 0) {
                    AppendUtf8(text, 0x10000 + ((pendingHigh - 0xD800) << 10) + (code - 0xDC00));
                    pendingHigh = 0;
                } else {
                    AppendUtf8(text, REPLACEMENT);
                }
            } else {
                flushPending();
                AppendUtf8(text, code);
            }
            continue;
        }
        flushPending();
        switch (escaped) {
            case '"':
            case '\\':
            case '/': text.push_back(escaped); ++position; continue;
            case 'b': text.push_back('\b'); ++position; continue;
            case 'f': text.push_back('\f'); ++position; continue;
            case 'n': text.push_back('\n'); ++position; continue;
            case 'r': text.push_back('\r'); ++position; continue;
            case 't': text.push_back('\t'); ++position; continue;
            default: break;
        }
        // Any other escaped character gives nothing; of a character outside the basic plane
        // (two code units) only the first half is dropped, the lone second half remains.
        uint32_t code = 0;
        const size_t length = Utf8Length(json, position, &code);
        if (length == 0) {
            ++position;
        } else {
            position += length;
            if (code >= 0x10000) AppendUtf8(text, REPLACEMENT);
        }
    }
    flushPending();
    return text;
}

// ---- Tokens ------------------------------------------------------------------------------------

// The next token; "}", "]" and "," and words are consumed, the others are left in place.
JSONParser::TOKEN JSONParser::NextToken() {
    EatWhitespace();
    if (AtEnd()) return TOKEN::NONE;
    switch (json[position]) {
        case '{': return TOKEN::CURLY_OPEN;
        case '}': ++position; return TOKEN::CURLY_CLOSE;
        case '[': return TOKEN::SQUARED_OPEN;
        case ']': ++position; return TOKEN::SQUARED_CLOSE;
        case ',': ++position; return TOKEN::COMMA;
        case '"': return TOKEN::STRING;
        case ':': return TOKEN::COLON;
        case '-':
        case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9': return TOKEN::NUMBER;
        default: break;
    }
    const std::string_view word = NextWord();
    if (word == "true") return TOKEN::TRUE;
    if (word == "false") return TOKEN::FALSE;
    if (word == "null") return TOKEN::NULL_;
    return TOKEN::NONE;
}

// Skips any Unicode white space (ASCII white space without a call).
void JSONParser::EatWhitespace() {
    while (!AtEnd()) {
        const unsigned char ch = static_cast<unsigned char>(json[position]);
        if (ch == ' ' || (ch >= '\t' && ch <= '\r')) {
            ++position;
            continue;
        }
        const size_t length = ch < 0xC2 ? 0 : WhiteSpaceLength(position);
        if (length == 0) return;
        position += length;
    }
}

// Characters up to white space, a word break or the end (consumed).
std::string_view JSONParser::NextWord() {
    const size_t start = position;
    while (!AtEnd()) {
        const unsigned char ch = static_cast<unsigned char>(json[position]);
        if (ch < 0x80) {
            if (ch == ' ' || (ch >= '\t' && ch <= '\r') || WORD_BREAK.find(static_cast<char>(ch)) != std::string_view::npos)
                break;
        } else if (WhiteSpaceLength(position) != 0) {
            break;
        }
        ++position;
    }
    return json.substr(start, position - start);
}

// The byte length of the white-space character at `at`: the ASCII ones (tab to carriage
// return and space), next line, no-break space and the other Unicode space separators.
size_t JSONParser::WhiteSpaceLength(size_t at) const {
    const unsigned char ch = static_cast<unsigned char>(json[at]);
    if (ch == ' ' || (ch >= '\t' && ch <= '\r')) return 1;
    if (ch < 0xC2) return 0;
    const auto next = [&](size_t k) -> unsigned {
        return at + k < json.size() ? static_cast<unsigned char>(json[at + k]) : 0u;
    };
    if (ch == 0xC2) return next(1) == 0x85 || next(1) == 0xA0 ? 2 : 0;
    if (ch == 0xE1) return next(1) == 0x9A && next(2) == 0x80 ? 3 : 0;
    if (ch == 0xE2) {
        if (next(1) == 0x80) {
            const unsigned third = next(2);
            return (third >= 0x80 && third <= 0x8A) || third == 0xA8 || third == 0xA9 || third == 0xAF ? 3 : 0;
        }
        return next(1) == 0x81 && next(2) == 0x9F ? 3 : 0;
    }
    if (ch == 0xE3) return next(1) == 0x80 && next(2) == 0x80 ? 3 : 0;
    return 0;
}

}  // namespace MiniJSON
