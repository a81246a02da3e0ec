// Test helpers: blob finding and the same-outline check, independent of the rasterizer's code.
#include "tests/tools/DrawingChecks.h"

#include "tools/drawings/Rasterizer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tools::drawings {

// Flood-fills each 8-connected blob of non-transparent pixels and averages its pixels.
std::vector<Point> FindDots(const Image& guide) {
  const int w = guide.Width(), h = guide.Height();
  // One mark per pixel, row by row; a pixel is marked when it is pushed, not when popped, so it is
  // weighed only once even if several neighbours reach it.
  std::vector<char> seen(static_cast<std::size_t>(w) * h, 0);
  std::vector<Point> centres;
  std::vector<std::pair<int, int>> stack;
  for (int y0 = 0; y0 < h; ++y0) {
    for (int x0 = 0; x0 < w; ++x0) {
      if (guide.At(x0, y0).a == 0 || seen[static_cast<std::size_t>(y0) * w + x0]) continue;
      double sx = 0, sy = 0, weight = 0;
      stack.assign(1, {x0, y0});
      seen[static_cast<std::size_t>(y0) * w + x0] = 1;
      while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        const double a = guide.At(x, y).a;
        // Pixel centres lie at +0.5: two equally opaque pixels at x = 3 and x = 4 give (3.5 + 4.5)
        // / 2 = 4.0. Fainter edge pixels pull the centre less.
        sx += (x + 0.5) * a;
        sy += (y + 0.5) * a;
        weight += a;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            char& mark = seen[static_cast<std::size_t>(ny) * w + nx];
            if (mark || guide.At(nx, ny).a == 0) continue;
            mark = 1;
            stack.push_back({nx, ny});
          }
        }
      }
      // The weight is above zero here, since only pixels with some alpha get onto the stack.
      centres.push_back({sx / weight, sy / weight});
    }
  }
  return centres;
}

// Checks containment both ways between the guide's dots and the shape's pixels.
std::string SameOutline(const Image& guide, const Image& shape, double maxWidth) {
  // Must come first: the loop below uses the guide's coordinates to read the shape.
  if (guide.Width() != shape.Width() || guide.Height() != shape.Height()) return "sizes differ";
  for (int y = 0; y < guide.Height(); ++y) {
    for (int x = 0; x < guide.Width(); ++x) {
      if (guide.At(x, y).a > 0 && shape.At(x, y).a != 255) {
        return "guide pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is off the shape";
      }
    }
  }
  const std::vector<Point> dots = FindDots(guide);
  if (dots.empty()) return "guide has no dot";
  const double size = shape.Width();
  const double halfWidth = maxWidth * size / 2;
  const double halfGap = 0.75 * maxWidth * kDotSpacingPerWidth * size;  // dots are at most 1.5 spacings apart
  // The farthest point of a stroke from any dot is on its edge, midway between two dots, so the
  // limit is the hypotenuse of half the width and half the gap, plus 2 px of slack. With 10 and 15
  // px that is about 18.03 + 2 = 20.03 px.
  const double reach = std::hypot(halfWidth, halfGap) + 2;
  for (int y = 0; y < shape.Height(); ++y) {
    for (int x = 0; x < shape.Width(); ++x) {
      // Partly transparent pixels count as shape here, while the guide check above accepts only
      // full opacity.
      if (shape.At(x, y).a == 0) continue;
      double nearest = 1e9;
      for (Point dot : dots) nearest = std::min(nearest, std::hypot(dot.x - (x + 0.5), dot.y - (y + 0.5)));
      if (nearest > reach) {
        return "shape pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
               std::to_string(nearest) + " px from the nearest dot";
      }
    }
  }
  return {};
}

// Reports the fault as a test failure.
void ExpectSameOutline(const Image& guide, const Image& shape, double maxWidth) {
  const std::string fault = SameOutline(guide, shape, maxWidth);
  EXPECT_TRUE(fault.empty()) << fault;
}

}  // namespace tools::drawings
