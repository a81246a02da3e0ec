// cmake/web/LibcxxCompat.h - what Emscripten 3.1.6's C++ library (libc++ 13) lacks of C++20
//
// Included first into every C++ file of the browser build (cmake/Web.cmake), and only when the
// library is older than 14. It supplies, in the standard's own names so the code stays one:
//   - std::to_chars and std::from_chars for float and double (libc++ 13 declares none):
//     shortest round-trip text by trying ever more digits through the C library, which reads
//     and writes numbers in the "C" locale here (Emscripten has no other);
//   - operator<=> for std::array of integers.
// Results follow the standard's rules for the forms the code uses: shortest text picks fixed
// or scientific notation, whichever is shorter (fixed on a tie); from_chars takes an optional
// '-', digits with an optional point and exponent, or inf / infinity / nan, with no leading
// spaces or '+', and leaves the value alone when the text is out of range.
#pragma once

#if defined(__cplusplus)
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <compare>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

namespace std {

namespace snowpaint_compat {

// Reads text back as F.
template <typename F>
inline F ReadBack(const char* text) {
    if constexpr (sizeof(F) == sizeof(float)) return std::strtof(text, nullptr);
    else return std::strtod(text, nullptr);
}

// The shortest significant digits of a finite, non-zero magnitude and its decimal exponent.
template <typename F>
inline void ShortestDigits(F magnitude, std::string& digits, int& exponent) {
    const int most = sizeof(F) == sizeof(float) ? 9 : 17;
    char text[64];
    for (int count = 1; count <= most; ++count) {
        std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(magnitude));
        if (count == most || ReadBack<F>(text) == magnitude) break;
    }
    const char* e = std::strchr(text, 'e');
    exponent = std::atoi(e + 1);
    digits.clear();
    for (const char* c = text; c != e; ++c)
        if (*c != '.') digits.push_back(*c);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// Digits d1 d2 ... times 10^exponent (d1 at exponent) in fixed notation.
inline std::string FixedText(const std::string& digits, int exponent) {
    std::string out;
    const int count = static_cast<int>(digits.size());
    if (exponent < 0) {
        out = "0.";
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
    } else if (exponent + 1 >= count) {
        out = digits;
        out.append(static_cast<size_t>(exponent + 1 - count), '0');
    } else {
        out = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
    }
    return out;
}

// The same digits as d.ddde+XX (at least two exponent digits, as printf writes them).
inline std::string ScientificText(const std::string& digits, int exponent) {
    std::string out(1, digits[0]);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    return out + tail;
}

// Copies text into [first, last) or reports that it does not fit.
inline to_chars_result Put(char* first, char* last, const std::string& text) {
    if (last - first < static_cast<ptrdiff_t>(text.size())) return {last, errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), errc()};
}

// printf with a precision, as the standard defines the precision overloads.
template <typename F>
inline to_chars_result WithPrecision(char* first, char* last, F value, chars_format format, int precision) {
    if (precision < 0) precision = 6;
    const char* pattern = format == chars_format::fixed ? "%.*f" : (format == chars_format::scientific ? "%.*e" : "%.*g");
    const int size = std::snprintf(nullptr, 0, pattern, precision, static_cast<double>(value));
    if (size < 0) return {last, errc::value_too_large};
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, precision, static_cast<double>(value));
    text.resize(static_cast<size_t>(size));
    return Put(first, last, text);
}

