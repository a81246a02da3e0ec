// Content tools: an 8-bit RGBA image in memory and its PNG form on disk.
//
// Rows run top to bottom (row 0 is the top of the picture, as in the PNG file), pixels left to
// right, four bytes each, straight (not premultiplied) alpha. PNG files are written without
// time stamps or text chunks, so the same pixels always give the same file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace tools {

// A PNG that could not be read or written; the message names the file.
class ImageFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};
static_assert(sizeof(Rgba) == 4, "pixels are handed to libpng as packed RGBA bytes");

class Image {
public:
  Image() = default;
  Image(int width, int height, Rgba fill = {});

  int Width() const { return width_; }                        // pixels per row
  int Height() const { return height_; }                      // rows
  bool Empty() const { return width_ == 0 || height_ == 0; }  // no pixel at all

  Rgba& At(int x, int y) { return pixels_[Index(x, y)]; }              // pixel, unchecked
  const Rgba& At(int x, int y) const { return pixels_[Index(x, y)]; }  // pixel, unchecked
  const std::vector<Rgba>& Pixels() const { return pixels_; }          // row-major pixels

  int CountOpaque() const;  // pixels whose alpha is above 0

  bool operator==(const Image&) const = default;

private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

  int width_ = 0;
  int height_ = 0;
  std::vector<Rgba> pixels_;
};

// Writes an 8-bit RGBA PNG through a temporary file renamed into place, so a failed write
// never leaves a torn file behind.
void WritePng(const std::filesystem::path& path, const Image& image);

// Reads any PNG libpng understands, converted to 8-bit RGBA.
Image ReadPng(const std::filesystem::path& path);

}  // namespace tools
