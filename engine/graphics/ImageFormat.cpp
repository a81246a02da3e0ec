// ImageFormat: what both decoders share (the libpng/libjpeg one and the stb one): telling a PNG
// from a JPEG by its first bytes, and choosing the decoder.
#include "engine/graphics/ImageCodec.h"

#include <cstring>

namespace engine {

// ---- Detection -----------------------------------------------------------------------------

// PNG files start with an eight-byte signature.
bool ImageCodec::LooksLikePng(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return data != nullptr && size >= 8 && std::memcmp(data, signature, 8) == 0;
}

// JPEG files start with FF D8 FF.
bool ImageCodec::LooksLikeJpeg(const std::uint8_t* data, std::size_t size) {
    return data != nullptr && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// ---- Decoding ------------------------------------------------------------------------------

// Picks the decoder from the file's first bytes.
bool ImageCodec::Decode(const std::uint8_t* data, std::size_t size, DecodedImage& image, std::string& error) {
    if (LooksLikePng(data, size)) return DecodePng(data, size, image, error);
    if (LooksLikeJpeg(data, size)) return DecodeJpeg(data, size, image, error);
    image = DecodedImage();
    error = data == nullptr || size == 0 ? "no image data" : "not a PNG or JPEG file";
    return false;
}

}  // namespace engine