// Shortest text in the given notation (general: the shorter of the two).
template <typename F>
inline to_chars_result Shortest(char* first, char* last, F value, chars_format format) {
    std::string sign = std::signbit(value) ? "-" : "";
    const F magnitude = std::fabs(value);
    if (std::isnan(value)) return Put(first, last, sign + "nan");
    if (std::isinf(value)) return Put(first, last, sign + "inf");
    if (magnitude == 0) return Put(first, last, sign + (format == chars_format::scientific ? "0e+00" : "0"));
    std::string digits;
    int exponent = 0;
    ShortestDigits(magnitude, digits, exponent);
    const std::string fixed = FixedText(digits, exponent);
    const std::string scientific = ScientificText(digits, exponent);
    // A whole number past its significant digits is written with its exact digits, as the
    // standard's fixed form is (printf's %.0f gives them).
    if (format == chars_format::fixed && exponent + 1 > static_cast<int>(digits.size()))
        return WithPrecision(first, last, value, chars_format::fixed, 0);
    if (format == chars_format::fixed) return Put(first, last, sign + fixed);
    if (format == chars_format::scientific) return Put(first, last, sign + scientific);
    return Put(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

// Case-insensitive prefix test.
inline bool StartsWithWord(const char* first, const char* last, const char* word) {
    const size_t length = std::strlen(word);
    if (last - first < static_cast<ptrdiff_t>(length)) return false;
    for (size_t i = 0; i < length; ++i)
        if ((first[i] | 0x20) != word[i]) return false;
    return true;
}

// Parses the standard's decimal forms; the C library does the rounding.
template <typename F>
inline from_chars_result Parse(const char* first, const char* last, F& value, chars_format format) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    if (StartsWithWord(p, last, "inf")) {
        const char* end = p + (StartsWithWord(p, last, "infinity") ? 8 : 3);
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return {end, errc()};
    }
    if (StartsWithWord(p, last, "nan")) {
        const char* end = p + 3;
        if (end != last && *end == '(') {
            const char* close = end + 1;
            while (close != last && (std::isalnum(static_cast<unsigned char>(*close)) || *close == '_')) ++close;
            if (close != last && *close == ')') end = close + 1;
        }
        value = negative ? -std::numeric_limits<F>::quiet_NaN() : std::numeric_limits<F>::quiet_NaN();
        return {end, errc()};
    }
    const char* digitsStart = p;
    int digitCount = 0;
    while (p != last && *p >= '0' && *p <= '9') ++p, ++digitCount;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && *p >= '0' && *p <= '9') ++p, ++digitCount;
    }
    if (digitCount == 0) return {first, errc::invalid_argument};
    const char* end = p;
    if (format != chars_format::fixed && p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && *q >= '0' && *q <= '9') {
            while (q != last && *q >= '0' && *q <= '9') ++q;
            end = q;
        }
    }
    if (format == chars_format::scientific && end == p) return {first, errc::invalid_argument};
    std::string text(negative ? "-" : "");
    text.append(digitsStart, end);
    errno = 0;
    const F parsed = ReadBack<F>(text.c_str());
    if (errno == ERANGE) {
        // Too large, or so small it underflows to zero: out of range (a denormal is a value).
        if (std::isinf(parsed) || parsed == 0) return {end, errc::result_out_of_range};
    }
    value = parsed;
    return {end, errc()};
}

}  // namespace snowpaint_compat

inline to_chars_result to_chars(char* first, char* last, float value) {
    return snowpaint_compat::Shortest(first, last, value, chars_format::general);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return snowpaint_compat::Shortest(first, last, value, chars_format::general);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
    return snowpaint_compat::Shortest(first, last, value, format);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    return snowpaint_compat::Shortest(first, last, value, format);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision) {
    return snowpaint_compat::WithPrecision(first, last, value, format, precision);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
    return snowpaint_compat::WithPrecision(first, last, value, format, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general) {
    return snowpaint_compat::Parse(first, last, value, format);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) {
    return snowpaint_compat::Parse(first, last, value, format);
}

// Element by element, as the standard orders arrays (of integers here, so the order is strong).
template <class T, size_t N>
constexpr strong_ordering operator<=>(const array<T, N>& left, const array<T, N>& right) {
    for (size_t i = 0; i < N; ++i) {
        if (left[i] < right[i]) return strong_ordering::less;
        if (right[i] < left[i]) return strong_ordering::greater;
    }
    return strong_ordering::equal;
}

}  // namespace std

#endif  // libc++ < 14
#endif  // __cplusplus
