// runtime/Parse.cpp - number, boolean and date-time parsing
#include "runtime/Parse.h"

#include "runtime/DateFormat.h"
#include "runtime/Errors.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace runtime {

namespace {

// One message serves every malformed number, while values that do not fit get a separate
// OverflowError text built from the type's name. Date-times have no such split: a wrong form and
// an impossible date both end in kBadDate.
const char* const kBadNumber = "Input string was not in a correct format.";
const char* const kBadDate = "String was not recognized as a valid DateTime.";

// White space as the number parser skips it.
bool IsWhite(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }
// Plain range checks accept ASCII digits only and do not depend on the C locale. Code that
// subtracts '0' from a character relies on this check having passed first.
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
// Maps only A to Z, by adding 32 ('A' is 65, 'a' is 97). Other bytes come back unchanged, so a
// non-ASCII letter in a month name or symbol matches only in the case the culture stores.
char Lower(char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch + 32) : ch; }

// ASCII comparison in any letter case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Lengths must agree first, since the loop below indexes both views with the same i.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// Consumes `token` at the front of `text` when it is there.
bool Eat(std::string_view& text, std::string_view token) {
    // An empty token never matches. Cultures may leave a separator or sign empty, and a match that
    // consumes nothing would keep the digit loop in Scan running forever. substr clamps to the
    // text's length, so a text shorter than the token simply compares unequal.
    if (token.empty() || text.substr(0, token.size()) != token) return false;
    text.remove_prefix(token.size());
    return true;
}

