// runtime/Version.h - a dotted version number major.minor[.build[.revision]]
//
// Build and revision are -1 when the text did not give them, and a missing part sorts before
// any present one (1.0 < 1.0.0). ToString writes the parts that were given.
#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace runtime {

class Version {
public:
    constexpr Version() = default;                 // 0.0
    Version(int major, int minor);                 // ArgumentOutOfRangeError for a negative part
    Version(int major, int minor, int build);
    Version(int major, int minor, int build, int revision);

    // Two to four parts of non-negative 32-bit decimals separated by ".": ArgumentError for
    // too few or too many parts, FormatError for a part that is not a number,
    // ArgumentOutOfRangeError for a negative part, OverflowError for one beyond 32 bits.
    static Version Parse(std::string_view text);
    static bool TryParse(std::string_view text, Version& result);

    constexpr int Major() const { return major; }
    constexpr int Minor() const { return minor; }
    constexpr int Build() const { return build; }        // -1 when absent
    constexpr int Revision() const { return revision; }  // -1 when absent

    std::string ToString() const;                  // the parts given
    std::string ToString(int fieldCount) const;    // the first 0..4 parts; ArgumentError past the given ones

    constexpr auto operator<=>(const Version&) const = default;  // major, minor, build, revision
    constexpr bool operator==(const Version&) const = default;

private:
    int major = 0;
    int minor = 0;
    int build = -1;
    int revision = -1;
};

}  // namespace runtime
