// ImageCodec: PNG and JPEG through the header-only stb_image and stb_image_write.
//
// Built instead of ImageCodec.cpp when SNOWPAINT_IMAGE_BACKEND is "stb" (always in the browser
// build, where libpng and libjpeg are not at hand). Same contract: decoding never throws, a
// damaged file gives false and the decoder's reason.
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/ImageSizeLimit.h"

#include <cstring>
#include <mutex>

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

namespace {


// stb_image keeps its failure reason in one global: decodes take turns so it stays theirs.
std::mutex& DecoderLock() {
    static std::mutex lock;
    return lock;
}

// stb_image's reason for the last failure; some paths leave none (a truncated file).
std::string FailureReason() {
    const char* reason = stbi_failure_reason();
    return reason != nullptr && *reason != '\0' ? reason : "truncated or damaged image file";
}

// Decodes with stb_image into RGBA; the caller has checked the signature.
bool DecodeWithStb(const std::uint8_t* data, std::size_t size, DecodedImage& image, std::string& error) {
    image = DecodedImage();
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        error = "image file too large";
        return false;
    }
    std::lock_guard<std::mutex> guard(DecoderLock());
    const int length = static_cast<int>(size);
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        error = FailureReason();
        return false;
    }
    const std::string refusal = ImageSizeRefusal(width < 0 ? 0 : width, height < 0 ? 0 : height);
    if (!refusal.empty()) {
        error = refusal;
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (pixels == nullptr) {
        error = FailureReason();
        return false;
    }
    image.width = width;
    image.height = height;
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}

// stb_image_write hands the file out in pieces.
void AppendBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

}  // namespace

// ---- Decoding ------------------------------------------------------------------------------

// Every PNG colour type comes out as RGBA.
bool ImageCodec::DecodePng(const std::uint8_t* data, std::size_t size, DecodedImage& image, std::string& error) {
    if (!LooksLikePng(data, size)) {
        image = DecodedImage();
        error = "not a PNG file";
        return false;
    }
    return DecodeWithStb(data, size, image, error);
}

// Alpha comes out opaque.
bool ImageCodec::DecodeJpeg(const std::uint8_t* data, std::size_t size, DecodedImage& image, std::string& error) {
    if (!LooksLikeJpeg(data, size)) {
        image = DecodedImage();
        error = "not a JPEG file";
        return false;
    }
    return DecodeWithStb(data, size, image, error);
}

// ---- Encoding ------------------------------------------------------------------------------

// RGBA rows, top row first.
std::vector<std::uint8_t> ImageCodec::EncodePng(const std::uint8_t* rgba, int width, int height) {
    if (rgba == nullptr || width <= 0 || height <= 0) return {};
    std::vector<std::uint8_t> bytes;
    if (!stbi_write_png_to_func(AppendBytes, &bytes, width, height, 4, rgba, width * 4)) return {};
    return bytes;
}

// Quality 1..100; the alpha channel is dropped by the writer.
std::vector<std::uint8_t> ImageCodec::EncodeJpeg(const std::uint8_t* rgba, int width, int height, int quality) {
    if (rgba == nullptr || width <= 0 || height <= 0) return {};
    quality = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
    std::vector<std::uint8_t> bytes;
    if (!stbi_write_jpg_to_func(AppendBytes, &bytes, width, height, 4, rgba, quality)) return {};
    return bytes;
}

}  // namespace engine