// The text without white space on the sides asked for.
std::string_view TrimWhite(std::string_view text, bool leading, bool trailing) {
    while (leading && !text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (trailing && !text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

// A scanned number: value = digits x 10^exponent.
struct ScannedNumber {
    bool negative = false;
    std::string digits;                            // no leading zeros
    // Power of ten that scales the digits: "1.5" is held as digits "15" with exponent -1, and
    // "1500" as "15" with exponent 2. Zero is held as empty digits with exponent 0.
    int64_t exponent = 0;
};

// Reads a number text under the styles, or nothing when its form is wrong.
std::optional<ScannedNumber> Scan(std::string_view text, NumberStyles styles, const Culture& culture) {
    ScannedNumber number;
    // White space is trimmed only here, at the outer ends. A blank between a sign and the digits,
    // or before a closing parenthesis, is not skipped and makes the text fail.
    text = TrimWhite(text, HasStyle(styles, NumberStyles::AllowLeadingWhite), HasStyle(styles, NumberStyles::AllowTrailingWhite));
    bool signSeen = false;
    bool parenthesis = false;
    if (HasStyle(styles, NumberStyles::AllowParentheses) && Eat(text, "(")) {
        parenthesis = true;
        number.negative = true;
        // The parenthesis counts as the sign, so neither a leading nor a trailing sign is read as
        // well: "(5)" gives -5, while "(-5)" stops at the minus with no digit seen and fails.
        signSeen = true;
    }
    if (!signSeen && HasStyle(styles, NumberStyles::AllowLeadingSign)) {
        if (Eat(text, culture.negativeSign)) {
            number.negative = true;
            signSeen = true;
        } else if (Eat(text, culture.positiveSign)) {
            signSeen = true;
        }
    }
    bool anyDigit = false;
    bool decimalSeen = false;
    int64_t fractionDigits = 0;
    // Takes digits, one decimal separator and group separators until something else appears. Group
    // separators count only after a first digit and before the decimal separator, and their
    // spacing is not checked, so "1,2,3" reads as 123 where "," is the group separator. Their
    // branch is empty because Eat has already consumed the text.
    while (!text.empty()) {
        const char ch = text.front();
        if (IsDigit(ch)) {
            anyDigit = true;
            // A zero is stored only after a non-zero digit, so "007" keeps "7". anyDigit is set
            // apart from this, because "0" is a valid number although it stores no digit.
            if (ch != '0' || !number.digits.empty()) number.digits.push_back(ch);
            if (decimalSeen) ++fractionDigits;
            text.remove_prefix(1);
        } else if (HasStyle(styles, NumberStyles::AllowDecimalPoint) && !decimalSeen && Eat(text, culture.decimalSeparator)) {
            decimalSeen = true;
        } else if (HasStyle(styles, NumberStyles::AllowThousands) && !decimalSeen && anyDigit &&
                   Eat(text, culture.groupSeparator)) {
        } else {
            break;
        }
    }
    // Rejects texts such as "", "-" or "." that hold no digit at all.
    if (!anyDigit) return std::nullopt;
    // Every fraction digit, also a dropped leading zero, lowers the exponent by one.
    number.exponent = -fractionDigits;
    if (HasStyle(styles, NumberStyles::AllowExponent) && !text.empty() && (text.front() == 'e' || text.front() == 'E')) {
        // The exponent is read from a copy, and text moves on only once a digit has been found.
        // For "1e" or "1e+" the "e" stays in text and the final emptiness check rejects the
        // number.
        std::string_view rest = text.substr(1);
        bool negativeExponent = false;
        if (Eat(rest, culture.negativeSign)) negativeExponent = true;
        else Eat(rest, culture.positiveSign);
        if (!rest.empty() && IsDigit(rest.front())) {
            int64_t exponent = 0;
            while (!rest.empty() && IsDigit(rest.front())) {
                // Stops accumulating once the value has nine digits, which keeps the arithmetic
                // within int64_t for exponents of any length. Further digits are still consumed,
                // and a value this large is far outside every target type anyway.
                if (exponent < 100000000) exponent = exponent * 10 + (rest.front() - '0');
                rest.remove_prefix(1);
            }
            number.exponent += negativeExponent ? -exponent : exponent;
            text = rest;
        }
    }
    // Comes after the exponent, so the sign is the last thing in the text, as in "5-" for -5. It
    // is skipped when a leading sign or parenthesis was already read.
    if (!signSeen && HasStyle(styles, NumberStyles::AllowTrailingSign)) {
        if (Eat(text, culture.negativeSign)) number.negative = true;
        else Eat(text, culture.positiveSign);
    }
    if (parenthesis && !Eat(text, ")")) return std::nullopt;
    // Whatever the enabled styles did not consume makes the whole text invalid; there is no
    // partial parse.
    if (!text.empty()) return std::nullopt;
    // Trailing zeros of the digits move into the exponent; fraction zeros then cancel out.
    while (!number.digits.empty() && number.digits.back() == '0') {
        // "1.50" arrives as "150" with exponent -2 and leaves as "15" with -1; "1.0" goes from
        // "10" with -1 to "1" with 0. After this loop a negative exponent means a real fraction,
        // which ToMagnitude depends on.
        number.digits.pop_back();
        ++number.exponent;
    }
    // "0.00" has no stored digits but exponent -2. Without the reset ToMagnitude would take it for
    // a number with a fraction and report an overflow.
    if (number.digits.empty()) number.exponent = 0;
    return number;
}

// Format means the text is not a number under the styles; Overflow means it is one, but the target
// type cannot hold it. The throwing parsers turn these into different errors, while TryWith treats
// both as failure.
enum class Outcome { Ok, Format, Overflow };

// The magnitude of a whole number, or an overflow.
Outcome ToMagnitude(const ScannedNumber& number, uint64_t limit, uint64_t& magnitude) {
    // Scan has already moved trailing zeros out of the digits, so "2.0" passes as 2 while "2.5"
    // ends here, as an overflow and not as a format error.
    if (number.exponent < 0) return Outcome::Overflow;         // non-zero fraction digits
    // The largest uint64_t, 18446744073709551615, has 20 digits, so anything longer cannot fit.
    // The check also bounds the loop below, which would otherwise run once for every zero of an
    // exponent like 1e999999999.
    if (number.digits.size() + size_t(number.exponent) > 20) return Outcome::Overflow;
    uint64_t value = 0;
    const size_t total = number.digits.size() + size_t(number.exponent);
    for (size_t i = 0; i < total; ++i) {
        // Positions past the stored digits are the zeros the exponent stands for: "12e2" yields 1,
        // 2, 0, 0.
        const unsigned digit = i < number.digits.size() ? unsigned(number.digits[i] - '0') : 0;
        // Tests value * 10 + digit > limit without computing a product that could wrap. With limit
        // 255 and value 25, digit 5 gives (255 - 5) / 10 = 25 and passes, while digit 6 gives 24
        // and overflows. limit - digit needs a limit of at least 9; the smallest one passed is
        // 127.
        if (value > (limit - digit) / 10) return Outcome::Overflow;
        value = value * 10 + digit;
    }
    magnitude = value;
    return Outcome::Ok;
}

// Parses an integer of type Int.
template <typename Int>
Outcome ParseWhole(std::string_view text, NumberStyles styles, const Culture& culture, Int& result) {
    const std::optional<ScannedNumber> number = Scan(text, styles, culture);
    if (!number) return Outcome::Format;
    uint64_t magnitude = 0;
    if constexpr (std::is_signed_v<Int>) {
        // Two's complement reaches one further below zero than above it: for int8_t the limit is
        // 127 for a positive text and 128 for a negative one.
        const uint64_t limit = number->negative ? uint64_t(std::numeric_limits<Int>::max()) + 1
                                                : uint64_t(std::numeric_limits<Int>::max());
        const Outcome outcome = ToMagnitude(*number, limit, magnitude);
        if (outcome != Outcome::Ok) return outcome;
        // Negating in unsigned arithmetic is defined even for the lowest value. For int8_t and
        // magnitude 128, 0 - 128 wraps to 2^64 - 128, whose low byte is -128; negating a signed
        // 128 after narrowing would not work.
        result = number->negative ? Int(0 - magnitude) : Int(magnitude);
    } else {
        const Outcome outcome = ToMagnitude(*number, std::numeric_limits<Int>::max(), magnitude);
        if (outcome != Outcome::Ok) return outcome;
        // A minus sign is allowed on zero only: "-0" gives 0 and "-1" overflows.
        if (number->negative && magnitude != 0) return Outcome::Overflow;
        result = Int(magnitude);
    }
    return Outcome::Ok;
}

// Parses an integer or throws the error the outcome names.
template <typename Int>
Int ParseWholeOrThrow(std::string_view text, NumberStyles styles, const Culture& culture, const char* typeName) {
    Int result{};
    // Overflow leaves the switch and reaches the throw below, so the function ends in either a
    // return of the parsed value or an exception.
    switch (ParseWhole(text, styles, culture, result)) {
        case Outcome::Ok: return result;
        case Outcome::Format: throw FormatError(kBadNumber);
        case Outcome::Overflow: break;
    }
    // typeName carries its own article, giving for example "Value was either too large or too
    // small for an Int32."
    throw OverflowError(std::string("Value was either too large or too small for ") + typeName + ".");
}

// The culture's NaN and infinity words, with an optional sign in front.
std::optional<double> NamedValue(std::string_view text, NumberStyles styles, const Culture& culture) {
    // Trims by the same styles as Scan, because ParseFloating hands the raw text to both. The
    // whole remaining text has to equal a symbol, so a word with anything after it falls through
    // to Scan.
    text = TrimWhite(text, HasStyle(styles, NumberStyles::AllowLeadingWhite), HasStyle(styles, NumberStyles::AllowTrailingWhite));
    const double infinity = std::numeric_limits<double>::infinity();
    if (EqualsIgnoreCase(text, culture.positiveInfinitySymbol)) return infinity;
    if (EqualsIgnoreCase(text, culture.negativeInfinitySymbol)) return -infinity;
    if (EqualsIgnoreCase(text, culture.nanSymbol)) return std::numeric_limits<double>::quiet_NaN();
    // The symbols as the culture writes them are accepted above under any style; only an extra
    // sign in front needs AllowLeadingSign. A minus before the positive infinity symbol gives
    // negative infinity, and a sign before NaN has no effect.
    if (HasStyle(styles, NumberStyles::AllowLeadingSign)) {
        std::string_view rest = text;
        if (Eat(rest, culture.positiveSign)) {
            if (EqualsIgnoreCase(rest, culture.positiveInfinitySymbol)) return infinity;
            if (EqualsIgnoreCase(rest, culture.nanSymbol)) return std::numeric_limits<double>::quiet_NaN();
        } else if (Eat(rest, culture.negativeSign)) {
            if (EqualsIgnoreCase(rest, culture.positiveInfinitySymbol)) return -infinity;
            if (EqualsIgnoreCase(rest, culture.nanSymbol)) return std::numeric_limits<double>::quiet_NaN();
        }
    }
    return std::nullopt;
}

// Parses a float or double, correctly rounded.
template <typename Float>
Outcome ParseFloating(std::string_view text, NumberStyles styles, const Culture& culture, Float& result) {
    // The named values are tried first, since Scan requires at least one digit and would report
    // them as malformed.
    if (const std::optional<double> named = NamedValue(text, styles, culture)) {
        result = Float(*named);
        return Outcome::Ok;
    }
    const std::optional<ScannedNumber> number = Scan(text, styles, culture);
    if (!number) return Outcome::Format;
    // Empty digits mean zero. It is answered here because the text built below would have no digit
    // in front of its "e". The sign is kept, so "-0" gives negative zero.
    if (number->digits.empty()) {
        result = number->negative ? -Float(0) : Float(0);
        return Outcome::Ok;
    }
    // Far outside the range the answer is known without converting.
    const int64_t magnitude = int64_t(number->digits.size()) + number->exponent;
    if (magnitude > 400) return Outcome::Overflow;
    if (magnitude < -400) {
        result = number->negative ? -Float(0) : Float(0);
        return Outcome::Ok;
    }
    // Rebuilds the number in the one form std::from_chars reads whatever the culture: "-1,5" with
    // a decimal comma becomes "-15e-1". A plus sign is left out, as from_chars does not accept
    // one.
    const std::string clean = (number->negative ? "-" : "") + number->digits + "e" + std::to_string(number->exponent);
    // Converting straight into Float rounds once. Going through double for a float would round
    // twice and could miss the nearest value.
    Float value{};
    const auto converted = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (converted.ec == std::errc::result_out_of_range) {
        // from_chars gives the same error for too large and too small, and leaves value unset. The
        // magnitude separates them: 1e39 as a float has magnitude 40 and overflows, while 1e-60
        // has -59 and becomes a zero with the text's sign.
        if (magnitude > 0) return Outcome::Overflow;
        value = number->negative ? -Float(0) : Float(0);
    }
    result = value;
    return Outcome::Ok;
}

// Parses a float or double or throws.
template <typename Float>
Float ParseFloatingOrThrow(std::string_view text, NumberStyles styles, const Culture& culture, const char* typeName) {
    Float result{};
    switch (ParseFloating(text, styles, culture, result)) {
        case Outcome::Ok: return result;
        case Outcome::Format: throw FormatError(kBadNumber);
        case Outcome::Overflow: break;
    }
    throw OverflowError(std::string("Value was either too large or too small for ") + typeName + ".");
}

// Runs a parser, writing the result only on success.
template <typename T, typename Parser>
bool TryWith(Parser parser, std::string_view text, NumberStyles styles, const Culture& culture, T& result) {
    // The parser writes into a local, so on a malformed or overflowing text the caller's variable
    // keeps its old value.
    T value{};
    if (parser(text, styles, culture, value) != Outcome::Ok) return false;
    result = value;
    return true;
}

// --- date-times ---

// The fields read from a date-time text before it becomes a DateTime.
struct DateParts {
    // The zeros stand for "not read". When hasDate stays false, Assemble replaces all three date
    // fields with today's.
    int year = 0, month = 0, day = 0;
    bool hasDate = false;
    int hour = 0, minute = 0, second = 0;
    // A tick is 100 ns, so seven fraction digits fill it exactly: ".5" becomes 5000000.
    int64_t fraction = 0;                          // ticks below one second
    int meridiem = -1;                             // -1 none, 0 AM, 1 PM
    enum class Zone { None, Utc, Offset } zone = Zone::None;
    // Minutes the written time is ahead of UTC, negative when behind; Assemble reads it for Offset
    // and Utc, where it stays 0 for Utc.
    int64_t offsetMinutes = 0;
};

// A read position over a text.
class Cursor {
public:
    // Holds a view and not a copy, so the text must outlive the cursor. Copying a cursor is cheap,
    // and the date readers use a copy to try a form without moving the original.
    explicit Cursor(std::string_view text) : rest(text) {}
    bool AtEnd() const { return rest.empty(); }
    // The NUL returned at the end is neither a digit nor a sign, so callers can test the result
    // without checking AtEnd first.
    char Peek() const { return rest.empty() ? '\0' : rest.front(); }
    std::string_view Rest() const { return rest; }
    void SkipWhite() { while (!rest.empty() && IsWhite(rest.front())) rest.remove_prefix(1); }
    // The qualified name is needed because this member hides the free function of the same name.
    bool Eat(std::string_view token) { return runtime::Eat(rest, token); }
    // Consumes `token` in any letter case.
    bool EatIgnoreCase(std::string_view token) {
        // substr clamps near the end of the text, and the length check in EqualsIgnoreCase then
        // rejects a token that is only partly there.
        if (token.empty() || !EqualsIgnoreCase(rest.substr(0, token.size()), token)) return false;
        rest.remove_prefix(token.size());
        return true;
    }
    // Reads minDigits..maxDigits decimal digits.
    bool Number(size_t minDigits, size_t maxDigits, int64_t& value, size_t* count = nullptr) {
        // Takes as many digits as it can up to maxDigits, so limits decide where adjacent fields
        // split: "0530" read with at most 2 gives 5 and leaves "30".
        size_t n = 0;
        int64_t result = 0;
        while (n < maxDigits && n < rest.size() && IsDigit(rest[n])) result = result * 10 + (rest[n++] - '0');
        // With too few digits nothing is consumed and value is left alone, so the caller can try
        // another form at the same position.
        if (n < minDigits) return false;
        rest.remove_prefix(n);
        value = result;
        if (count != nullptr) *count = n;
        return true;
    }
    bool Number(size_t minDigits, size_t maxDigits, int& value) {
        int64_t wide = 0;
        if (!Number(minDigits, maxDigits, wide)) return false;
        value = int(wide);
        return true;
    }

private:
    std::string_view rest;
};

// Years of two digits fall into 1950..2049.
int ExpandTwoDigitYear(int year) { return year < 50 ? 2000 + year : 1900 + year; }

// Reads "Z" or an offset "+hh", "+hh:mm", "+hhmm" into the parts.
bool ReadZone(Cursor& cursor, DateParts& parts) {
    if (cursor.Eat("Z") || cursor.Eat("z")) {
        parts.zone = DateParts::Zone::Utc;
        return true;
    }
    const char sign = cursor.Peek();
    if (sign != '+' && sign != '-') return false;
    // sign is a local copy, so viewing it stays valid while the cursor moves past the character.
    cursor.Eat(std::string_view(&sign, 1));
    int hours = 0;
    int minutes = 0;
    if (!cursor.Number(1, 2, hours)) return false;
    // The colon is optional, but minutes take two digits either way: "+05:30" and "+0530" both
    // read as 5 and 30, and "+5" leaves the minutes at 0.
    if (cursor.Eat(":")) {
        if (!cursor.Number(2, 2, minutes)) return false;
    } else if (IsDigit(cursor.Peek())) {
        if (!cursor.Number(2, 2, minutes)) return false;
    }
    if (hours > 14 || minutes > 59) return false;
    parts.zone = DateParts::Zone::Offset;
    // The sign applies to hours and minutes together: "+05:30" gives 330 and "-03:30" gives -210.
    parts.offsetMinutes = (sign == '-' ? -1 : 1) * (hours * 60 + minutes);
    return true;
}

// Reads fraction digits after a second, as ticks.
void ReadFraction(Cursor& cursor, DateParts& parts) {
    size_t count = 0;
    int64_t digits = 0;
    if (!cursor.Number(1, 7, digits, &count)) return;
    // Scales to seven digits, since the digits count from the decimal point: "25" was read as 25
    // with count 2 and becomes 2500000 ticks, a quarter of a second.
    for (size_t i = count; i < 7; ++i) digits *= 10;
    parts.fraction = digits;
    int64_t ignored = 0;
    cursor.Number(0, 100, ignored);                // digits past 100 ns are dropped
}

// Reads H:mm[:ss[.fffffff]] [AM|PM] [zone].
bool ReadTime(Cursor& cursor, DateParts& parts, const Culture& culture) {
    if (!cursor.Number(1, 2, parts.hour)) return false;
    // A plain colon is accepted beside the culture's own separator, so ISO times parse under every
    // culture.
    if (!cursor.Eat(culture.timeSeparator) && !cursor.Eat(":")) return false;
    if (!cursor.Number(2, 2, parts.minute)) return false;
    // Seconds are optional, but once a second separator has been consumed two digits must follow.
    if (cursor.Eat(culture.timeSeparator) || cursor.Eat(":")) {
        if (!cursor.Number(2, 2, parts.second)) return false;
        if (cursor.Eat(".") || cursor.Eat(culture.decimalSeparator)) ReadFraction(cursor, parts);
    }
    cursor.SkipWhite();
    // Eating an empty token fails, so a culture without AM and PM texts leaves meridiem at -1 and
    // the hour is taken as written.
    if (cursor.EatIgnoreCase(culture.amDesignator)) parts.meridiem = 0;
    else if (cursor.EatIgnoreCase(culture.pmDesignator)) parts.meridiem = 1;
    cursor.SkipWhite();
    ReadZone(cursor, parts);
    return true;
}

// Reads yyyy-MM-dd.
bool ReadIsoDate(Cursor& cursor, DateParts& parts) {
    // Works on a copy, so when this returns false ReadCultureDate starts from the same position.
    // Fields of parts may already have been written by then; they count only once hasDate is set,
    // and a later date reader overwrites them.
    Cursor probe = cursor;
    if (!probe.Number(4, 4, parts.year) || !probe.Eat("-") || !probe.Number(1, 2, parts.month) || !probe.Eat("-") ||
        !probe.Number(1, 2, parts.day)) {
        return false;
    }
    cursor = probe;
    parts.hasDate = true;
    return true;
}

// Reads three numbers in the order of the culture's short date pattern.
bool ReadCultureDate(Cursor& cursor, DateParts& parts, const Culture& culture) {
    const std::string& pattern = culture.shortDatePattern;
    // Only the order of the first y, M and d matters here; how often a letter repeats and which
    // separators the pattern holds are ignored.
    const size_t y = pattern.find('y');
    const size_t m = pattern.find('M');
    const size_t d = pattern.find('d');
    if (y == std::string::npos || m == std::string::npos || d == std::string::npos) return false;
    Cursor probe = cursor;
    int values[3] = {0, 0, 0};
    size_t digits[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // Besides the culture's separator, "/", "-" and "." are accepted, and they may differ
        // within one date. A time such as "10:30" normally fails here after its first number,
        // which lets ReadGeneral try it as a time.
        if (i > 0 && !probe.Eat(culture.dateSeparator) && !probe.Eat("/") && !probe.Eat("-") && !probe.Eat(".")) return false;
        int64_t value = 0;
        if (!probe.Number(1, 4, value, &digits[i])) return false;
        values[i] = int(value);
    }
    // Rank of each field in the pattern gives its position in the text.
    auto rank = [&](size_t position) { return int(position > y) + int(position > m) + int(position > d); };
    // For "M/d/yyyy" the letters stand at M 0, d 2 and y 4, so the ranks are month 0, day 1 and
    // year 2, and "3/14/2024" gives month 3, day 14, year 2024.
    parts.year = values[rank(y)];
    parts.month = values[rank(m)];
    parts.day = values[rank(d)];
    // Goes by the digits written and not by the value, so "24" becomes 2024 while "0024" stays
    // year 24.
    if (digits[rank(y)] <= 2) parts.year = ExpandTwoDigitYear(parts.year);
    cursor = probe;
    parts.hasDate = true;
    return true;
}

// The general parse: ISO 8601, the culture's short date, or a time alone.
bool ReadGeneral(std::string_view text, const Culture& culture, DateParts& parts) {
    Cursor cursor(text);
    cursor.SkipWhite();
    bool timeRead = false;
    if (ReadIsoDate(cursor, parts)) {
        // A "T" commits to a time, so one that cannot be read fails the whole text. Without it the
        // time is optional and is handled after the white space below.
        if (cursor.Eat("T") || cursor.Eat("t")) {
            if (!ReadTime(cursor, parts, culture)) return false;
            timeRead = true;
        }
    } else if (!ReadCultureDate(cursor, parts, culture)) {
        // Both date readers leave the cursor where it was when they fail, so a lone time is read
        // from its first character. hasDate stays false and Assemble supplies today's date.
        if (!ReadTime(cursor, parts, culture)) return false;
        timeRead = true;
    }
    cursor.SkipWhite();
    if (!timeRead && !cursor.AtEnd()) {
        if (!ReadTime(cursor, parts, culture)) return false;
    }
    cursor.SkipWhite();
    // Anything left over after the date, time and white space rejects the text.
    return cursor.AtEnd();
}

// Reads the text against one custom pattern.
bool ReadExact(std::string_view text, std::string_view pattern, const Culture& culture, DateParts& parts) {
    Cursor cursor(text);
    bool dateSeen = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char ch = pattern[i];
        // Length of the run of equal pattern characters, which selects the field's form ("d",
        // "dd", "ddd"). Cases that handle one character at a time set count back to 1, and the
        // step at the end of the loop skips what was used.
        size_t count = 1;
        while (i + count < pattern.size() && pattern[i + count] == ch) ++count;
        bool ok = true;
        switch (ch) {
            case 'd':
                if (count <= 2) {
                    // "dd" demands two digits, while "d" takes one or two.
                    ok = cursor.Number(count, 2, parts.day);
                    dateSeen = true;
                } else {
                    const auto& names = count == 3 ? culture.abbreviatedDayNames : culture.dayNames;
                    ok = false;
                    // The weekday name is consumed but neither stored nor compared with the date.
                    // Once ok is true the short circuit stops further names from being eaten.
                    // dateSeen is left alone, as a weekday alone gives no date.
                    for (const std::string& name : names) ok = ok || cursor.EatIgnoreCase(name);
                }
                break;
            case 'M':
                dateSeen = true;
                if (count <= 2) {
                    ok = cursor.Number(count, 2, parts.month);
                } else {
                    const auto& names = count == 3 ? culture.abbreviatedMonthNames : culture.monthNames;
                    ok = false;
                    // Stops at the first name that matches; the index counts from 0, hence the + 1
                    // for the month. Empty entries in the list cannot match.
                    for (size_t month = 0; month < names.size() && !ok; ++month) {
                        if (cursor.EatIgnoreCase(names[month])) {
                            parts.month = int(month) + 1;
                            ok = true;
                        }
                    }
                }
                break;
            case 'y': {
                dateSeen = true;
                if (count <= 2) {
                    ok = cursor.Number(count, 2, parts.year);
                    if (ok) parts.year = ExpandTwoDigitYear(parts.year);
                } else {
                    // Three letters accept three or four digits; four or more demand exactly as
                    // many digits as there are letters.
                    ok = cursor.Number(count, std::max<size_t>(count, 4), parts.year);
                }
                break;
            }
            case 'H':
            case 'h':
                // "H" and "h" read alike. The 12-hour meaning comes only from an AM or PM text,
                // which Assemble applies.
                ok = cursor.Number(std::min<size_t>(count, 2), 2, parts.hour);
                break;
            case 'm':
                ok = cursor.Number(std::min<size_t>(count, 2), 2, parts.minute);
                break;
            case 's':
                ok = cursor.Number(std::min<size_t>(count, 2), 2, parts.second);
                break;
            case 'f':
            case 'F': {
                if (count > 7) return false;
                size_t read = 0;
                int64_t digits = 0;
                // "f" requires every digit, "F" takes up to that many and possibly none. For "fff"
                // the text "123" is scaled by four tens to 1230000 ticks.
                ok = cursor.Number(ch == 'f' ? count : 0, count, digits, &read);
                for (size_t k = read; k < 7; ++k) digits *= 10;
                parts.fraction = digits;
                break;
            }
            case 't':
                // A single "t" matches only the first byte of the designator, longer runs match
                // all of it. AM is tried first, so it wins if both would match.
                if (cursor.EatIgnoreCase(count == 1 ? culture.amDesignator.substr(0, 1) : culture.amDesignator)) parts.meridiem = 0;
                else if (cursor.EatIgnoreCase(count == 1 ? culture.pmDesignator.substr(0, 1) : culture.pmDesignator)) parts.meridiem = 1;
                else ok = false;
                break;
            case 'z':
            case 'K':
                // At the end of the text "K" matches nothing and the zone stays None, so the
                // styles decide the kind.
                if (ch == 'K' && cursor.AtEnd()) break;
                ok = ReadZone(cursor, parts) || ch == 'K';   // K may be absent
                break;
            case ':':
                ok = cursor.Eat(culture.timeSeparator);
                // Repeated separators are matched one by one, each needing its own separator in
                // the text.
                count = 1;
                break;
            case '/':
                ok = cursor.Eat(culture.dateSeparator);
                count = 1;
                break;
            case '\'':
            case '"': {
                std::string literal;
                size_t j = i + 1;
                for (; j < pattern.size() && pattern[j] != ch; ++j) {
                    // A backslash inside quotes takes the next character literally, so a quote of
                    // the same kind can be part of the literal.
                    if (pattern[j] == '\\' && j + 1 < pattern.size()) ++j;
                    literal.push_back(pattern[j]);
                }
                // A quote that is never closed makes the pattern unusable, so nothing matches it.
                if (j >= pattern.size()) return false;
                ok = literal.empty() || cursor.Eat(literal);
                // Covers both quotes and everything between, so the loop goes on after the closing
                // quote.
                count = j - i + 1;
                break;
            }
            case '%':
                // Consumes no text; the mark only lets a single letter stand as a custom pattern,
                // as in "%d".
                count = 1;
                break;
            case '\\':
                if (i + 1 >= pattern.size()) return false;
                ok = cursor.Eat(pattern.substr(i + 1, 1));
                count = 2;
                break;
            default:
                // Other characters must appear exactly, in the same letter case. That includes a
                // "Z" in the pattern: it is matched as text and sets no zone.
                ok = cursor.Eat(std::string_view(&pattern[i], 1));
                count = 1;
                break;
        }
        if (!ok) return false;
        i += count - 1;
    }
    // One date field in the pattern is enough to turn off the fallback to today's date in
    // Assemble.
    parts.hasDate = dateSeen;
    if (!dateSeen) parts.year = 0;
    return cursor.AtEnd();
}

// The DateTime the parts describe, its kind chosen by the zone and the styles.
std::optional<DateTime> Assemble(DateParts parts, DateTimeStyles styles) {
    const auto has = [&](DateTimeStyles flag) { return (unsigned(styles) & unsigned(flag)) != 0; };
    if (!parts.hasDate) {
        // The clock is read once, so year, month and day belong together even around midnight.
        const DateTime today = DateTime::Now();
        parts.year = today.Year();
        parts.month = today.Month();
        parts.day = today.Day();
    }
    if (parts.meridiem >= 0) {
        if (parts.hour < 1 || parts.hour > 12) {
            // With AM or PM the hour must lie in 0 to 12, so "13:00 PM" is rejected.
            if (parts.hour != 0) return std::nullopt;
        }
        // The remainder turns 12 into 0 before the half day is added: 12 AM gives 0, 12 PM gives
        // 12 and 3 PM gives 15.
        parts.hour = parts.hour % 12 + (parts.meridiem == 1 ? 12 : 0);
    }
    DateTime wall;
    // The DateTime constructor and AddTicks report impossible fields by throwing. Catching Error
    // here turns that into an empty result, so the Try functions return false.
    try {
        wall = DateTime(parts.year, parts.month, parts.day, parts.hour, parts.minute, parts.second).AddTicks(parts.fraction);
    } catch (const Error&) {
        return std::nullopt;
    }
    if (parts.zone == DateParts::Zone::None) {
        // Without a zone in the text the styles say what the time means. AssumeUniversal is tested
        // first and wins if both assumptions are set; AdjustToUniversal then decides whether the
        // result is UTC or local.
        if (has(DateTimeStyles::AssumeUniversal)) {
            const DateTime utc = DateTime::SpecifyKind(wall, DateTimeKind::Utc);
            return has(DateTimeStyles::AdjustToUniversal) ? utc : utc.ToLocalTime();
        }
        if (has(DateTimeStyles::AssumeLocal)) {
            const DateTime local = DateTime::SpecifyKind(wall, DateTimeKind::Local);
            return has(DateTimeStyles::AdjustToUniversal) ? local.ToUniversalTime() : local;
        }
        // With neither assumption the fields are returned as read, with no conversion.
        return wall;
    }
    // Removes the offset to reach UTC: 12:00 at +02:00 is 10:00 UTC, and 12:00 at -03:30 is 15:30
    // UTC.
    const int64_t utcTicks = wall.Ticks() - parts.offsetMinutes * TimeSpan::TicksPerMinute;
    // A time close to either end of the calendar can leave the range once its offset is removed,
    // so the ticks are checked before a DateTime is made from them.
    if (utcTicks < DateTime::MinTicks || utcTicks > DateTime::MaxTicks) return std::nullopt;
    const DateTime utc(utcTicks, DateTimeKind::Utc);
    if (has(DateTimeStyles::AdjustToUniversal)) return utc;
    // Only a written "Z" keeps the UTC kind. An explicit "+00:00" has zone Offset and is converted
    // to local time below.
    if (has(DateTimeStyles::RoundtripKind) && parts.zone == DateParts::Zone::Utc) return utc;
    return utc.ToLocalTime();
}

}  // namespace

// --- integers ---

// Parse functions for each integer width; TryParse overloads for each.
int8_t ParseInt8(std::string_view text, NumberStyles styles, const Culture& culture) {
    // The type argument sets the range and the last argument only names the type in the overflow
    // message, so the two must be kept in step.
    return ParseWholeOrThrow<int8_t>(text, styles, culture, "a signed byte");
}
uint8_t ParseUInt8(std::string_view text, NumberStyles styles, const Culture& culture) {
    return ParseWholeOrThrow<uint8_t>(text, styles, culture, "an unsigned byte");
}
int16_t ParseInt16(std::string_view text, NumberStyles styles, const Culture& culture) {
    return ParseWholeOrThrow<int16_t>(text, styles, culture, "an Int16");
}
uint16_t ParseUInt16(std::string_view text, NumberStyles styles, const Culture& culture) {
    return ParseWholeOrThrow<uint16_t>(text, styles, culture, "a UInt16");
}
int32_t ParseInt32(std::string_view text, NumberStyles styles, const Culture& culture) {
    return ParseWholeOrThrow<int32_t>(text, styles, culture, "an Int32");
}
uint32_t ParseUInt32(std::string_view text, NumberStyles styles, const Culture& culture) {
    return ParseWholeOrThrow<uint32_t>(text, styles, culture, "a UInt32");
}
int64_t ParseInt64(std::string_view text, NumberStyles styles, const Culture& culture) {
    return ParseWholeOrThrow<int64_t>(text, styles, culture, "an Int64");
}
uint64_t ParseUInt64(std::string_view text, NumberStyles styles, const Culture& culture) {
    return ParseWholeOrThrow<uint64_t>(text, styles, culture, "a UInt64");
}

bool TryParse(std::string_view text, int8_t& result, NumberStyles styles, const Culture& culture) {
    // The type of result selects the overload. Malformed text and a value out of range both return
    // false and leave result as it was.
    return TryWith(ParseWhole<int8_t>, text, styles, culture, result);
}
bool TryParse(std::string_view text, uint8_t& result, NumberStyles styles, const Culture& culture) {
    return TryWith(ParseWhole<uint8_t>, text, styles, culture, result);
}
bool TryParse(std::string_view text, int16_t& result, NumberStyles styles, const Culture& culture) {
    return TryWith(ParseWhole<int16_t>, text, styles, culture, result);
}
bool TryParse(std::string_view text, uint16_t& result, NumberStyles styles, const Culture& culture) {
    return TryWith(ParseWhole<uint16_t>, text, styles, culture, result);
}
bool TryParse(std::string_view text, int32_t& result, NumberStyles styles, const Culture& culture) {
    return TryWith(ParseWhole<int32_t>, text, styles, culture, result);
}
bool TryParse(std::string_view text, uint32_t& result, NumberStyles styles, const Culture& culture) {
    return TryWith(ParseWhole<uint32_t>, text, styles, culture, result);
}
bool TryParse(std::string_view text, int64_t& result, NumberStyles styles, const Culture& culture) {
    return TryWith(ParseWhole<int64_t>, text, styles, culture, result);
}
bool TryParse(std::string_view text, uint64_t& result, NumberStyles styles, const Culture& culture) {
    return TryWith(ParseWhole<uint64_t>, text, styles, culture, result);
}

// --- floating point ---

// Floats and doubles.
float ParseFloat(std::string_view text, NumberStyles styles, const Culture& culture) {
    return ParseFloatingOrThrow<float>(text, styles, culture, "a Single");
}
double ParseDouble(std::string_view text, NumberStyles styles, const Culture& culture) {
    return ParseFloatingOrThrow<double>(text, styles, culture, "a Double");
}
bool TryParse(std::string_view text, float& result, NumberStyles styles, const Culture& culture) {
    // A number too large for a float returns false, but one too small succeeds with zero. Infinity
    // results only from the culture's symbols.
    return TryWith(ParseFloating<float>, text, styles, culture, result);
}
bool TryParse(std::string_view text, double& result, NumberStyles styles, const Culture& culture) {
    return TryWith(ParseFloating<double>, text, styles, culture, result);
}

// --- booleans ---

// "True" or "False", any case, white space and trailing NULs around.
bool TryParse(std::string_view text, bool& result) {
    text = TrimWhite(text, true, true);
    while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    // The words are fixed and take no culture. result is assigned only on a match, so it keeps its
    // value when the text is neither word.
    if (EqualsIgnoreCase(text, "True")) result = true;
    else if (EqualsIgnoreCase(text, "False")) result = false;
    else return false;
    return true;
}

// A boolean or FormatError.
bool ParseBool(std::string_view text) {
    bool result = false;
    if (!TryParse(text, result)) throw FormatError("String was not recognized as a valid Boolean.");
    return result;
}

}  // namespace runtime

