// framework/storage/JSONSerializer.cpp - the compact JSON writer
//
// Numbers are formatted here rather than through the runtime's general formatting, which
// allocates per call: integers with std::to_chars, floats and doubles from their shortest
// digits laid out as "R" does (fixed notation unless the decimal exponent is above the
// digit count (at least 7 for floats, 15 for doubles) or below -4, then "E+XX").
#include "framework/storage/JSONSerializer.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "framework/storage/Json.h"

namespace MiniJSON {

using runtime::Value;
using runtime::ValueKind;

namespace {

constexpr char HEX_DIGITS[] = "0123456789abcdef";

// Sets SerializeEnumAsString back to false however the call ends.
struct EnumFlagReset {
    ~EnumFlagReset() { JSONSerializer::SerializeEnumAsString = false; }
};

// Appends \u and four lowercase hex digits.
void AppendUnicodeEscape(std::string& out, uint32_t unit) {
    char escape[6] = {'\\', 'u', HEX_DIGITS[(unit >> 12) & 0xF], HEX_DIGITS[(unit >> 8) & 0xF],
                      HEX_DIGITS[(unit >> 4) & 0xF], HEX_DIGITS[unit & 0xF]};
    out.append(escape, 6);
}

// Decodes one UTF-8 sequence at text[i]; advances i. Invalid input gives U+FFFD, one byte.
uint32_t DecodeUtf8(std::string_view text, size_t& i) {
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    int length = 0;
    uint32_t code = 0;
    uint32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) { length = 2; code = lead & 0x1F; minimum = 0x80; }
    else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; code = lead & 0x0F; minimum = 0x800; }
    else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; code = lead & 0x07; minimum = 0x10000; }
    else { ++i; return 0xFFFD; }
    if (i + static_cast<size_t>(length) > text.size()) { ++i; return 0xFFFD; }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<size_t>(k));
        if ((next & 0xC0) != 0x80) { ++i; return 0xFFFD; }
        code = (code << 6) | (next & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) { ++i; return 0xFFFD; }
    i += static_cast<size_t>(length);
    return code;
}

// True for bytes written as themselves: printable ASCII other than the quote and backslash.
inline bool IsPlain(unsigned char ch) { return ch >= 32 && ch <= 126 && ch != '"' && ch != '\\'; }

// Lays out shortest digits as the "R" format does, into `out` (64 characters are enough);
// returns the length written.
size_t LayoutGeneral(char* out, bool negative, const char* digits, int digitCount, int scale, int defaultDigits) {
    size_t n = 0;
    if (negative) out[n++] = '-';
    const int maxDigits = digitCount > defaultDigits ? digitCount : defaultDigits;
    const bool scientific = scale > maxDigits || scale < -3;
    int position = scientific ? 1 : scale;
    int next = 0;
    if (position > 0) {
        for (int i = 0; i < position; ++i) out[n++] = next < digitCount ? digits[next++] : '0';
    } else {
        out[n++] = '0';
    }
    if (next < digitCount || position < 0) {
        out[n++] = '.';
        for (; position < 0; ++position) out[n++] = '0';
        while (next < digitCount) out[n++] = digits[next++];
    }
    if (scientific) {
        const int exponent = scale - 1;
        out[n++] = 'E';
        out[n++] = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude >= 100) out[n++] = static_cast<char>('0' + magnitude / 100);
        out[n++] = static_cast<char>('0' + magnitude / 10 % 10);
        out[n++] = static_cast<char>('0' + magnitude % 10);
    }
    return n;
}

// A float or double in "R" form; non-finite values by their invariant names.
template <typename F>
void AppendFloating(std::string& out, F value, int defaultDigits) {
    if (std::isnan(value)) { out += "NaN"; return; }
    if (std::isinf(value)) { out += value > 0 ? "Infinity" : "-Infinity"; return; }
    if (value == 0) { out += std::signbit(value) ? "-0" : "0"; return; }
    char buffer[64];
    const char* const end = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific).ptr;
    // d[.ddd]e±XX: gather the digits, then the exponent.
    const char* cursor = buffer;
    const bool negative = *cursor == '-';
    if (negative) ++cursor;
    char digits[32];
    int digitCount = 0;
    for (; cursor < end && *cursor != 'e'; ++cursor)
        if (*cursor != '.') digits[digitCount++] = *cursor;
    ++cursor;  // the 'e'
    const bool negativeExponent = *cursor == '-';
    ++cursor;  // its sign
    int exponent = 0;
    for (; cursor < end; ++cursor) exponent = exponent * 10 + (*cursor - '0');
    if (negativeExponent) exponent = -exponent;
    while (digitCount > 1 && digits[digitCount - 1] == '0') --digitCount;
    char text[64];
    out.append(text, LayoutGeneral(text, negative, digits, digitCount, exponent + 1, defaultDigits));
}

