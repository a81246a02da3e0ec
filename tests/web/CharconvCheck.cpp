// tests/web/CharconvCheck.cpp - the browser build's number conversions against the real ones
//
// The browser build's C++ library lacks std::to_chars / std::from_chars for floating point and
// gets them from cmake/web/LibcxxCompat.h. This program prints a table of conversions; the
// test (scripts/web.sh --test) compiles it natively (the system's full library) and for the
// browser (through the compatibility header), runs both and requires the same output.
#include <array>
#include <charconv>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <system_error>

namespace {

// The text of a to_chars call, or its error.
template <typename F, typename... Extra>
std::string Text(F value, Extra... extra) {
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, extra...);
    if (result.ec != std::errc()) return "<error>";
    return std::string(buffer, result.ptr);
}

// What from_chars made of a text: the value (shortest text), the characters used, the error.
template <typename F>
std::string Parsed(const char* text) {
    F value = F(42);
    const auto result = std::from_chars(text, text + std::strlen(text), value);
    const char* error = result.ec == std::errc() ? "ok"
                        : result.ec == std::errc::invalid_argument ? "invalid"
                        : result.ec == std::errc::result_out_of_range ? "range" : "other";
    return std::string(error) + " used " + std::to_string(result.ptr - text) + " value " +
           (std::isnan(value) ? std::string(std::signbit(value) ? "-nan" : "nan") : Text(value));
}

}  // namespace

int main() {
    const double doubles[] = {0.0, -0.0, 0.1, 1.0 / 3.0, 100.0, 123456.0, 1e16, 1e21, 1.5e-7, 5e-324,
                              1.7976931348623157e308, 0.000123, 9007199254740993.0, -2.5, 1e-5, 123.456};
    for (double value : doubles) {
        std::printf("double %s | sci %s | fixed %s | e3 %s | f2 %s | g4 %s\n", Text(value).c_str(),
                    Text(value, std::chars_format::scientific).c_str(), Text(value, std::chars_format::fixed).c_str(),
                    Text(value, std::chars_format::scientific, 3).c_str(),
                    Text(value, std::chars_format::fixed, 2).c_str(), Text(value, std::chars_format::general, 4).c_str());
    }
    const float floats[] = {0.1f, 1.0f / 3.0f, 16777216.0f, 3.4028235e38f, 1e-45f, -7.25f, 1e10f, 0.3f};
    for (float value : floats)
        std::printf("float %s | sci %s | e2 %s\n", Text(value).c_str(), Text(value, std::chars_format::scientific).c_str(),
                    Text(value, std::chars_format::scientific, 2).c_str());
    const char* texts[] = {"1.5", "-0", "1e400", "-1e400", "1e-400", "abc", "+1", " 1", "1.5x", ".5", "5.", "1e",
                           "1e+", "2E3", "inf", "-Infinity", "nan", "0x10", "3.4028236e38", "1e-50", "123456789012345678901234567890"};
    for (const char* text : texts)
        std::printf("parse '%s': double %s | float %s\n", text, Parsed<double>(text).c_str(), Parsed<float>(text).c_str());
    // Shortest text reads back exactly, for doubles and floats of every kind of bit pattern.
    std::mt19937_64 bits(12345);
    int doubleMisses = 0, floatMisses = 0;
    for (int i = 0; i < 20000; ++i) {
        const uint64_t pattern = bits();
        double value;
        std::memcpy(&value, &pattern, sizeof value);
        float single;
        const uint32_t half = static_cast<uint32_t>(pattern >> 32);
        std::memcpy(&single, &half, sizeof single);
        if (std::isfinite(value)) {
            const std::string text = Text(value);
            double back = 0;
            std::from_chars(text.data(), text.data() + text.size(), back);
            doubleMisses += back != value;
        }
        if (std::isfinite(single)) {
            const std::string text = Text(single);
            float back = 0;
            std::from_chars(text.data(), text.data() + text.size(), back);
            floatMisses += back != single;
        }
    }
    std::printf("round trips missed: %d doubles, %d floats\n", doubleMisses, floatMisses);
    const std::array<uint8_t, 3> a{1, 2, 3}, b{1, 3, 0};
    std::printf("array order: %d %d %d\n", (a <=> b) < 0, (b <=> a) > 0, (a <=> a) == 0);
    return 0;
}
