// framework/util/StringExtension.cpp - digit runs, removal, snake case, parsing and searches
#include "framework/util/StringExtension.h"

#include "runtime/Parse.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The short form of one run of n >= 4 digits: the leading digits, perhaps one decimal, the unit.
std::string ShortRun(std::string_view digits) {
    const size_t dropped = digits.size() >= 7 ? 6 : 3;
    const char unit = digits.size() >= 7 ? 'M' : 'k';
    const size_t kept = digits.size() - dropped;
    std::string text(digits.substr(0, kept));
    const char firstDropped = digits[kept];
    if (kept <= 2 && firstDropped != '0') {
        text += '.';
        text += firstDropped;
    }
    text += unit;
    return text;
}

}  // namespace

// ---- Shortening and removing ---------------------------------------------------------------------

// Runs are found from the end towards the start and each is shortened on its own.
std::string StringExtension::GetShortNumberForm(std::string_view s) {
    std::string text(s);
    size_t end = text.size();
    while (end > 0) {
        if (!IsDigit(text[end - 1])) {
            --end;
            continue;
        }
        size_t start = end;
        while (start > 0 && IsDigit(text[start - 1])) --start;
        if (end - start >= 4) text.replace(start, end - start, ShortRun(std::string_view(text).substr(start, end - start)));
        end = start;
    }
    return text;
}

// Every occurrence of removeChar dropped.
std::optional<std::string> StringExtension::RemoveChars(NullableText s, char removeChar) {
    if (!s) return std::nullopt;
    std::string result;
    result.reserve(s->size());
    for (char c : *s)
        if (c != removeChar) result += c;
    return result;
}

// Line feeds dropped.
std::optional<std::string> StringExtension::RemoveCharsNewline(NullableText s) { return RemoveChars(s, ASCII_NL); }

// Blanks dropped.
std::optional<std::string> StringExtension::RemoveCharsWhiteSpace(NullableText s) { return RemoveChars(s, ASCII_WS); }

// Bytes below 32 other than the line feed dropped.
std::optional<std::string> StringExtension::RemoveCharsControl(NullableText s) {
    if (!s) return std::nullopt;
    std::string result;
    result.reserve(s->size());
    for (char c : *s)
        if (static_cast<unsigned char>(c) >= 32 || c == ASCII_NL) result += c;
    return result;
}

// ---- Rewriting -----------------------------------------------------------------------------------

// From the end: each capital lowered, with an underscore before it unless it starts the text.
std::string StringExtension::PascalToSnakeCase(std::string_view s) {
    std::string result;
    result.reserve(s.size() + STANDARD_VARIABLE_NAME_MAX_WORDS_COUNT);
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= 'A' && c <= 'Z') {
            if (i > 0) result += UNDERSCORE_SYMBOL;
            result += static_cast<char>(c - 'A' + 'a');
        } else {
            result += c;
        }
    }
    return result;
}

// The text before the last match, replace, then the text after it.
std::string StringExtension::ReplaceLastOccurrence(std::string_view source, std::string_view find, std::string_view replace) {
    const size_t at = find.empty() ? std::string_view::npos : source.rfind(find);
    if (at == std::string_view::npos) return std::string(source);
    std::string result(source.substr(0, at));
    result += replace;
    result += source.substr(at + find.size());
    return result;
}

// ---- Parsing -------------------------------------------------------------------------------------

// A float of the current culture, or the default.
float StringExtension::ParseFloat(NullableText str, float defaultValue) {
    float value = 0.0f;
    return str && runtime::TryParse(*str, value) ? value : defaultValue;
}

// A 32-bit integer of the current culture, or the default.
int StringExtension::ParseInt(NullableText str, int defaultValue) {
    int32_t value = 0;
    return str && runtime::TryParse(*str, value) ? value : defaultValue;
}

// A 16-bit unsigned integer of the current culture, or the default.
uint16_t StringExtension::ParseUShort(NullableText str, uint16_t defaultValue) {
    uint16_t value = 0;
    return str && runtime::TryParse(*str, value) ? value : defaultValue;
}

// ---- Searches ------------------------------------------------------------------------------------

// The first byte the callback accepts.
int StringExtension::IndexOf(std::string_view s, const std::function<bool(char)>& callback) {
    for (size_t i = 0; i < s.size(); ++i)
        if (callback(s[i])) return static_cast<int>(i);
    return -1;
}

// The last byte the callback accepts.
int StringExtension::LastIndexOf(std::string_view s, const std::function<bool(char)>& callback) {
    for (size_t i = s.size(); i > 0; --i)
        if (callback(s[i - 1])) return static_cast<int>(i - 1);
    return -1;
}
