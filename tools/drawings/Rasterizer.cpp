// Drawing rasterizer: distance-to-segment shapes and coverage-shaded dots, row by row.
#include "tools/drawings/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools::drawings {

namespace {

// Squared distance from (px, py) to the segment a-b, all in pixels.
double SegmentDistanceSquared(double px, double py, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double lengthSquared = dx * dx + dy * dy;
  double t = lengthSquared > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / lengthSquared : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = a.x + t * dx - px, ey = a.y + t * dy - py;
  return ex * ex + ey * ey;
}

// Marks every pixel whose centre lies within radius of segment a-b (pixel units).
void StampSegment(Image& image, Point a, Point b, double radius) {
  const int size = image.Width();
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - radius)));
  const int x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + radius)));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - radius)));
  const int y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + radius)));
  const double radiusSquared = radius * radius;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (SegmentDistanceSquared(x + 0.5, y + 0.5, a, b) <= radiusSquared) image.At(x, y) = kShapeColour;
    }
  }
}

// A path opened into one polyline (a closed path starts and ends at its first corner) with
// the running length at each point.
struct OpenPolyline {
  std::vector<Point> points;
  std::vector<double> along;       // length from the first point, canvas units
  std::vector<std::size_t> breaks; // indices where a run of evenly spaced dots starts or ends
};

// Turn at point b between segments a-b and b-c, degrees.
double TurnDegrees(Point a, Point b, Point c) {
  const double inX = b.x - a.x, inY = b.y - a.y, outX = c.x - b.x, outY = c.y - b.y;
  const double turn = std::atan2(inX * outY - inY * outX, inX * outX + inY * outY);
  return std::abs(turn) * 180.0 / std::numbers::pi;
}

// Opens the path at its first corner and lists its corners as run breaks.
OpenPolyline OpenAtCorners(const Path& path) {
  const std::vector<Point>& p = path.points;
  const std::size_t n = p.size();
  std::vector<bool> corner(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    if (!path.closed && (i == 0 || i + 1 == n)) continue;
    corner[i] = TurnDegrees(p[(i + n - 1) % n], p[i], p[(i + 1) % n]) > kCornerDegrees;
  }
  OpenPolyline open;
  std::size_t first = 0;
  if (path.closed) {
    for (std::size_t i = 0; i < n; ++i) {
      if (corner[i]) {
        first = i;
        break;
      }
    }
  }
  const std::size_t count = path.closed ? n + 1 : n;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t i = (first + k) % n;
    open.points.push_back(p[i]);
    const double step = k == 0 ? 0 : std::hypot(p[i].x - open.points[k - 1].x, p[i].y - open.points[k - 1].y);
    open.along.push_back(k == 0 ? 0 : open.along.back() + step);
    if (k == 0 || k + 1 == count || corner[i]) open.breaks.push_back(k);
  }
  return open;
}

