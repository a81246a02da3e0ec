// runtime/NumberFormat.cpp - standard and custom number formats over a decimal digit string
//
// Every value is first turned into a DecimalNumber (sign, significant digits, decimal
// exponent); the formats then only round and lay out digits, the same way for integers,
// floats and doubles.
#include "runtime/NumberFormat.h"

#include "runtime/Errors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace runtime {

namespace {

constexpr int kDoubleDigits = 15;                  // significant digits of a double by default
constexpr int kFloatDigits = 7;                    // significant digits of a float by default
const char* const kBadSpecifier = "Format specifier was invalid.";

// value = 0.d1d2d3... x 10^scale; no leading or trailing zero digits; zero has no digits.
struct DecimalNumber {
    bool negative = false;
    std::string digits;
    int scale = 0;

    char Digit(size_t index) const { return index < digits.size() ? digits[index] : '\0'; }
    bool IsZero() const { return digits.empty(); }
};

// Drops zero digits at the end; zero itself has no digits and scale 0.
void TrimTrailingZeros(DecimalNumber& number) {
    while (!number.digits.empty() && number.digits.back() == '0') number.digits.pop_back();
    if (number.digits.empty()) number.scale = 0;
}

// The digits of an unsigned magnitude.
DecimalNumber FromMagnitude(uint64_t magnitude, bool negative) {
    DecimalNumber number;
    number.negative = negative;
    if (magnitude == 0) return number;
    number.digits = std::to_string(magnitude);
    number.scale = int(number.digits.size());
    TrimTrailingZeros(number);
    return number;
}

// Parses the "d.ddde+XX" text of std::to_chars into digits and scale.
DecimalNumber FromScientificText(std::string_view text, bool negative) {
    DecimalNumber number;
    number.negative = negative;
    const size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.') number.digits.push_back(text[i]);
    }
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
    number.scale = exponent + 1;
    size_t leading = 0;
    while (leading < number.digits.size() && number.digits[leading] == '0') ++leading;
    if (leading == number.digits.size()) return DecimalNumber{negative, {}, 0};
    TrimTrailingZeros(number);
    return number;
}

// Correctly rounded significant digits of a finite value; precision 0 means shortest round trip.
template <typename Float>
DecimalNumber FromFloat(Float value, int precision) {
    const bool negative = std::signbit(value);
    const Float magnitude = std::fabs(value);
    if (magnitude == 0) return DecimalNumber{negative, {}, 0};
    char buffer[1100];
    const auto result = precision == 0
                            ? std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific)
                            : std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                                            precision - 1);
    return FromScientificText(std::string_view(buffer, size_t(result.ptr - buffer)), negative);
}

// Keeps the first `position` digits, rounding the next one half away from zero.
void Round(DecimalNumber& number, int position) {
    if (position < 0) {
        number.digits.clear();
    } else if (size_t(position) < number.digits.size()) {
        const bool up = number.digits[size_t(position)] >= '5';
        number.digits.resize(size_t(position));
        if (up) {
            size_t i = number.digits.size();
            while (i > 0 && number.digits[i - 1] == '9') --i;
            number.digits.resize(i);
            if (i > 0) {
                ++number.digits[i - 1];
            } else {
                number.digits = "1";
                ++number.scale;
            }
        }
    }
    TrimTrailingZeros(number);
}

// A parsed standard format: a letter and a precision (-1 when none is given).
struct StandardFormat {
    char letter = 'G';
    int precision = -1;
};

