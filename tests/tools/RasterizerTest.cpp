// Drawing rasterizer: the hard shape mask, the anti-aliased dots, and the guide and the shape
// coming from the same geometry.
#include "tools/drawings/Rasterizer.h"
#include "tests/tools/DrawingChecks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace tools::drawings {
namespace {

using ::testing::HasSubstr;

// Parses short outlines and checks the two pictures made from them: the hard shape mask from
// RasterizeShape, and the dotted guide that RasterizeGuide draws from the dots of PlaceDots.
// RasterizeDrawing produces both together and refuses outlines that would not fit or would show
// nothing. Outline coordinates are fractions of the canvas, so tests multiply by the canvas size
// to get pixels, and the centre of pixel x is at x + 0.5.
TEST(RasterizerTest, ShapeIsEveryPixelCentreWithinHalfTheWidth) {
  // On a 64 px canvas a 4 px wide line from x = 16 to 48 along y = 32 covers rows 30..33 over
  // columns 16..47 (128 pixels) and each round cap adds 6: 4 in the next column, 2 beyond.
  const Outline outline = ParseOutline("width 0.0625\nstroke 0.25 0.5 0.75 0.5\n", "line.txt");
  const Image shape = RasterizeShape(outline, 64);
  EXPECT_EQ(shape.CountOpaque(), 140);
  // Half the width is 2 pixels. Row 30 has its centre at 30.5, which is 1.5 from the line, while
  // row 29 is 2.5 away.
  EXPECT_EQ(shape.At(16, 30).a, 255);
  EXPECT_EQ(shape.At(16, 29).a, 0);
  // In the cap around (16, 32), the centre (14.5, 31.5) is about 1.58 away and inside. One row up
  // it is about 2.12 away and outside.
  EXPECT_EQ(shape.At(14, 31).a, 255);
  EXPECT_EQ(shape.At(14, 30).a, 0);
  EXPECT_EQ(shape.At(13, 32).a, 0);
  for (const Rgba& pixel : shape.Pixels()) {
    EXPECT_TRUE(pixel.a == 0 || pixel.a == 255) << "the measured mask is hard";
    EXPECT_EQ(pixel.r, 255);
  }
}

TEST(RasterizerTest, DotsAreRoundSlateAndAntiAliased) {
  const Outline outline = ParseOutline("circle 0.5 0.5 0.3\n", "ring.txt");
  const std::vector<Dot> dots = PlaceDots(outline);
  const Image guide = RasterizeGuide(dots, kCanvasSize);
  int partial = 0;
  for (const Rgba& pixel : guide.Pixels()) {
    // Clear pixels carry the guide colour as well, so smoothing the picture cannot mix another
    // colour into the rims.
    EXPECT_EQ(pixel.r, kGuideColour.r);
    EXPECT_EQ(pixel.b, kGuideColour.b);
    partial += pixel.a > 0 && pixel.a < 255 ? 1 : 0;
  }
  EXPECT_GT(partial, static_cast<int>(dots.size()) * 8) << "each dot has a soft rim";
  // Round: solid well inside each disc, clear beyond its rim.
  const double radius = dots[0].radius * kCanvasSize;
  for (int y = 0; y < kCanvasSize; ++y) {
    for (int x = 0; x < kCanvasSize; ++x) {
      double nearest = 1e9;
      for (const Dot& dot : dots) {
        nearest = std::min(nearest, std::hypot(dot.centre.x * kCanvasSize - (x + 0.5), dot.centre.y * kCanvasSize - (y + 0.5)));
      }
      // Pixels whose centre lies within half a pixel of the rim match neither branch, because
      // their alpha may be partial.
      if (nearest <= radius - 0.5) {
        EXPECT_EQ(guide.At(x, y).a, 255) << x << ", " << y;
      } else if (nearest >= radius + 0.5) {
        EXPECT_EQ(guide.At(x, y).a, 0) << x << ", " << y;
      }
    }
  }
}

TEST(RasterizerTest, DotsAreEvenlySpacedAlongACurve) {
  const Outline outline = ParseOutline("circle 0.5 0.5 0.3\n", "ring.txt");
  const std::vector<Dot> dots = PlaceDots(outline);
  // A closed path has as many gaps as dots, so the length divided by the number of dots is the
  // spacing.
  const double expected = outline.paths[0].Length() / dots.size();
  // The spacing is adjusted to fit a whole number of dots around the ring, so it only comes near
  // the nominal value.
  EXPECT_NEAR(expected, kDefaultStrokeWidth * kDotSpacingPerWidth, 0.02 * expected);
  for (std::size_t i = 0; i < dots.size(); ++i) {
    const Dot& a = dots[i];
    // The remainder leads from the last dot back to the first, which checks the gap where the ring
    // closes.
    const Dot& b = dots[(i + 1) % dots.size()];
    // Measured straight across, which is slightly shorter than along the curve, hence the 1%
    // tolerance.
    EXPECT_NEAR(std::hypot(a.centre.x - b.centre.x, a.centre.y - b.centre.y), expected, 0.01 * expected)
        << "between dot " << i << " and the next";
  }
}

TEST(RasterizerTest, EveryCornerAndEveryOpenEndGetsADot) {
  // The sides are 0.6 and 0.53 long and the stroke 0.31, so dots spaced evenly from the start
  // without regard to corners would miss some of these points.
  const Outline outline = ParseOutline("loop 0.2 0.2 0.8 0.2 0.8 0.73 0.2 0.73\nstroke 0.3 0.5 0.61 0.5\n", "box.txt");
  const std::vector<Dot> dots = PlaceDots(outline);
  for (Point corner : {Point{0.2, 0.2}, Point{0.8, 0.2}, Point{0.8, 0.73}, Point{0.2, 0.73},
                       Point{0.3, 0.5}, Point{0.61, 0.5}}) {
    double nearest = 1;
    for (const Dot& dot : dots) {
      nearest = std::min(nearest, std::hypot(dot.centre.x - corner.x, dot.centre.y - corner.y));
    }
    EXPECT_LT(nearest, 1e-9) << "no dot at (" << corner.x << ", " << corner.y << ")";
  }
}

TEST(RasterizerTest, TouchingPathsDoNotStackDots) {
  // The door stands on the bottom wall: its two foot dots fall on the wall's line of dots.
  const Outline outline =
      ParseOutline("loop 0.22 0.82 0.22 0.48 0.5 0.2 0.78 0.48 0.78 0.82\nstroke 0.43 0.82 0.43 0.64 0.57 0.64 0.57 0.82\n", "house.txt");
  const std::vector<Dot> dots = PlaceDots(outline);
  const double spacing = kDefaultStrokeWidth * kDotSpacingPerWidth;
  for (std::size_t i = 0; i < dots.size(); ++i) {
    for (std::size_t j = i + 1; j < dots.size(); ++j) {
      const double apart = std::hypot(dots[i].centre.x - dots[j].centre.x, dots[i].centre.y - dots[j].centre.y);
      // Half the spacing is the limit because dots near a junction may sit closer than normal, but
      // must not pile up.
      EXPECT_GE(apart, spacing * 0.5) << "dots " << i << " and " << j;
    }
  }
}

TEST(RasterizerTest, GuideAndShapeComeFromTheSameGeometry) {
  const Outline outline = ParseOutline(
      "bezier 0.5 0.82  0.3 0.66 0.14 0.52 0.16 0.36  0.18 0.2 0.42 0.16 0.5 0.32\n"
      "bezier 0.5 0.32  0.58 0.16 0.82 0.2 0.84 0.36  0.86 0.52 0.7 0.66 0.5 0.82\n"
      "width 0.05\nstroke 0.3 0.5 0.7 0.5\n",
      "heart.txt");
  const RasterizedDrawing drawing = RasterizeDrawing(outline, "heart.txt");
  // The stored count must agree with a fresh count of the mask.
  EXPECT_EQ(drawing.opaquePixels, drawing.shape.CountOpaque());
  ExpectSameOutline(drawing.lineart, drawing.shape, 0.05);
  // The dot centres the rasterizer placed are the centres found in its picture.
  EXPECT_EQ(FindDots(drawing.lineart).size(), drawing.dots.size());
}

TEST(RasterizerTest, TheSameOutlineCheckCatchesAShiftedGuide) {
  // A guide drawn one stroke width off its shape must fail the check the shipped pairs pass.
  const Outline outline = ParseOutline("circle 0.5 0.5 0.3\n", "ring.txt");
  const Outline shifted = ParseOutline("circle 0.5 0.53 0.3\n", "ring.txt");
  const RasterizedDrawing drawing = RasterizeDrawing(outline, "ring.txt");
  const Image wrongGuide = RasterizeGuide(PlaceDots(shifted), kCanvasSize);
  // SameOutline returns a description of the fault, and an empty string means a match. The next
  // line shows that the correct guide still passes, so the check does not simply fail everything.
  EXPECT_FALSE(SameOutline(wrongGuide, drawing.shape, kDefaultStrokeWidth).empty());
  EXPECT_TRUE(SameOutline(drawing.lineart, drawing.shape, kDefaultStrokeWidth).empty());
}

TEST(RasterizerTest, TheSameOutlineCheckCatchesAGuideMissingAPath) {
  const Outline outline = ParseOutline("circle 0.5 0.5 0.2\nstroke 0.1 0.9 0.9 0.9\n", "sun.txt");
  const Outline partOnly = ParseOutline("circle 0.5 0.5 0.2\n", "sun.txt");
  const Image shape = RasterizeShape(outline, kCanvasSize);
  // The remaining dots all lie on the shape, so a check from dots to shape would find nothing. The
  // fault shows only when the shape's pixels look for their nearest dot.
  const std::string fault = SameOutline(RasterizeGuide(PlaceDots(partOnly), kCanvasSize), shape, kDefaultStrokeWidth);
  EXPECT_THAT(fault, HasSubstr("from the nearest dot"));
}

// An outline that parses without error but must not become a drawing, with part of the expected
// message.
struct Refusal {
  const char* text;
  const char* message;
};

class RefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusalTest, DrawingIsRefusedWithItsName) {
  const Outline outline = ParseOutline(GetParam().text, "empty.txt");
  try {
    // The name given here differs from the one given to the parser, which proves that the message
    // uses this one.
    RasterizeDrawing(outline, "src/05_empty.txt");
    FAIL() << "shipped: " << GetParam().text;
  } catch (const DrawingError& error) {
    EXPECT_THAT(error.what(), HasSubstr("src/05_empty.txt: "));
    EXPECT_THAT(error.what(), HasSubstr(GetParam().message));
  }
}

// The first two have no path at all, and the next two lie wholly outside the 0 to 1 canvas. The
// circle of radius 0.47 comes within 0.03 of the edge even before its line width is added. The
// last stroke starts inside and runs off the bottom.
INSTANTIATE_TEST_SUITE_P(
    Drawings, RefusalTest,
    ::testing::Values(Refusal{"", "no opaque pixel"},
                      Refusal{"# only a comment\nwidth 0.05\n", "no opaque pixel"},
                      Refusal{"circle 3 3 0.1\n", "no opaque pixel"},
                      Refusal{"stroke -0.5 -0.5 -0.2 -0.1\n", "no opaque pixel"},
                      Refusal{"circle 0.5 0.5 0.47\n", "canvas margin"},
                      Refusal{"stroke 0.5 0.5 0.5 1.5\n", "canvas margin"}));

}  // namespace
}  // namespace tools::drawings
