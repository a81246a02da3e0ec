// runtime/Guid.cpp - GUID text forms and random generation
#include "runtime/Guid.h"

#include "runtime/Errors.h"

#include <cerrno>
#include <sys/random.h>

namespace runtime {

namespace {

// Byte indexes of the 32 hexadecimal digits in text order (fields a, b, c are little-endian).
constexpr int kTextOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};

// The value of a hexadecimal digit, or -1.
int HexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// White space allowed around a GUID text.
bool IsWhite(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

// Reads 32 hexadecimal digits, with hyphens after digits 8, 12, 16 and 20 when `hyphens`.
bool ReadDigits(std::string_view text, bool hyphens, std::array<uint8_t, 16>& bytes) {
    if (text.size() != (hyphens ? 36u : 32u)) return false;
    size_t position = 0;
    for (int digit = 0; digit < 32; ++digit) {
        if (hyphens && (digit == 8 || digit == 12 || digit == 16 || digit == 20)) {
            if (text[position++] != '-') return false;
        }
        const int value = HexValue(text[position++]);
        if (value < 0) return false;
        uint8_t& byte = bytes[size_t(kTextOrder[digit / 2])];
        byte = uint8_t(digit % 2 == 0 ? value << 4 : byte | value);
    }
    return true;
}

// Fills a buffer from the operating system's random source.
void FillRandom(uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t got = getrandom(data + done, size - done, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw IOError("The system random source failed.");
        }
        done += size_t(got);
    }
}

}  // namespace

// A GUID from its fields as the text shows them.
Guid::Guid(uint32_t a, uint16_t b, uint16_t c, const std::array<uint8_t, 8>& d) {
    for (int i = 0; i < 4; ++i) bytes[size_t(i)] = uint8_t(a >> (8 * i));
    bytes[4] = uint8_t(b);
    bytes[5] = uint8_t(b >> 8);
    bytes[6] = uint8_t(c);
    bytes[7] = uint8_t(c >> 8);
    for (size_t i = 0; i < 8; ++i) bytes[8 + i] = d[i];
}

// A random version 4 GUID.
Guid Guid::NewGuid() {
    Guid guid;
    FillRandom(guid.bytes.data(), guid.bytes.size());
    guid.bytes[7] = uint8_t((guid.bytes[7] & 0x0F) | 0x40);   // version 4: the first digit of field c
    guid.bytes[8] = uint8_t((guid.bytes[8] & 0x3F) | 0x80);   // variant 1: the first digit of field d
    return guid;
}

// Parses a GUID or reports failure.
bool Guid::TryParse(std::string_view text, Guid& result) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    std::array<uint8_t, 16> bytes{};
    bool ok = false;
    if (text.size() == 32) {
        ok = ReadDigits(text, false, bytes);
    } else if (text.size() == 36) {
        ok = ReadDigits(text, true, bytes);
    } else if (text.size() == 38 && ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')'))) {
        ok = ReadDigits(text.substr(1, 36), true, bytes);
    }
    if (ok) result = Guid(bytes);
    return ok;
}

// Parses a GUID; FormatError when the text is none.
Guid Guid::Parse(std::string_view text) {
    Guid result;
    if (!TryParse(text, result)) {
        throw FormatError("Guid should contain 32 digits with 4 dashes (xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx).");
    }
    return result;
}

// The hyphenated lowercase form.
std::string Guid::ToString() const { return ToString("D"); }

// The text in one of the four forms.
std::string Guid::ToString(std::string_view format) const {
    if (format.empty()) format = "D";
    if (format.size() != 1) throw FormatError("Format string can be only \"D\", \"d\", \"N\", \"n\", \"P\", \"p\", \"B\", \"b\", \"X\" or \"x\".");
    const char kind = char(format[0] & ~0x20);
    if (kind != 'D' && kind != 'N' && kind != 'B' && kind != 'P') {
        throw FormatError("Format string can be only \"D\", \"d\", \"N\", \"n\", \"P\", \"p\", \"B\", \"b\", \"X\" or \"x\".");
    }
    const char* const hex = "0123456789abcdef";
    std::string out;
    if (kind == 'B') out.push_back('{');
    if (kind == 'P') out.push_back('(');
    for (int digit = 0; digit < 32; digit += 2) {
        if (kind != 'N' && (digit == 8 || digit == 12 || digit == 16 || digit == 20)) out.push_back('-');
        const uint8_t byte = bytes[size_t(kTextOrder[digit / 2])];
        out.push_back(hex[byte >> 4]);
        out.push_back(hex[byte & 0xF]);
    }
    if (kind == 'B') out.push_back('}');
    if (kind == 'P') out.push_back(')');
    return out;
}

// Combines the four 32-bit words.
size_t Guid::Hash() const {
    uint32_t hash = 0;
    for (size_t word = 0; word < 4; ++word) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i) value |= uint32_t(bytes[word * 4 + i]) << (8 * i);
        hash ^= value;
    }
    return hash;
}

}  // namespace runtime