// Whether `format` is a standard format, and which.
bool ParseStandard(std::string_view format, StandardFormat& out) {
    if (format.empty()) return true;
    const char letter = format[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return false;
    if (format.size() > 10) return false;
    int precision = -1;
    if (format.size() > 1) {
        precision = 0;
        for (size_t i = 1; i < format.size(); ++i) {
            if (format[i] < '0' || format[i] > '9') return false;
            precision = precision * 10 + (format[i] - '0');
        }
        if (precision > 999999999) throw FormatError(kBadSpecifier);
    }
    out = StandardFormat{letter, precision};
    return true;
}

// Appends "E+05" style exponents with at least `minDigits` digits.
void AppendExponent(std::string& out, int exponent, char letter, int minDigits, bool alwaysSign, const Culture& culture) {
    out.push_back(letter);
    if (exponent < 0) out += culture.negativeSign;
    else if (alwaysSign) out += culture.positiveSign;
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (int(digits.size()) < minDigits) out.append(size_t(minDigits) - digits.size(), '0');
    out += digits;
}

// The negative sign for a negative value that did not round to zero.
std::string SignPrefix(const DecimalNumber& number, const Culture& culture) {
    return number.negative && !number.IsZero() ? culture.negativeSign : std::string();
}

// "G": fixed notation unless the exponent is at least `maxDigits` or below -4.
std::string LayoutGeneral(const DecimalNumber& number, int maxDigits, char exponentLetter, const Culture& culture) {
    std::string out = SignPrefix(number, culture);
    int position = number.scale;
    const bool scientific = position > maxDigits || position < -3;
    if (scientific) position = 1;
    size_t next = 0;
    if (position > 0) {
        for (int i = 0; i < position; ++i) out.push_back(next < number.digits.size() ? number.digits[next++] : '0');
    } else {
        out.push_back('0');
    }
    if (next < number.digits.size() || position < 0) {
        out += culture.decimalSeparator;
        for (; position < 0; ++position) out.push_back('0');
        out.append(number.digits, next, std::string::npos);
    }
    if (scientific) AppendExponent(out, number.IsZero() ? 0 : number.scale - 1, exponentLetter, 2, true, culture);
    return out;
}

// The integer part with optional digit groups, then `decimals` fraction digits.
std::string LayoutFixed(const DecimalNumber& number, int decimals, bool grouped, const Culture& culture) {
    std::string integer;
    size_t next = 0;
    if (number.scale > 0) {
        for (int i = 0; i < number.scale; ++i) integer.push_back(next < number.digits.size() ? number.digits[next++] : '0');
    } else {
        integer = "0";
    }
    std::string out;
    if (grouped && culture.groupSize > 0) {
        const size_t size = size_t(culture.groupSize);
        for (size_t i = 0; i < integer.size(); ++i) {
            if (i > 0 && (integer.size() - i) % size == 0) out += culture.groupSeparator;
            out.push_back(integer[i]);
        }
    } else {
        out = integer;
    }
    if (decimals > 0) {
        out += culture.decimalSeparator;
        int written = 0;
        for (int zeros = number.scale; zeros < 0 && written < decimals; ++zeros, ++written) out.push_back('0');
        for (; written < decimals; ++written) out.push_back(next < number.digits.size() ? number.digits[next++] : '0');
    }
    return out;
}

// "E": one digit, `decimals` fraction digits, an exponent of at least three digits.
std::string LayoutScientific(const DecimalNumber& number, int decimals, char letter, const Culture& culture) {
    std::string out = SignPrefix(number, culture);
    out.push_back(number.IsZero() ? '0' : number.digits[0]);
    if (decimals > 0) {
        out += culture.decimalSeparator;
        for (int i = 1; i <= decimals; ++i) out.push_back(number.Digit(size_t(i)) ? number.Digit(size_t(i)) : '0');
    }
    AppendExponent(out, number.IsZero() ? 0 : number.scale - 1, letter, 3, true, culture);
    return out;
}

// --- custom patterns ---

// The start and length of section `index` of a ";"-separated pattern; an empty or missing
// section falls back to the first.
std::string_view FindSection(std::string_view format, int index) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    for (size_t i = 0; i <= format.size(); ++i) {
        if (i == format.size() || format[i] == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
            continue;
        }
        const char ch = format[i];
        if (ch == '\\') {
            ++i;
        } else if (ch == '\'' || ch == '"') {
            while (++i < format.size() && format[i] != ch) {}
        }
    }
    if (size_t(index) < sections.size() && !sections[size_t(index)].empty()) return sections[size_t(index)];
    return sections[0];
}

