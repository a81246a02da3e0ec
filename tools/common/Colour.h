// Content tools: floating-point colours for composing pictures from the committed art.
//
// Colours hold straight (not premultiplied) alpha, each channel 0..1. Sampling is bilinear and
// clamped at the image's edges, with u, v in pixels of the image (pixel centres at +0.5).
#pragma once

#include "tools/common/Image.h"

#include <cstdint>

namespace tools {

struct Colour {
  float r, g, b, a;  // straight alpha, 0..1
};

Colour Sample(const Image& image, float u, float v);  // bilinear, clamped at the edges
Colour Over(Colour under, Colour top);                // straight-alpha "over"
Colour Lerp(Colour a, Colour b, float t);             // a + (b - a) t
std::uint8_t ToByte(float value);                     // 0..1 to 0..255, rounded and clamped

}  // namespace tools
