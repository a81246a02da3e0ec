// runtime/DateFormat.h - date-time and time span to text in standard and custom patterns
//
// Standard date formats are one letter: "d" short date, "D" long date, "t" short time,
// "T" long time, "g"/"G" short date with short/long time ("G" is MM/dd/yyyy HH:mm:ss in the
// invariant culture), "f"/"F" long date with short/long time, "M" month and day, "Y" year
// and month, "o" round trip (yyyy-MM-ddTHH:mm:ss.fffffffK), "s" sortable, "u" universal
// sortable, "r" RFC 1123 (converted to UTC). Longer formats are custom patterns: d dd ddd dddd,
// M MM MMM MMMM, y yy yyy yyyy, h hh H HH, m mm, s ss, f..fffffff, F..FFFFFFF, t tt, z zz zzz,
// K, ":" (time separator), "/" (date separator), 'quoted' and "quoted" literals, "\" escapes,
// "%" before a one-letter pattern; every other character is written as it is, so
// "yyyy-MM-ddTHH:mm:ssZ" writes T and Z as letters.
//
// Time span formats: "c" (also "" and "t"): [-][d.]hh:mm:ss[.fffffff]; "g": [-][d:]h:mm:ss[.FFFFFFF];
// "G": [-]d:hh:mm:ss.fffffff; custom patterns of d, h, hh, m, mm, s, ss, f, F, quotes and "\"
// escapes (unquoted ":" is an error there, as in the managed runtime).
// An unknown or malformed format raises FormatError.
#pragma once

#include "runtime/Culture.h"
#include "runtime/DateTime.h"
#include "runtime/TimeSpan.h"

#include <string>
#include <string_view>

namespace runtime {

// The text of a date-time in a standard or custom format ("" is "G").
std::string FormatDateTime(const DateTime& value, std::string_view format, const Culture& culture);

// The text of a time span in a standard or custom format ("" is "c").
std::string FormatTimeSpan(const TimeSpan& value, std::string_view format, const Culture& culture);

// The custom pattern a one-letter standard date format stands for in a culture; a longer
// format is returned unchanged. FormatError for an unknown letter.
std::string ExpandDatePattern(std::string_view format, const Culture& culture);

}  // namespace runtime
