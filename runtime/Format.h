// runtime/Format.h - composite formatting: runtime::Format("{0} and {1:0.0}", a, b)
//
// A format item is {index[,alignment][:format]}: the argument at `index`, written in its own
// format (numbers as NumberFormat.h, dates and time spans as DateFormat.h, a Guid as "D",
// "N", "B" or "P"), then padded with blanks to |alignment| characters, on the left for a
// positive alignment and on the right for a negative one. "{{" and "}}" write one brace.
// A malformed item or a lone brace raises FormatError, and so does an index past the last
// argument. A null argument (nullptr, an empty optional, a null Value) writes nothing.
//
// Arguments may be integers of every width, bool ("True"/"False"), char, float, double,
// strings, DateTime, TimeSpan, Guid, Version, runtime::Value and any type with a
// `std::string ToString() const` member (the item's format is then ignored). Format uses
// Culture::Current(); pass a culture first to choose another.
//
// This file also makes the current culture's default number text the way runtime::Value
// prints floats and doubles.
#pragma once

#include "runtime/Culture.h"
#include "runtime/DateTime.h"
#include "runtime/Guid.h"
#include "runtime/TimeSpan.h"
#include "runtime/Version.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

class Value;

// One argument of a composite format, referring to the caller's value for the call's duration.
class FormatArg {
public:
    FormatArg(std::nullptr_t) {}                                 // writes nothing
    FormatArg(bool value) : kind(Kind::Bool), whole(value ? 1 : 0) {}
    FormatArg(char value) : kind(Kind::Text), ownedText(1, value) { text = ownedText; }
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char16_t> &&
                 !std::same_as<T, char8_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>)
    FormatArg(T value)
        : kind(std::is_signed_v<T> ? Kind::Signed : Kind::Unsigned),
          whole(std::is_signed_v<T> ? uint64_t(int64_t(value)) : uint64_t(value)),
          byteSize(int(sizeof(T))) {}
    FormatArg(float value) : kind(Kind::Float), floating(value) {}
    FormatArg(double value) : kind(Kind::Double), floating(value) {}
    FormatArg(const char* value) : kind(value ? Kind::Text : Kind::Null), text(value ? value : "") {}
    FormatArg(std::string_view value) : kind(Kind::Text), text(value) {}
    FormatArg(const std::string& value) : kind(Kind::Text), text(value) {}
    FormatArg(const DateTime& value) : kind(Kind::DateTime), dateTime(&value) {}
    FormatArg(const TimeSpan& value) : kind(Kind::TimeSpan), timeSpan(&value) {}
    FormatArg(const Guid& value) : kind(Kind::Guid), guid(&value) {}
    FormatArg(const Version& value) : kind(Kind::Text), ownedText(value.ToString()) { text = ownedText; }
    FormatArg(const Value& value) : kind(Kind::Value), value(&value) {}
    template <typename T>
        requires requires(const T& t) { { t.ToString() } -> std::convertible_to<std::string>; }
    FormatArg(const T& object) : kind(Kind::Text), ownedText(object.ToString()) { text = ownedText; }
    template <typename T>
    FormatArg(const std::optional<T>& optional) : FormatArg(nullptr) {
        if (optional) *this = FormatArg(*optional);
    }

    FormatArg(const FormatArg& other) { *this = other; }
    FormatArg& operator=(const FormatArg& other);

    // The argument's text in a format item's format.
    std::string Render(std::string_view format, const Culture& culture) const;

private:
    enum class Kind { Null, Bool, Signed, Unsigned, Float, Double, Text, DateTime, TimeSpan, Guid, Value };

    Kind kind = Kind::Null;
    uint64_t whole = 0;                 // Bool, Signed (two's complement), Unsigned
    int byteSize = 8;                   // width of an integer, for "X"
    double floating = 0;                // Float (exactly the float), Double
    std::string_view text;              // Text: the caller's string or ownedText
    std::string ownedText;              // text made at construction
    const DateTime* dateTime = nullptr;
    const TimeSpan* timeSpan = nullptr;
    const Guid* guid = nullptr;
    const Value* value = nullptr;
};

// The composite format filled with the arguments, in a culture.
std::string FormatList(const Culture& culture, std::string_view format, std::span<const FormatArg> args);

// The composite format filled with boxed values (a log call's argument array), current culture.
std::string FormatValues(std::string_view format, const std::vector<Value>& args);

// The composite format filled with the arguments in the current culture.
template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatList(Culture::Current(), format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatList(Culture::Current(), format, list);
    }
}

// The composite format filled with the arguments in a given culture.
template <typename... Args>
std::string Format(const Culture& culture, std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatList(culture, format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatList(culture, format, list);
    }
}

}  // namespace runtime