// What a pattern section asks for.
struct PatternShape {
    int digitCount = 0;                            // "0" and "#" before the exponent
    int decimalPos = -1;                           // placeholders before the "."
    int firstZero = std::numeric_limits<int>::max();   // index of the first "0"
    int lastZero = 0;                              // index after the last "0"
    int scaleAdjust = 0;                           // "%" adds 2, "," before "." subtracts 3
    bool grouped = false;
    bool scientific = false;
};

// Measures a pattern section: placeholders, decimal point, groups, scaling, exponent.
PatternShape Scan(std::string_view section) {
    PatternShape shape;
    int groupPos = -1;
    int groupCount = 0;
    for (size_t i = 0; i < section.size(); ++i) {
        const char ch = section[i];
        switch (ch) {
            case '#':
                ++shape.digitCount;
                break;
            case '0':
                if (shape.firstZero == std::numeric_limits<int>::max()) shape.firstZero = shape.digitCount;
                ++shape.digitCount;
                shape.lastZero = shape.digitCount;
                break;
            case '.':
                if (shape.decimalPos < 0) shape.decimalPos = shape.digitCount;
                break;
            case ',':
                if (shape.digitCount > 0 && shape.decimalPos < 0) {
                    if (groupPos >= 0) {
                        if (groupPos == shape.digitCount) {
                            ++groupCount;
                            break;
                        }
                        shape.grouped = true;
                    }
                    groupPos = shape.digitCount;
                    groupCount = 1;
                }
                break;
            case '%':
                shape.scaleAdjust += 2;
                break;
            case '\'':
            case '"':
                while (++i < section.size() && section[i] != ch) {}
                break;
            case '\\':
                ++i;
                break;
            case 'E':
            case 'e':
                if (i + 1 < section.size() &&
                    (section[i + 1] == '0' ||
                     ((section[i + 1] == '+' || section[i + 1] == '-') && i + 2 < section.size() && section[i + 2] == '0'))) {
                    ++i;
                    while (i + 1 < section.size() && section[i + 1] == '0') ++i;
                    shape.scientific = true;
                }
                break;
            default:
                break;
        }
    }
    if (shape.decimalPos < 0) shape.decimalPos = shape.digitCount;
    if (groupPos >= 0) {
        if (groupPos == shape.decimalPos) shape.scaleAdjust -= groupCount * 3;  // "#," scales by 1000
        else shape.grouped = true;
    }
    return shape;
}

