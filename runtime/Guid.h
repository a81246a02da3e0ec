// runtime/Guid.h - 128-bit globally unique identifiers
//
// The 16 bytes are kept in the managed runtime's order: a 32-bit, two 16-bit fields stored
// little-endian, then eight bytes as they are, so ToByteArray and the constructor from bytes
// agree with other implementations while the text shows the fields as big hexadecimal numbers
// (aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee). NewGuid draws a random version 4 identifier from the
// operating system's random source (getrandom).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace runtime {

class Guid {
public:
    static const Guid Empty;                       // all zero

    // --- construction ---
    constexpr Guid() = default;
    explicit Guid(const std::array<uint8_t, 16>& bytes) : bytes(bytes) {}
    Guid(uint32_t a, uint16_t b, uint16_t c, const std::array<uint8_t, 8>& d);
    static Guid NewGuid();                         // random, version 4, variant 1

    // Parses the "D" (36 characters with hyphens), "N" (32 hex digits), "B" ({D}) and "P" ((D))
    // forms, either case, white space around allowed; FormatError otherwise.
    static Guid Parse(std::string_view text);
    static bool TryParse(std::string_view text, Guid& result);

    // --- reading ---
    std::array<uint8_t, 16> ToByteArray() const { return bytes; }
    std::string ToString() const;                  // "D", lowercase
    std::string ToString(std::string_view format) const;  // "D", "N", "B" or "P"; FormatError otherwise
    size_t Hash() const;

    bool operator==(const Guid& other) const { return bytes == other.bytes; }
    auto operator<=>(const Guid& other) const { return bytes <=> other.bytes; }

private:
    std::array<uint8_t, 16> bytes{};
};

inline constexpr Guid Guid::Empty{};

}  // namespace runtime

template <>
struct std::hash<runtime::Guid> {
    size_t operator()(const runtime::Guid& guid) const { return guid.Hash(); }
};
