// ImageCodec: PNG through libpng's simplified interface (which traps its own errors), JPEG
// through libjpeg with an error handler that jumps back instead of exiting the process.
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/ImageSizeLimit.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <jpeglib.h>
#include <png.h>

namespace engine {

namespace {

// libjpeg error manager that remembers the message and jumps back to the caller.
struct JpegErrorTrap {
    jpeg_error_mgr manager;          // must stay first: libjpeg sees only this part
    std::jmp_buf jump;               // where the failing call returns to
    char message[JMSG_LENGTH_MAX];   // the library's text for the failure
};

// Called by libjpeg on a fatal error.
void JpegErrorExit(j_common_ptr info) {
    auto* trap = reinterpret_cast<JpegErrorTrap*>(info->err);
    (*info->err->format_message)(info, trap->message);
    std::longjmp(trap->jump, 1);
}

// Warnings (for example a truncated file that still decodes) are not fatal.
void JpegSilentMessage(j_common_ptr) {}

// The body of JPEG decoding; only trivially destructible locals live across setjmp.
bool DecodeJpegRaw(const std::uint8_t* data, std::size_t size, DecodedImage* image, char* error) {
    jpeg_decompress_struct info;
    JpegErrorTrap trap;
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = JpegErrorExit;
    trap.manager.output_message = JpegSilentMessage;
    trap.message[0] = '\0';
    if (setjmp(trap.jump)) {
        std::snprintf(error, JMSG_LENGTH_MAX, "%s", trap.message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // The header's size decides before the decoder sets aside its row buffers. The message is
    // copied out in its own scope: no string may be alive when libjpeg jumps back.
    bool refused = false;
    {
        const std::string refusal = ImageSizeRefusal(info.image_width, info.image_height);
        refused = !refusal.empty();
        if (refused) std::snprintf(error, JMSG_LENGTH_MAX, "%s", refusal.c_str());
    }
    if (refused) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    image->width = static_cast<int>(info.output_width);
    image->height = static_cast<int>(info.output_height);
    image->rgba.resize(static_cast<std::size_t>(image->width) * image->height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image->rgba.data() + static_cast<std::size_t>(info.output_scanline) * image->width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// The body of JPEG encoding; the output buffer is malloc'd by libjpeg and freed by the caller.
bool EncodeJpegRaw(const std::uint8_t* rgba, int width, int height, int quality, unsigned char** out,
                   unsigned long* outSize) {
    jpeg_compress_struct info;
    JpegErrorTrap trap;
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = JpegErrorExit;
    trap.manager.output_message = JpegSilentMessage;
    if (setjmp(trap.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, outSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<std::uint8_t*>(rgba) + static_cast<std::size_t>(info.next_scanline) * width * 4;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

// ---- Decoding ------------------------------------------------------------------------------

// libpng's simplified reader converts every PNG colour type to RGBA for us.
bool ImageCodec::DecodePng(const std::uint8_t* data, std::size_t size, DecodedImage& image, std::string& error) {
    image = DecodedImage();
    if (!LooksLikePng(data, size)) {
        error = "not a PNG file";
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        error = png.message;
        png_image_free(&png);
        return false;
    }
    // Only the header has been read: the size decides before the pixels are allocated.
    const std::string refusal = ImageSizeRefusal(png.width, png.height);
    if (!refusal.empty()) {
        error = refusal;
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        error = png.message;
        png_image_free(&png);
        return false;
    }
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba = std::move(pixels);
    png_image_free(&png);
    return true;
}

// Decodes through the jumping error handler.
bool ImageCodec::DecodeJpeg(const std::uint8_t* data, std::size_t size, DecodedImage& image, std::string& error) {
    image = DecodedImage();
    if (!LooksLikeJpeg(data, size)) {
        error = "not a JPEG file";
        return false;
    }
    char message[JMSG_LENGTH_MAX] = {};
    if (!DecodeJpegRaw(data, size, &image, message)) {
        image = DecodedImage();
        error = message[0] != '\0' ? message : "damaged JPEG file";
        return false;
    }
    return true;
}

// ---- Encoding ------------------------------------------------------------------------------

// libpng's simplified writer into memory.
std::vector<std::uint8_t> ImageCodec::EncodePng(const std::uint8_t* rgba, int width, int height) {
    if (rgba == nullptr || width <= 0 || height <= 0) return {};
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGBA;
    // One pass into a buffer of the largest size the image can take (asking for the size
    // first would compress the whole image twice).
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, rgba, 0, nullptr)) {
        if (size <= bytes.size()) return {};
        bytes.resize(size);  // more than the bound promised: the size it asked for
        png.warning_or_error = 0;
        if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, rgba, 0, nullptr)) return {};
    }
    bytes.resize(size);
    return bytes;
}

// libjpeg into a buffer it allocates; copied out and freed here.
std::vector<std::uint8_t> ImageCodec::EncodeJpeg(const std::uint8_t* rgba, int width, int height, int quality) {
    if (rgba == nullptr || width <= 0 || height <= 0) return {};
    quality = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const bool ok = EncodeJpegRaw(rgba, width, height, quality, &out, &outSize);
    std::vector<std::uint8_t> bytes;
    if (ok && out != nullptr) bytes.assign(out, out + outSize);
    std::free(out);
    return bytes;
}

}  // namespace engine