// Writes a number with a custom pattern, choosing the positive, negative or zero section.
std::string FormatCustom(DecimalNumber number, std::string_view format, const Culture& culture) {
    const bool originallyNegative = number.negative && !number.IsZero();
    std::string_view section = FindSection(format, number.IsZero() ? 2 : originallyNegative ? 1 : 0);
    PatternShape shape = Scan(section);
    if (!number.IsZero()) {
        number.scale += shape.scaleAdjust;
        Round(number, shape.scientific ? shape.digitCount : number.scale + shape.digitCount - shape.decimalPos);
        if (number.IsZero()) {
            const std::string_view zeroSection = FindSection(format, 2);
            if (zeroSection.data() != section.data()) {
                section = zeroSection;
                shape = Scan(section);
            }
        }
    }
    const bool firstSection = section.data() == format.data();

    const int firstDigit = shape.firstZero < shape.decimalPos ? shape.decimalPos - shape.firstZero : 0;
    const int lastDigit = shape.lastZero > shape.decimalPos ? shape.decimalPos - shape.lastZero : 0;
    int digPos = 0;
    int adjust = 0;
    if (shape.scientific) {
        digPos = shape.decimalPos;
    } else {
        digPos = std::max(number.scale, shape.decimalPos);
        adjust = number.scale - shape.decimalPos;
    }
    const int groupSize = culture.groupSize > 0 ? culture.groupSize : 3;

    std::string out;
    if (originallyNegative && firstSection && !number.IsZero()) out += culture.negativeSign;
    size_t next = 0;
    bool decimalWritten = false;
    bool exponentWritten = false;
    auto writeDigit = [&](char digit) {
        out.push_back(digit);
        if (shape.grouped && digPos > 1 && (digPos - 1) % groupSize == 0) out += culture.groupSeparator;
    };
    for (size_t i = 0; i < section.size(); ++i) {
        const char ch = section[i];
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // More integer digits than placeholders: write them all at the first one.
            while (adjust > 0) {
                writeDigit(next < number.digits.size() ? number.digits[next++] : '0');
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char digit = '\0';
                if (adjust < 0) {
                    ++adjust;
                    digit = digPos <= firstDigit ? '0' : '\0';
                } else if (next < number.digits.size()) {
                    digit = number.digits[next++];
                } else {
                    digit = digPos > lastDigit ? '0' : '\0';
                }
                if (digit != '\0') writeDigit(digit);
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                if (lastDigit < 0 || (shape.decimalPos < shape.digitCount && next < number.digits.size())) {
                    out += culture.decimalSeparator;
                    decimalWritten = true;
                }
                break;
            case ',':
                break;
            case '%':
                out += culture.percentSymbol;
                break;
            case '\'':
            case '"':
                while (++i < section.size() && section[i] != ch) out.push_back(section[i]);
                break;
            case '\\':
                if (i + 1 < section.size()) out.push_back(section[++i]);
                break;
            case 'E':
            case 'e': {
                const bool isExponent = shape.scientific && !exponentWritten && i + 1 < section.size() &&
                                        (section[i + 1] == '0' || section[i + 1] == '+' || section[i + 1] == '-');
                if (!isExponent) {
                    out.push_back(ch);
                    break;
                }
                bool alwaysSign = false;
                if (section[i + 1] == '+' || section[i + 1] == '-') {
                    alwaysSign = section[i + 1] == '+';
                    ++i;
                }
                int zeros = 0;
                while (i + 1 < section.size() && section[i + 1] == '0') {
                    ++zeros;
                    ++i;
                }
                AppendExponent(out, number.IsZero() ? 0 : number.scale - shape.decimalPos, ch, zeros, alwaysSign, culture);
                exponentWritten = true;
                break;
            }
            default:
                out.push_back(ch);
                break;
        }
    }
    return out;
}

// --- shared dispatch ---

enum class Source { Integer, Double, Float };

// Formats a number that is already in digits with a standard format.
std::string FormatNumber(DecimalNumber number, Source source, const StandardFormat& format, const Culture& culture) {
    const int defaultDigits = source == Source::Float ? kFloatDigits : kDoubleDigits;
    const char upper = char(format.letter & ~0x20);
    switch (upper) {
        case 'G': {
            // Integers without a precision never get here (see FormatWhole).
            const int precision = format.precision > 0 ? format.precision : defaultDigits;
            Round(number, precision);
            return LayoutGeneral(number, precision, format.letter == 'g' ? 'e' : 'E', culture);
        }
        case 'F':
        case 'N': {
            const int decimals = format.precision >= 0 ? format.precision : culture.numberDecimalDigits;
            Round(number, number.scale + decimals);
            return SignPrefix(number, culture) + LayoutFixed(number, decimals, upper == 'N', culture);
        }
        case 'P': {
            const int decimals = format.precision >= 0 ? format.precision : culture.numberDecimalDigits;
            if (!number.IsZero()) number.scale += 2;
            Round(number, number.scale + decimals);
            const std::string percent = culture.percentSymbolAfterSpace ? " " + culture.percentSymbol : culture.percentSymbol;
            return SignPrefix(number, culture) + LayoutFixed(number, decimals, true, culture) + percent;
        }
        case 'E': {
            const int decimals = format.precision >= 0 ? format.precision : 6;
            Round(number, decimals + 1);
            return LayoutScientific(number, decimals, format.letter, culture);
        }
        default:
            throw FormatError(kBadSpecifier);
    }
}

// Digits of a float or double for a standard format: the default precision, or more when asked.
template <typename Float>
DecimalNumber DigitsFor(Float value, const StandardFormat& format, int defaultDigits) {
    const char upper = char(format.letter & ~0x20);
    int wanted = 0;
    if (upper == 'G') wanted = format.precision;
    if (upper == 'E') wanted = (format.precision >= 0 ? format.precision : 6) + 1;
    return FromFloat(value, wanted > defaultDigits ? wanted : defaultDigits);
}

