// runtime/Format.cpp - composite format parsing and argument rendering
#include "runtime/Format.h"

#include "runtime/DateFormat.h"
#include "runtime/Errors.h"
#include "runtime/NumberFormat.h"
#include "runtime/Value.h"

namespace runtime {

namespace {

// Expands composite format strings. FormatList copies literal text, parses each
// {index,width:format} item and has the indexed FormatArg render itself; FormatValues wraps boxed
// values and takes the same path under the current culture. Render picks a formatter by the
// argument's kind and hands boxed values on to RenderValue. Malformed text and an index past the
// argument list both throw FormatError, with different messages, so a partial result is never
// returned. Static initialization also hooks the float and double texts into ValueFormatting.
const char* const kBadFormat = "Input string was not in a correct format.";
const char* const kBadIndex = "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
constexpr size_t kLimit = 1000000;                 // largest index or alignment accepted

// Characters of a UTF-8 text (continuation bytes do not count).
size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    // Continuation bytes look like 10xxxxxx, so the mask leaves 0x80 for them alone. The two bytes
    // C3 A9 (é) count as 1, while a separate combining mark counts as a character of its own.
    for (const char ch : text) count += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return count;
}

// One UTF-16 code unit as UTF-8; a lone surrogate half becomes U+FFFD.
std::string CodeUnitText(char16_t unit) {
    uint32_t code = unit;
    if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
    std::string out;
    if (code < 0x80) {
        out.push_back(char(code));
    } else if (code < 0x800) {
        out.push_back(char(0xC0 | (code >> 6)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else {
        // Three bytes cover every remaining 16-bit unit: 0x20AC becomes E2 82 AC.
        out.push_back(char(0xE0 | (code >> 12)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
    return out;
}

// A boxed value's text in a format item's format.
std::string RenderValue(const Value& value, std::string_view format, const Culture& culture) {
    switch (value.Kind()) {
        case ValueKind::Null: return {};
        case ValueKind::Char: return CodeUnitText(value.As<char16_t>());
        // The second argument is the type's size in bytes, which the formatter could not tell from
        // the widened number.
        case ValueKind::Int8: return FormatInteger(value.As<int8_t>(), 1, format, culture);
        case ValueKind::UInt8: return FormatUnsigned(value.As<uint8_t>(), 1, format, culture);
        case ValueKind::Int16: return FormatInteger(value.As<int16_t>(), 2, format, culture);
        case ValueKind::UInt16: return FormatUnsigned(value.As<uint16_t>(), 2, format, culture);
        case ValueKind::Int32: return FormatInteger(value.As<int32_t>(), 4, format, culture);
        case ValueKind::UInt32: return FormatUnsigned(value.As<uint32_t>(), 4, format, culture);
        case ValueKind::Int64: return FormatInteger(value.As<int64_t>(), 8, format, culture);
        case ValueKind::UInt64: return FormatUnsigned(value.As<uint64_t>(), 8, format, culture);
        case ValueKind::Float: return FormatFloat(value.As<float>(), format, culture);
        case ValueKind::Double: return FormatDouble(value.As<double>(), format, culture);
        case ValueKind::DateTime: return FormatDateTime(value.As<DateTime>(), format, culture);
        case ValueKind::Guid: return value.As<Guid>().ToString(format);
        // The item's format and culture are not used for these kinds.
        default: return value.ToString();          // bool, string, enum name, collections
    }
}

// Reads a decimal number of at most kLimit; FormatError when there is no digit.
size_t ReadNumber(std::string_view format, size_t& pos) {
    if (pos >= format.size() || format[pos] < '0' || format[pos] > '9') throw FormatError(kBadFormat);
    size_t number = 0;
    while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9') {
        number = number * 10 + size_t(format[pos++] - '0');
        // Testing after every digit keeps the product below 10,000,000, so a long run of digits
        // cannot overflow. 999999 passes and 1000000 throws.
        if (number >= kLimit) throw FormatError(kBadFormat);
    }
    return number;
}

// Skips blanks inside a format item.
void SkipBlanks(std::string_view format, size_t& pos) {
    while (pos < format.size() && format[pos] == ' ') ++pos;
}

// The default texts of floats and doubles for runtime::Value, in the current culture.
std::string ValueFloatText(float value) { return FormatFloat(value, {}, Culture::Current()); }
// The culture is looked up on every call, so a later change of the current culture takes effect.
std::string ValueDoubleText(double value) { return FormatDouble(value, {}, Culture::Current()); }

// Installs the number texts above when the library is loaded.
const bool kValueFormattingInstalled = [] {
    // Runs as a side effect of initializing the constant. The language does not fix its order
    // relative to static initializers in other source files, so those must not count on the hooks
    // being set.
    ValueFormatting::Float = &ValueFloatText;
    ValueFormatting::Double = &ValueDoubleText;
    return true;
}();

}  // namespace

// Copies an argument, keeping text that points into its own buffer valid.
FormatArg& FormatArg::operator=(const FormatArg& other) {
    if (this == &other) return *this;
    kind = other.kind;
    whole = other.whole;
    byteSize = other.byteSize;
    floating = other.floating;
    ownedText = other.ownedText;
    // A view that starts at the other argument's own buffer would dangle once that argument is
    // gone, so it is redirected to the copy made above. A view of outside text is copied as it is,
    // and the caller's text must stay alive.
    const bool owned = other.text.data() == other.ownedText.data() && !other.ownedText.empty();
    text = owned ? std::string_view(ownedText) : other.text;
    dateTime = other.dateTime;
    timeSpan = other.timeSpan;
    guid = other.guid;
    value = other.value;
    return *this;
}

// The argument's text.
std::string FormatArg::Render(std::string_view format, const Culture& culture) const {
    switch (kind) {
        case Kind::Null: return {};
        case Kind::Bool: return whole != 0 ? "True" : "False";
        // Signed and unsigned arguments share this member; the cast brings the sign back.
        case Kind::Signed: return FormatInteger(int64_t(whole), byteSize, format, culture);
        case Kind::Unsigned: return FormatUnsigned(whole, byteSize, format, culture);
        // Narrowing back to float avoids showing digits that only the wider type has: 0.1f held as
        // a double is about 0.10000000149.
        case Kind::Float: return FormatFloat(float(floating), format, culture);
        case Kind::Double: return FormatDouble(floating, format, culture);
        case Kind::Text: return std::string(text);
        case Kind::DateTime: return FormatDateTime(*dateTime, format, culture);
        case Kind::TimeSpan: return FormatTimeSpan(*timeSpan, format, culture);
        case Kind::Guid: return guid->ToString(format);
        case Kind::Value: return RenderValue(*value, format, culture);
    }
    return {};
}

// Fills the format items of `format`.
std::string FormatList(const Culture& culture, std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    size_t pos = 0;
    while (pos < format.size()) {
        const char ch = format[pos];
        if (ch == '}') {
            if (pos + 1 < format.size() && format[pos + 1] == '}') {
                out.push_back('}');
                pos += 2;
                continue;
            }
            throw FormatError(kBadFormat);
        }
        if (ch != '{') {
            out.push_back(ch);
            ++pos;
            continue;
        }
        if (pos + 1 < format.size() && format[pos + 1] == '{') {
            out.push_back('{');
            pos += 2;
            continue;
        }
        // A format item.
        ++pos;
        // The index must directly follow the brace: "{ 0}" throws, while "{0 }" is accepted.
        const size_t index = ReadNumber(format, pos);
        SkipBlanks(format, pos);
        long width = 0;
        if (pos < format.size() && format[pos] == ',') {
            ++pos;
            SkipBlanks(format, pos);
            // The minus sign only selects left alignment and must touch the digits, so "{0,- 5}"
            // throws.
            const bool left = pos < format.size() && format[pos] == '-';
            if (left) ++pos;
            width = long(ReadNumber(format, pos));
            if (left) width = -width;
            SkipBlanks(format, pos);
        }
        std::string itemFormat;
        if (pos < format.size() && format[pos] == ':') {
            ++pos;
            for (;;) {
                if (pos >= format.size()) throw FormatError(kBadFormat);
                const char c = format[pos];
                // Doubled braces are tested before the closing one, so they bind from the left.
                // "{0:X}}}" gives the format "X}" and then closes, whereas "{0:X}}" takes both
                // braces as a literal and throws at the end of the text.
                if (c == '}' && pos + 1 < format.size() && format[pos + 1] == '}') {
                    itemFormat.push_back('}');
                    pos += 2;
                } else if (c == '{' && pos + 1 < format.size() && format[pos + 1] == '{') {
                    itemFormat.push_back('{');
                    pos += 2;
                } else if (c == '}') {
                    break;
                } else if (c == '{') {
                    throw FormatError(kBadFormat);
                } else {
                    itemFormat.push_back(c);
                    ++pos;
                }
            }
        }
        // Catches an item cut off by the end of the text, as in "{0", and stray characters after
        // the index or width, as in "{0x}".
        if (pos >= format.size() || format[pos] != '}') throw FormatError(kBadFormat);
        ++pos;
        // Checked only after the whole item has parsed, so a malformed item reports the format
        // message even when its index is also too large.
        if (index >= args.size()) throw FormatError(kBadIndex);
        const std::string text = args[index].Render(itemFormat, culture);
        const size_t length = CharacterCount(text);
        const size_t target = size_t(width < 0 ? -width : width);
        // The comparison keeps the unsigned subtraction from wrapping, and text longer than the
        // width is never cut. For the text "42", "{0,5}" puts three spaces before it and "{0,-5}"
        // three after it.
        const size_t padding = target > length ? target - length : 0;
        if (width > 0) out.append(padding, ' ');
        // Rendered text goes straight to the output and is not scanned again, so braces inside an
        // argument stay literal.
        out += text;
        if (width < 0) out.append(padding, ' ');
    }
    return out;
}

// Fills the format items with boxed values.
std::string FormatValues(std::string_view format, const std::vector<Value>& args) {
    std::vector<FormatArg> list;
    list.reserve(args.size());
    // With no values the list stays empty: plain text still formats, but any well-formed item
    // fails the index check.
    for (const Value& value : args) list.emplace_back(value);
    return FormatList(Culture::Current(), format, list);
}

}  // namespace runtime
