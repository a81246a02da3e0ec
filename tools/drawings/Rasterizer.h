// Drawing rasterizer: turns an outline into the pair of textures a level ships with.
//
// Canvas: kCanvasSize x kCanvasSize pixels (512 x 512), the size of the snow's "_NormalMap", so
// both pictures line up pixel for pixel with the melt mask and the coverage painting. 512 keeps
// the dots crisp on a phone screen while the coverage pass walks only 262144 pixels.
//
// From one outline come:
//   shape   the measured target: every pixel whose centre lies within half the stroke width of
//           a path is white with alpha 255, every other pixel has alpha 0 (a hard mask, so
//           counting opaque pixels is exact);
//   lineart the guide the player sees: round dark slate dots, anti-aliased by coverage, spaced
//           along the same paths (on every corner, evenly between), on a transparent canvas. A dot's radius is
//           kDotRadiusPerWidth of the stroke width, so every dot lies inside the shape.
// A drawing with no opaque shape pixel, or one reaching into the canvas margin, is refused.
#pragma once

#include "tools/common/Image.h"
#include "tools/drawings/Outline.h"

#include <stdexcept>
#include <vector>

namespace tools::drawings {

inline constexpr int kCanvasSize = 512;                // pixels, square
inline constexpr double kCanvasMargin = 0.05;          // canvas units kept clear at each edge
inline constexpr double kDotRadiusPerWidth = 0.36;     // dot radius / stroke width
inline constexpr double kDotSpacingPerWidth = 1.5;     // distance between dot centres / width
inline constexpr double kCornerDegrees = 35;         // a sharper turn always gets a dot
inline constexpr double kDotMergeSpacing = 0.6;      // closer dots of crossing paths merge
inline constexpr Rgba kGuideColour{44, 58, 74, 255};   // dark slate
inline constexpr Rgba kShapeColour{255, 255, 255, 255};

// A drawing the tool will not ship (no opaque pixel, strokes in the margin).
class DrawingError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct Dot {
  Point centre;       // canvas units
  double radius = 0;  // canvas units
};

struct RasterizedDrawing {
  std::vector<Dot> dots;     // the guide's dot centres, path by path
  Image lineart;             // the dotted guide
  Image shape;               // the measured solid outline
  int opaquePixels = 0;      // shape pixels with alpha above 0
  double pathLength = 0;     // total length of the paths, pixels
};

// Places dots along every path: a dot on each end and each corner (a turn sharper than
// kCornerDegrees), evenly spaced between them about kDotSpacingPerWidth stroke widths apart.
// Where paths touch or cross, a dot closer than kDotMergeSpacing of the spacing to an earlier
// one (other than its neighbours on its own path) is left out.
std::vector<Dot> PlaceDots(const Outline& outline);

// The hard-edged solid outline at the given canvas size.
Image RasterizeShape(const Outline& outline, int size);

// The dotted guide at the given canvas size.
Image RasterizeGuide(const std::vector<Dot>& dots, int size);

// Both pictures of a drawing; throws DrawingError naming `name` when the drawing is refused.
RasterizedDrawing RasterizeDrawing(const Outline& outline, const std::string& name,
                                   int size = kCanvasSize);

}  // namespace tools::drawings