// A float or double in a standard or custom format.
template <typename Float>
std::string FormatFloating(Float value, std::string_view format, const Culture& culture, int defaultDigits) {
    if (std::isnan(value)) return culture.nanSymbol;
    if (std::isinf(value)) return value > 0 ? culture.positiveInfinitySymbol : culture.negativeInfinitySymbol;
    StandardFormat standard;
    if (!ParseStandard(format, standard)) return FormatCustom(FromFloat(value, defaultDigits), format, culture);
    const char upper = char(standard.letter & ~0x20);
    if (upper == 'R') {
        // Shortest round trip; keep the sign of negative zero so it reads back the same.
        DecimalNumber number = FromFloat(value, 0);
        std::string text = LayoutGeneral(number, std::max(int(number.digits.size()), defaultDigits),
                                         standard.letter == 'r' ? 'e' : 'E', culture);
        if (number.negative && number.IsZero()) text = culture.negativeSign + text;
        return text;
    }
    if (upper == 'D' || upper == 'X') throw FormatError(kBadSpecifier);
    const Source source = defaultDigits == kFloatDigits ? Source::Float : Source::Double;
    return FormatNumber(DigitsFor(value, standard, defaultDigits), source, standard, culture);
}

// "D": the decimal digits, zero-padded to the precision.
std::string LayoutDecimal(uint64_t magnitude, bool negative, int precision, const Culture& culture) {
    std::string digits = std::to_string(magnitude);
    if (precision > int(digits.size())) digits.insert(0, size_t(precision) - digits.size(), '0');
    return negative ? culture.negativeSign + digits : digits;
}

// "X": the hexadecimal digits of the value's bits, zero-padded to the precision.
std::string LayoutHex(uint64_t bits, int precision, bool lower) {
    const char* const alphabet = lower ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string digits;
    do {
        digits.insert(digits.begin(), alphabet[bits & 0xF]);
        bits >>= 4;
    } while (bits != 0);
    if (precision > int(digits.size())) digits.insert(0, size_t(precision) - digits.size(), '0');
    return digits;
}

// An integer magnitude and sign in a standard or custom format; `bits` feed "X".
std::string FormatWhole(uint64_t magnitude, bool negative, uint64_t bits, std::string_view format, const Culture& culture) {
    StandardFormat standard;
    if (!ParseStandard(format, standard)) return FormatCustom(FromMagnitude(magnitude, negative), format, culture);
    const int precision = standard.precision;
    switch (standard.letter & ~0x20) {
        case 'D':
            return LayoutDecimal(magnitude, negative, precision, culture);
        case 'X':
            return LayoutHex(bits, precision, standard.letter == 'x');
        case 'R':
            return LayoutDecimal(magnitude, negative, 0, culture);
        case 'G':
            if (precision <= 0) return LayoutDecimal(magnitude, negative, 0, culture);
            break;
        default:
            break;
    }
    return FormatNumber(FromMagnitude(magnitude, negative), Source::Integer, standard, culture);
}

}  // namespace

// A signed integer.
std::string FormatInteger(int64_t value, int byteSize, std::string_view format, const Culture& culture) {
    const uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    uint64_t bits = uint64_t(value);
    if (byteSize < 8) bits &= (uint64_t(1) << (byteSize * 8)) - 1;
    return FormatWhole(magnitude, value < 0, bits, format, culture);
}

// An unsigned integer.
std::string FormatUnsigned(uint64_t value, int /*byteSize*/, std::string_view format, const Culture& culture) {
    return FormatWhole(value, false, value, format, culture);
}

// A double, 15 significant digits by default.
std::string FormatDouble(double value, std::string_view format, const Culture& culture) {
    return FormatFloating(value, format, culture, kDoubleDigits);
}

// A float, 7 significant digits by default.
std::string FormatFloat(float value, std::string_view format, const Culture& culture) {
    return FormatFloating(value, format, culture, kFloatDigits);
}

}  // namespace runtime
