// runtime/NumberFormat.h - number to text in the managed runtime's standard and custom formats
//
// Standard formats are a letter and an optional precision: "G" general ("G17"), "R" shortest
// round trip, "F" fixed ("f10"), "N" fixed with digit groups, "P" percent, "E" scientific,
// "D" decimal digits and "X" hexadecimal (integers only). Anything else is a custom pattern
// of "0", "#", ".", ",", "%", "E0", quoted literals, "\" escapes and ";" sections
// ("0.0", "0.##", "#,##0", "{0:0}" in a composite format).
//
// Digits: the default form of a double is "G" with 15 significant digits and of a float "G"
// with 7 (1.1f writes 1.1, 1.0/3 writes 0.333333333333333); "R" writes the shortest text that
// reads back to the same value in its own precision (1e-5 writes 1E-05, 1e20 writes 1E+20).
// "F", "N", "P", "E", "G" up to 15 (float: 7) and custom patterns start from 15 (float: 7)
// significant digits and round the last kept digit half away from zero, so "{0:0}" writes 2.5
// as 3 and -2.5 as -3. A value rounded to zero is written without a sign. "G16" and above
// and "R" use the exact binary value.
//
// Separators, signs and infinity/NaN symbols come from the culture passed in; the overloads
// without one use Culture::Current(). An invalid standard format raises FormatError.
#pragma once

#include "runtime/Culture.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace runtime {

// A signed integer of `byteSize` bytes (1, 2, 4 or 8; "X" writes that many bytes of a negative).
std::string FormatInteger(int64_t value, int byteSize, std::string_view format, const Culture& culture);
// An unsigned integer of `byteSize` bytes.
std::string FormatUnsigned(uint64_t value, int byteSize, std::string_view format, const Culture& culture);
// A 64-bit float.
std::string FormatDouble(double value, std::string_view format, const Culture& culture);
// A 32-bit float, with its own precision (7 digits by default, 9 at most for "R").
std::string FormatFloat(float value, std::string_view format, const Culture& culture);

// The text of an integer of any width in a format ("" is "G") and culture.
template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
std::string ToString(T value, std::string_view format = {}, const Culture& culture = Culture::Current()) {
    if constexpr (std::is_signed_v<T>) return FormatInteger(int64_t(value), int(sizeof(T)), format, culture);
    else return FormatUnsigned(uint64_t(value), int(sizeof(T)), format, culture);
}

// The text of a double in a format ("" is "G", 15 significant digits) and culture.
inline std::string ToString(double value, std::string_view format = {}, const Culture& culture = Culture::Current()) {
    return FormatDouble(value, format, culture);
}

// The text of a float in a format ("" is "G", 7 significant digits) and culture.
inline std::string ToString(float value, std::string_view format = {}, const Culture& culture = Culture::Current()) {
    return FormatFloat(value, format, culture);
}

// "True" or "False".
inline std::string ToString(bool value) { return value ? "True" : "False"; }

}  // namespace runtime
