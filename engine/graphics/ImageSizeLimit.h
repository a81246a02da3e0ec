// ImageSizeLimit: the largest images the decoders accept, checked from a file's header.
//
// Both decoders (libpng/libjpeg on the desktop, stb in the browser build) refuse an image before
// any pixel memory is set aside when a side is longer than kMaxImageSide or the image holds more
// than kMaxImagePixels pixels (64 MB of RGBA), so a small file claiming a huge size costs nothing.
#pragma once

#include <string>

namespace engine {

inline constexpr unsigned long long kMaxImageSide = 8192;               // pixels a side
inline constexpr unsigned long long kMaxImagePixels = 4096ull * 4096ull;  // pixels in all

// Empty when an image of width x height may be decoded, else why not ("image size WxH ...").
std::string ImageSizeRefusal(unsigned long long width, unsigned long long height);

}  // namespace engine