// An integer in plain decimal.
template <typename I>
void AppendInteger(std::string& out, I value) {
    char buffer[24];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, written.ptr);
}

// The exact type a converter could be registered for; nullptr for kinds that have none.
const runtime::TypeInfo* ConvertibleTypeOf(const Value& value) {
    switch (value.Kind()) {
        case ValueKind::DateTime: return runtime::TypeOf<runtime::DateTime>();
        case ValueKind::Guid: return runtime::TypeOf<runtime::Guid>();
        case ValueKind::Instance: return value.As<runtime::Instance>().type;
        case ValueKind::Object: return value.As<runtime::ObjectRef>().type;
        case ValueKind::Enum: return value.As<runtime::EnumValue>().type;
        default: return nullptr;
    }
}

}  // namespace

// ---- Entry -------------------------------------------------------------------------------------

// The text of one value; the enum flag is reset even when writing fails.
std::string JSONSerializer::Serialize(const Value& obj) {
    EnumFlagReset reset;
    JSONSerializer serializer(Json::JsonConverters());
    serializer.SerializeValue(obj, 0);
    return std::move(serializer.builder);
}

// ---- Numbers and strings -----------------------------------------------------------------------

void JSONSerializer::AppendRoundTrip(std::string& out, float value) { AppendFloating(out, value, 7); }

void JSONSerializer::AppendRoundTrip(std::string& out, double value) { AppendFloating(out, value, 15); }