// Point at distance `along` from the start, searching from segment `hint` onwards.
Point PointAlong(const OpenPolyline& open, double along, std::size_t& hint) {
  while (hint + 2 < open.points.size() && open.along[hint + 1] < along) ++hint;
  const Point a = open.points[hint], b = open.points[hint + 1];
  const double length = open.along[hint + 1] - open.along[hint];
  const double t = length > 0 ? std::clamp((along - open.along[hint]) / length, 0.0, 1.0) : 0;
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// True when a new dot would crowd one placed before it, other than its own neighbours.
bool Crowded(const std::vector<Dot>& dots, std::size_t pathStart, Point centre, double spacing,
             bool closesPath) {
  const double limit = spacing * kDotMergeSpacing;
  for (std::size_t i = 0; i < dots.size(); ++i) {
    const bool neighbour = i + 1 == dots.size() && i >= pathStart;
    const bool first = closesPath && i == pathStart;
    if (neighbour || first) continue;
    if (std::hypot(dots[i].centre.x - centre.x, dots[i].centre.y - centre.y) < limit) return true;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Dots

// Spreads dots evenly over each run between corners, a dot on every corner; a dot that would
// sit on top of one already placed (where paths touch or cross) is left out.
std::vector<Dot> PlaceDots(const Outline& outline) {
  std::vector<Dot> dots;
  for (const Path& path : outline.paths) {
    const double radius = path.width * kDotRadiusPerWidth;
    const double spacing = path.width * kDotSpacingPerWidth;
    const OpenPolyline open = OpenAtCorners(path);
    const std::size_t pathStart = dots.size();
    std::size_t hint = 0;
    for (std::size_t r = 0; r + 1 < open.breaks.size(); ++r) {
      const double from = open.along[open.breaks[r]], to = open.along[open.breaks[r + 1]];
      const bool lastRun = r + 2 == open.breaks.size();
      const int gaps = std::max(1, static_cast<int>(std::lround((to - from) / spacing)));
      const int count = lastRun && !path.closed ? gaps + 1 : gaps;
      for (int i = 0; i < count; ++i) {
        const Point centre = PointAlong(open, from + (to - from) * i / gaps, hint);
        const bool closesPath = path.closed && lastRun && i + 1 == count;
        if (!Crowded(dots, pathStart, centre, spacing, closesPath)) dots.push_back({centre, radius});
      }
    }
  }
  return dots;
}

// ---------------------------------------------------------------------------------------------
// Pictures

// Stamps every segment of every path at half its stroke width.
Image RasterizeShape(const Outline& outline, int size) {
  Image image(size, size, Rgba{kShapeColour.r, kShapeColour.g, kShapeColour.b, 0});
  for (const Path& path : outline.paths) {
    const double radius = path.width * size / 2;
    auto toPixels = [size](Point p) { return Point{p.x * size, p.y * size}; };
    const std::size_t segments = path.points.size() - (path.closed ? 0 : 1);
    for (std::size_t i = 0; i < segments; ++i) {
      StampSegment(image, toPixels(path.points[i]), toPixels(path.points[(i + 1) % path.points.size()]),
                   radius);
    }
  }
  return image;
}

// Shades each dot by how much of a pixel its disc covers (radius + 0.5 - distance, clamped).
Image RasterizeGuide(const std::vector<Dot>& dots, int size) {
  Image image(size, size, Rgba{kGuideColour.r, kGuideColour.g, kGuideColour.b, 0});
  for (const Dot& dot : dots) {
    const double cx = dot.centre.x * size, cy = dot.centre.y * size, radius = dot.radius * size;
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - radius - 1)));
    const int x1 = std::min(size - 1, static_cast<int>(std::ceil(cx + radius + 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - radius - 1)));
    const int y1 = std::min(size - 1, static_cast<int>(std::ceil(cy + radius + 1)));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const double coverage = std::clamp(radius + 0.5 - std::hypot(x + 0.5 - cx, y + 0.5 - cy), 0.0, 1.0);
        const auto alpha = static_cast<std::uint8_t>(std::lround(coverage * 255));
        Rgba& pixel = image.At(x, y);
        pixel.a = std::max(pixel.a, alpha);
      }
    }
  }
  return image;
}

// Rasterizes both pictures and refuses a drawing that could not be played or would be cut off.
RasterizedDrawing RasterizeDrawing(const Outline& outline, const std::string& name, int size) {
  RasterizedDrawing drawing;
  drawing.shape = RasterizeShape(outline, size);
  drawing.opaquePixels = drawing.shape.CountOpaque();
  if (drawing.opaquePixels == 0) {
    throw DrawingError(name + ": drawing has no opaque pixel on the " + std::to_string(size) + "x" +
                       std::to_string(size) + " canvas; it could never be covered");
  }
  const int margin = static_cast<int>(std::lround(kCanvasMargin * size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const bool inMargin = x < margin || y < margin || x >= size - margin || y >= size - margin;
      if (inMargin && drawing.shape.At(x, y).a > 0) {
        throw DrawingError(name + ": drawing reaches into the canvas margin at pixel (" +
                           std::to_string(x) + ", " + std::to_string(y) + "); keep strokes within " +
                           std::to_string(kCanvasMargin).substr(0, 4) + " of each edge");
      }
    }
  }
  drawing.dots = PlaceDots(outline);
  drawing.lineart = RasterizeGuide(drawing.dots, size);
  for (const Path& path : outline.paths) drawing.pathLength += path.Length() * size;
  return drawing;
}

}  // namespace tools::drawings
