// runtime/Culture.h - the number and date conventions that formatting and parsing follow
//
// A Culture is a plain record of separators, signs, patterns and names. The process has one
// current culture, the invariant one unless changed; composite formatting, ToString of numbers
// and dates and the parse functions follow it unless a caller passes a culture explicitly.
// Code that must be independent of the device's language passes Culture::Invariant().
// Tests switch the current culture for a scope with ScopedCulture.
//
// Thread safety: Current() may be read from any thread; a culture once made current stays
// alive for the life of the process, so a reference from Current() never dangles. Switching
// is meant for start-up and tests.
#pragma once

#include <array>
#include <string>

namespace runtime {

class Culture {
public:
    std::string name;                       // "" for the invariant culture

    // Numbers.
    std::string decimalSeparator = ".";     // between integer and fraction
    std::string groupSeparator = ",";       // between digit groups of "N" and "#,##0"
    int groupSize = 3;                      // digits per group
    std::string negativeSign = "-";
    std::string positiveSign = "+";
    std::string percentSymbol = "%";
    std::string nanSymbol = "NaN";
    std::string positiveInfinitySymbol = "Infinity";
    std::string negativeInfinitySymbol = "-Infinity";
    int numberDecimalDigits = 2;            // default digits of "F", "N" and "P"
    bool percentSymbolAfterSpace = true;    // "50.00 %" (invariant) rather than "50.00%"

    // Dates.
    std::string dateSeparator = "/";        // what "/" in a date pattern writes
    std::string timeSeparator = ":";        // what ":" in a date pattern writes
    std::string shortDatePattern = "MM/dd/yyyy";
    std::string longDatePattern = "dddd, dd MMMM yyyy";
    std::string shortTimePattern = "HH:mm";
    std::string longTimePattern = "HH:mm:ss";
    std::string monthDayPattern = "MMMM dd";
    std::string yearMonthPattern = "yyyy MMMM";
    std::string amDesignator = "AM";
    std::string pmDesignator = "PM";
    std::array<std::string, 12> monthNames{"January", "February", "March", "April", "May", "June",
                                           "July", "August", "September", "October", "November", "December"};
    std::array<std::string, 12> abbreviatedMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 7> dayNames{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    std::array<std::string, 7> abbreviatedDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

    // The invariant culture: the defaults above.
    static const Culture& Invariant();
    // The culture formatting and parsing follow when none is given.
    static const Culture& Current();
    // Makes a copy of `culture` current for the whole process.
    static void SetCurrent(const Culture& culture);

private:
    friend class ScopedCulture;
    static void RestoreCurrent(const Culture* kept);   // a culture Current() returned before
};

// Makes a culture current for the lifetime of the object, then restores the previous one.
class ScopedCulture {
public:
    explicit ScopedCulture(const Culture& culture);
    ~ScopedCulture();
    ScopedCulture(const ScopedCulture&) = delete;
    ScopedCulture& operator=(const ScopedCulture&) = delete;

private:
    const Culture* previous;                // kept alive by the culture store
};

}  // namespace runtime