namespace runtime {

// --- date-times ---

// The general date-time parse.
bool TryParseDateTime(std::string_view text, DateTime& result, const Culture& culture, DateTimeStyles styles) {
    DateParts parts;
    // Reading checks the form of the text; Assemble then checks that the fields make a real date.
    // result is written only after both succeed.
    if (!ReadGeneral(text, culture, parts)) return false;
    const std::optional<DateTime> value = Assemble(parts, styles);
    if (!value) return false;
    result = *value;
    return true;
}

DateTime ParseDateTime(std::string_view text, const Culture& culture, DateTimeStyles styles) {
    DateTime result;
    // The parser reports only success or failure, so a malformed text and an impossible date raise
    // the same error.
    if (!TryParseDateTime(text, result, culture, styles)) throw FormatError(kBadDate);
    return result;
}

// A date-time in exactly one pattern.
bool TryParseExactDateTime(std::string_view text, std::string_view format, const Culture& culture,
                           DateTimeStyles styles, DateTime& result) {
    // ExpandDatePattern turns the format into the custom pattern ReadExact walks through. The
    // string is kept in a local because ReadExact only views it.
    const std::string pattern = ExpandDatePattern(format, culture);
    DateParts parts;
    if (!ReadExact(text, pattern, culture, parts)) return false;
    const std::optional<DateTime> value = Assemble(parts, styles);
    if (!value) return false;
    result = *value;
    return true;
}

DateTime ParseExactDateTime(std::string_view text, std::string_view format, const Culture& culture, DateTimeStyles styles) {
    DateTime result;
    if (!TryParseExactDateTime(text, format, culture, styles, result)) throw FormatError(kBadDate);
    return result;
}

// The "o" form: the kind the text carries comes back.
DateTime ParseRoundTrip(std::string_view text) {
    // With the invariant culture the result does not depend on the current one. RoundtripKind
    // keeps a "Z" time as UTC, a time with an offset becomes local, and one without a zone is
    // returned unconverted. Text in any other form raises FormatError.
    return ParseExactDateTime(text, "o", Culture::Invariant(), DateTimeStyles::RoundtripKind);
}

}  // namespace runtime
