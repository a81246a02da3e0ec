// Content tools: RGBA images and their PNG files, through libpng's simplified interface.
#include "tools/common/Image.h"

#include <png.h>

#include <cstdio>
#include <fstream>

namespace tools {

// ---------------------------------------------------------------------------------------------
// Image

// An image of the given size with every pixel set to fill.
Image::Image(int width, int height, Rgba fill)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(static_cast<std::size_t>(width_) * height_, fill) {}

// Counts the pixels whose alpha is above 0.
int Image::CountOpaque() const {
  int count = 0;
  for (const Rgba& pixel : pixels_) count += pixel.a > 0 ? 1 : 0;
  return count;
}

// ---------------------------------------------------------------------------------------------
// PNG files

// Encodes the image to PNG bytes and writes them through a temporary file renamed into place.
void WritePng(const std::filesystem::path& path, const Image& image) {
  // Thrown before anything touches the disk, so an existing file at path stays as it was.
  if (image.Empty()) throw ImageFileError(path.string() + ": refusing to write an empty image");
  png_image info{};
  // libpng checks the version field on entry, so it has to be set before the first call; the
  // braces zero the fields not assigned here.
  info.version = PNG_IMAGE_VERSION;
  info.width = static_cast<png_uint_32>(image.Width());
  info.height = static_cast<png_uint_32>(image.Height());
  info.format = PNG_FORMAT_RGBA;
  const void* pixels = image.Pixels().data();
  png_alloc_size_t size = 0;
  // The null buffer makes this a measuring pass that only stores the needed byte count in size. A
  // row stride of 0 means rows packed without gaps, as Image holds them.
  if (!png_image_write_to_memory(&info, nullptr, &size, 0, pixels, 0, nullptr)) {
    throw ImageFileError(path.string() + ": cannot encode PNG: " + info.message);
  }
  std::vector<unsigned char> bytes(size);
  if (!png_image_write_to_memory(&info, bytes.data(), &size, 0, pixels, 0, nullptr)) {
    throw ImageFileError(path.string() + ": cannot encode PNG: " + info.message);
  }
  std::filesystem::path temporary = path;
  // The temporary name sits beside the target ("a.png" becomes "a.png.tmp"), so the rename stays
  // inside one folder.
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(size));
    // Closing flushes the last buffered bytes, so a full disk shows up in the test below rather
    // than going unnoticed in the destructor.
    out.close();
    if (!out) {
      // The error_code form does not throw, so a failed clean-up cannot replace the
      // ImageFileError.
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw ImageFileError(path.string() + ": cannot write file");
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    throw ImageFileError(path.string() + ": cannot replace file");
  }
}

// Decodes a PNG file to 8-bit RGBA.
Image ReadPng(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ImageFileError(path.string() + ": cannot open file");
  // istreambuf_iterator takes raw bytes without skipping whitespace; the extra parentheses stop
  // the line from being read as a function declaration.
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  png_image info{};
  info.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&info, bytes.data(), bytes.size())) {
    throw ImageFileError(path.string() + ": not a readable PNG: " + info.message);
  }
  // Set after the begin call, which fills in the file's own format; changing it here asks libpng
  // to convert while decoding.
  info.format = PNG_FORMAT_RGBA;
  Image image(static_cast<int>(info.width), static_cast<int>(info.height));
  // Empty is tested first because At(0, 0) has no pixel to refer to in an empty image.
  if (image.Empty() ||
      !png_image_finish_read(&info, nullptr, &image.At(0, 0), 0, nullptr)) {
    std::string message = info.message;
    // When the empty test ended the condition, finish_read never ran, so the read state from the
    // begin call still has to be released here.
    png_image_free(&info);
    throw ImageFileError(path.string() + ": cannot decode PNG: " + message);
  }
  return image;
}

}  // namespace tools
