// engine/platform/Crc32.h - the CRC-32 checksum (IEEE 802.3 polynomial, as in zlib and PNG)
//
// Used by the preferences file's trailer to detect truncated or damaged stores.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// The CRC-32 of the bytes; Crc32("123456789") is 0xCBF43926.
uint32_t Crc32(std::string_view bytes);

}  // namespace engine
