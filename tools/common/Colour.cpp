// Content tools: colour sampling and blending.
#include "tools/common/Colour.h"

#include <algorithm>
#include <cmath>

namespace tools {

// Bilinear sample of the four channels, clamped at the edges.
Colour Sample(const Image& image, float u, float v) {
  // Pixel centres sit at +0.5, so taking 0.5 off makes whole numbers land on pixels: u = 0.5 gives
  // x = 0, and u = 1 gives x = 0.5, halfway between columns 0 and 1. The image needs at least one
  // pixel, because clamp requires an upper bound not below 0.
  const float x = std::clamp(u - 0.5f, 0.0f, static_cast<float>(image.Width() - 1));
  const float y = std::clamp(v - 0.5f, 0.0f, static_cast<float>(image.Height() - 1));
  const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
  // In the last column or row the neighbour is the pixel itself, which keeps the unchecked At
  // within the image.
  const int x1 = std::min(x0 + 1, image.Width() - 1), y1 = std::min(y0 + 1, image.Height() - 1);
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  auto channel = [&](auto pick) {
    const float top = pick(image.At(x0, y0)) * (1 - fx) + pick(image.At(x1, y0)) * fx;
    const float bottom = pick(image.At(x0, y1)) * (1 - fx) + pick(image.At(x1, y1)) * fx;
    return (top * (1 - fy) + bottom * fy) / 255.0f;
  };
  return {channel([](Rgba p) { return float(p.r); }), channel([](Rgba p) { return float(p.g); }),
          channel([](Rgba p) { return float(p.b); }), channel([](Rgba p) { return float(p.a); })};
}

// Straight-alpha "over".
Colour Over(Colour under, Colour top) {
  const float a = top.a + under.a * (1 - top.a);
  // With no coverage at all, mix would divide by zero.
  if (a <= 0) return {0, 0, 0, 0};
  auto mix = [&](float u, float t) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {mix(under.r, top.r), mix(under.g, top.g), mix(under.b, top.b), a};
}

// a + (b - a) t, channel by channel.
Colour Lerp(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Rounded to the nearest byte.
std::uint8_t ToByte(float value) {
  // Clamping first keeps the product within a byte; 0.5 gives 127.5, which lround takes to 128.
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace tools
