// runtime/Parse.h - text to numbers, booleans and date-times
//
// Numbers follow NumberStyles like the managed runtime: integers default to Integer (white
// space around, a leading sign), floats and doubles to Float | AllowThousands (white space,
// sign, decimal point, exponent, group separators in the integer part) and also read the
// culture's NaN and infinity symbols ("NaN", "Infinity", "-Infinity", case-insensitive).
// Separators and signs come from the culture passed in, Culture::Current() by default.
// Errors: FormatError for a text of the wrong form, OverflowError for a number outside the
// target type (an integer text with non-zero fraction digits is an overflow too; a float text
// beyond the largest finite value is an overflow, one below the smallest reads as zero).
// The TryParse forms never throw: they return false and leave `result` unchanged.
//
// Date-times: ParseDateTime reads ISO 8601 texts (yyyy-MM-dd, then "T" or a blank and
// HH:mm[:ss[.fffffff]], then "Z" or an offset such as +01:00) and the culture's short date
// with an optional time and AM/PM designator (MM/dd/yyyy HH:mm:ss in the invariant culture).
// A text with "Z" or an offset is an instant: by default it comes back as local time (kind
// Local); DateTimeStyles change that. ParseExactDateTime reads one pattern of DateFormat.h;
// ParseRoundTrip reads the "o" form and keeps its kind ("Z" is Utc, an offset Local, none
// Unspecified).
#pragma once

#include "runtime/Culture.h"
#include "runtime/DateTime.h"

#include <cstdint>
#include <string_view>

namespace runtime {

// What a number text may contain.
enum class NumberStyles : unsigned {
    None = 0,
    AllowLeadingWhite = 1,
    AllowTrailingWhite = 2,
    AllowLeadingSign = 4,
    AllowTrailingSign = 8,
    AllowParentheses = 16,
    AllowDecimalPoint = 32,
    AllowThousands = 64,
    AllowExponent = 128,
    Integer = 7,                                   // white space and a leading sign
    Number = 111,                                  // Integer, trailing sign, decimal point, thousands
    Float = 167,                                   // Integer, decimal point, exponent
    Any = 255,
};

constexpr NumberStyles operator|(NumberStyles a, NumberStyles b) { return NumberStyles(unsigned(a) | unsigned(b)); }
constexpr bool HasStyle(NumberStyles styles, NumberStyles flag) { return (unsigned(styles) & unsigned(flag)) != 0; }

// How ParseDateTime treats the time zone of a text.
enum class DateTimeStyles : unsigned {
    None = 0,                                      // instants become local time, others Unspecified
    AdjustToUniversal = 1,                         // instants (and assumed ones) become UTC
    AssumeLocal = 2,                               // a text without zone is local time
    AssumeUniversal = 4,                           // a text without zone is UTC
    RoundtripKind = 8,                             // "Z" gives Utc, an offset Local, none Unspecified
};

constexpr NumberStyles kFloatStyles = NumberStyles::Float | NumberStyles::AllowThousands;

// --- integers ---
int8_t ParseInt8(std::string_view text, NumberStyles styles = NumberStyles::Integer, const Culture& culture = Culture::Current());
uint8_t ParseUInt8(std::string_view text, NumberStyles styles = NumberStyles::Integer, const Culture& culture = Culture::Current());
int16_t ParseInt16(std::string_view text, NumberStyles styles = NumberStyles::Integer, const Culture& culture = Culture::Current());
uint16_t ParseUInt16(std::string_view text, NumberStyles styles = NumberStyles::Integer, const Culture& culture = Culture::Current());
int32_t ParseInt32(std::string_view text, NumberStyles styles = NumberStyles::Integer, const Culture& culture = Culture::Current());
uint32_t ParseUInt32(std::string_view text, NumberStyles styles = NumberStyles::Integer, const Culture& culture = Culture::Current());
int64_t ParseInt64(std::string_view text, NumberStyles styles = NumberStyles::Integer, const Culture& culture = Culture::Current());
uint64_t ParseUInt64(std::string_view text, NumberStyles styles = NumberStyles::Integer, const Culture& culture = Culture::Current());

bool TryParse(std::string_view text, int8_t& result, NumberStyles styles = NumberStyles::Integer, const Culture& culture = Culture::Current());
bool TryParse(std::string_view text, uint8_t& result, NumberStyles styles = NumberStyles::Integer, const Culture& culture = Culture::Current());
bool TryParse(std::string_view text, int16_t& result, NumberStyles styles = NumberStyles::Integer, const Culture& culture = Culture::Current());
bool TryParse(std::string_view text, uint16_t& result, NumberStyles styles = NumberStyles::Integer, const Culture& culture = Culture::Current());
bool TryParse(std::string_view text, int32_t& result, NumberStyles styles = NumberStyles::Integer, const Culture& culture = Culture::Current());
bool TryParse(std::string_view text, uint32_t& result, NumberStyles styles = NumberStyles::Integer, const Culture& culture = Culture::Current());
bool TryParse(std::string_view text, int64_t& result, NumberStyles styles = NumberStyles::Integer, const Culture& culture = Culture::Current());
bool TryParse(std::string_view text, uint64_t& result, NumberStyles styles = NumberStyles::Integer, const Culture& culture = Culture::Current());

// --- floating point ---
float ParseFloat(std::string_view text, NumberStyles styles = kFloatStyles, const Culture& culture = Culture::Current());
double ParseDouble(std::string_view text, NumberStyles styles = kFloatStyles, const Culture& culture = Culture::Current());
bool TryParse(std::string_view text, float& result, NumberStyles styles = kFloatStyles, const Culture& culture = Culture::Current());
bool TryParse(std::string_view text, double& result, NumberStyles styles = kFloatStyles, const Culture& culture = Culture::Current());

// --- booleans: "True" or "False" in any case, white space around ---
bool ParseBool(std::string_view text);
bool TryParse(std::string_view text, bool& result);

// --- date-times ---
DateTime ParseDateTime(std::string_view text, const Culture& culture = Culture::Current(),
                       DateTimeStyles styles = DateTimeStyles::None);
bool TryParseDateTime(std::string_view text, DateTime& result, const Culture& culture = Culture::Current(),
                      DateTimeStyles styles = DateTimeStyles::None);
DateTime ParseExactDateTime(std::string_view text, std::string_view format, const Culture& culture,
                            DateTimeStyles styles = DateTimeStyles::None);
bool TryParseExactDateTime(std::string_view text, std::string_view format, const Culture& culture,
                           DateTimeStyles styles, DateTime& result);
DateTime ParseRoundTrip(std::string_view text);    // the "o" form, kind kept

}  // namespace runtime
