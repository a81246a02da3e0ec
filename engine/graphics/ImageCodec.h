// ImageCodec: PNG and JPEG files to and from 8-bit RGBA pixel rows, through libpng and libjpeg.
//
// Pixels here are in file order (top row first), four bytes per pixel (R, G, B, A). Decoding
// never throws and never aborts the process on a damaged file: it returns false and says why.
// The size in the file's header is checked before any pixel memory is allocated: at most 8192
// pixels a side and 4096 x 4096 pixels in all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A decoded image: width x height pixels, top row first, RGBA bytes.
struct DecodedImage {
    int width = 0;                  // pixels per row
    int height = 0;                 // rows
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes
};

class ImageCodec {
public:
    // ---- Detection -------------------------------------------------------------------------

    // True when the bytes start with the PNG signature.
    static bool LooksLikePng(const std::uint8_t* data, std::size_t size);
    // True when the bytes start with the JPEG start-of-image marker.
    static bool LooksLikeJpeg(const std::uint8_t* data, std::size_t size);

    // ---- Decoding --------------------------------------------------------------------------

    // Decodes a PNG or a JPEG; on failure returns false, leaves `image` empty and sets `error`.
    static bool Decode(const std::uint8_t* data, std::size_t size, DecodedImage& image, std::string& error);
    // Decodes a PNG file held in memory.
    static bool DecodePng(const std::uint8_t* data, std::size_t size, DecodedImage& image, std::string& error);
    // Decodes a JPEG file held in memory (alpha comes out opaque).
    static bool DecodeJpeg(const std::uint8_t* data, std::size_t size, DecodedImage& image, std::string& error);

    // ---- Encoding --------------------------------------------------------------------------

    // PNG file bytes of an RGBA image (top row first); empty on failure.
    static std::vector<std::uint8_t> EncodePng(const std::uint8_t* rgba, int width, int height);
    // JPEG file bytes (quality 1..100, alpha dropped); empty on failure.
    static std::vector<std::uint8_t> EncodeJpeg(const std::uint8_t* rgba, int width, int height, int quality);
};

}  // namespace engine