// Runs of plain bytes are copied at once; everything else is escaped by UTF-16 code unit.
void JSONSerializer::AppendString(std::string& out, std::string_view text) {
    out.push_back('"');
    size_t i = 0;
    while (i < text.size()) {
        size_t run = i;
        while (run < text.size() && IsPlain(static_cast<unsigned char>(text[run]))) ++run;
        out.append(text.data() + i, run - i);
        i = run;
        if (i >= text.size()) break;
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        switch (ch) {
            case '"': out += "\\\""; ++i; continue;
            case '\\': out += "\\\\"; ++i; continue;
            case '\b': out += "\\b"; ++i; continue;
            case '\f': out += "\\f"; ++i; continue;
            case '\n': out += "\\n"; ++i; continue;
            case '\r': out += "\\r"; ++i; continue;
            case '\t': out += "\\t"; ++i; continue;
            default: break;
        }
        if (ch < 0x80) {  // other control characters and DEL
            AppendUnicodeEscape(out, ch);
            ++i;
            continue;
        }
        const uint32_t code = DecodeUtf8(text, i);
        if (code >= 0x10000) {
            AppendUnicodeEscape(out, 0xD800 + ((code - 0x10000) >> 10));
            AppendUnicodeEscape(out, 0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            AppendUnicodeEscape(out, code);
        }
    }
    out.push_back('"');
}

// ---- Values ------------------------------------------------------------------------------------

// Converters first (repeatedly, while one applies), then by kind.
void JSONSerializer::SerializeValue(const Value& input, int depth) {
    if (depth > MAX_DEPTH)
        throw runtime::InvalidOperationError("The value is nested more than " + std::to_string(MAX_DEPTH) +
                                             " levels deep (does it contain itself?).");
    const Value* value = &input;
    Value converted;
    while (const runtime::TypeInfo* type = ConvertibleTypeOf(*value)) {
        auto found = converters.find(type);
        if (found == converters.end()) break;
        converted = found->second->Serialize(*value);
        value = &converted;
    }
    switch (value->Kind()) {
        case ValueKind::Null: builder += "null"; break;
        case ValueKind::String: AppendString(builder, value->As<std::string>()); break;
        case ValueKind::Bool: builder += value->As<bool>() ? "true" : "false"; break;
        case ValueKind::List: SerializeArray(value->As<runtime::ValueList>().Items(), depth); break;
        case ValueKind::Array: SerializeArray(value->As<runtime::ValueArray>().Items(), depth); break;
        case ValueKind::Dictionary: SerializeObject(value->As<runtime::ValueDictionary>(), depth); break;
        case ValueKind::Char: {
            const char16_t unit = value->As<char16_t>();
            if (unit < 0x80) {
                const char text = static_cast<char>(unit);
                AppendString(builder, std::string_view(&text, 1));
            } else {
                builder.push_back('"');
                AppendUnicodeEscape(builder, unit);
                builder.push_back('"');
            }
            break;
        }
        case ValueKind::Float: AppendRoundTrip(builder, value->As<float>()); break;
        case ValueKind::Double: AppendRoundTrip(builder, value->As<double>()); break;
        case ValueKind::Int8: AppendInteger(builder, value->As<int8_t>()); break;
        case ValueKind::UInt8: AppendInteger(builder, value->As<uint8_t>()); break;
        case ValueKind::Int16: AppendInteger(builder, value->As<int16_t>()); break;
        case ValueKind::UInt16: AppendInteger(builder, value->As<uint16_t>()); break;
        case ValueKind::Int32: AppendInteger(builder, value->As<int32_t>()); break;
        case ValueKind::UInt32: AppendInteger(builder, value->As<uint32_t>()); break;
        case ValueKind::Int64: AppendInteger(builder, value->As<int64_t>()); break;
        case ValueKind::UInt64: AppendInteger(builder, value->As<uint64_t>()); break;
        case ValueKind::Enum: {
            const runtime::EnumValue& entry = value->As<runtime::EnumValue>();
            if (SerializeEnumAsString && entry.type != nullptr) AppendString(builder, entry.type->EnumToString(entry.value));
            else AppendInteger(builder, entry.value);
            break;
        }
        case ValueKind::Guid: AppendString(builder, value->As<runtime::Guid>().ToString()); break;
        case ValueKind::DateTime:  // only without a converter for date-times: its text
            AppendString(builder, value->ToString());
            break;
        case ValueKind::Instance:
        case ValueKind::Object: SerializeOther(*value, depth); break;
    }
}

// "[" elements "," separated "]".
void JSONSerializer::SerializeArray(const std::vector<Value>& items, int depth) {
    builder.push_back('[');
    bool first = true;
    for (const Value& item : items) {
        if (!first) builder.push_back(',');
        first = false;
        SerializeValue(item, depth + 1);
    }
    builder.push_back(']');
}

// Keys by the same rules as values (so integer keys are bare), in the dictionary's order.
void JSONSerializer::SerializeObject(const runtime::ValueDictionary& dictionary, int depth) {
    builder.push_back('{');
    bool first = true;
    for (const auto& [key, item] : dictionary) {
        if (!first) builder.push_back(',');
        first = false;
        if (key.Is<std::string>()) AppendString(builder, key.As<std::string>());
        else SerializeValue(key, depth + 1);
        builder.push_back(':');
        SerializeValue(item, depth + 1);
    }
    builder.push_back('}');
}

// Public instance fields in declaration order; null fields are left out.
void JSONSerializer::SerializeOther(const Value& value, int depth) {
    if (value.Kind() == ValueKind::Object && !value.As<runtime::ObjectRef>().IsAlive()) {
        builder += "null";  // a destroyed engine object reads as null
        return;
    }
    const runtime::TypeInfo* type = value.Type();
    void* object = type->ObjectOf(value);
    builder.push_back('{');
    bool first = true;
    for (const runtime::FieldInfo* field : FieldsOf(type)) {
        const Value fieldValue = field->GetValueAt(object);
        if (fieldValue.IsNull()) continue;
        if (!first) builder.push_back(',');
        first = false;
        AppendString(builder, field->Name());
        builder.push_back(':');
        SerializeValue(fieldValue, depth + 1);
    }
    builder.push_back('}');
}

// The written fields of a type, found once per call.
const std::vector<const runtime::FieldInfo*>& JSONSerializer::FieldsOf(const runtime::TypeInfo* type) {
    auto found = fields.find(type);
    if (found != fields.end()) return found->second;
    std::vector<const runtime::FieldInfo*> written;
    for (const runtime::FieldInfo* field : type->FieldsInHierarchy(runtime::Members::Public | runtime::Members::Instance))
        if (!field->IsLiteral()) written.push_back(field);
    return fields.emplace(type, std::move(written)).first->second;
}

}  // namespace MiniJSON
