// Texture baker: the snow's normal map and albedo, the interface shapes, and the drift check.
#include "tools/textures/Textures.h"

#include "tools/drawings/Rasterizer.h"
#include "tools/textures/Noise.h"
#include "tools/textures/TextureSet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace tools::textures {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Bakes the snow and interface textures in memory and measures their pixels, then writes the whole
// set to a temporary folder to try the drift check. Decode turns a normal map pixel into this
// vector, which the snow tests use for length, tilt and seams. BakeAll supplies the interface
// images by file name, and NineSlices the borders that divide some of them into corners, edges and
// a middle.
struct Normal {
  double x, y, z;
};

// Decodes a normal map pixel from 0..255 back to -1..1.
Normal Decode(Rgba p) { return {p.r / 127.5 - 1, p.g / 127.5 - 1, p.b / 127.5 - 1}; }

TEST(NoiseTest, RepeatsEveryPeriodAndStaysInRange) {
  for (double x : {0.0, 0.37, 3.9, 7.5}) {
    for (double y : {0.0, 1.25, 6.01}) {
      // The last argument is the period. Moving x by 8 is one period, and moving y by -16 is two
      // periods back, which covers negative coordinates too.
      const double value = PeriodicNoise(5, x, y, 8);
      EXPECT_NEAR(value, PeriodicNoise(5, x + 8, y, 8), 1e-12);
      EXPECT_NEAR(value, PeriodicNoise(5, x, y - 16, 8), 1e-12);
      EXPECT_GE(value, 0);
      EXPECT_LT(value, 1);
    }
  }
  // A different seed changes the value, and so does swapping the two coordinates, as the next line
  // shows.
  EXPECT_NE(LatticeValue(1, 2, 3), LatticeValue(2, 2, 3));
  EXPECT_NE(LatticeValue(1, 2, 3), LatticeValue(1, 3, 2));
  EXPECT_DOUBLE_EQ(PeriodicNoise(9, 2, 3, 8), LatticeValue(9, 2, 3)) << "lattice points are exact";
}

TEST(SnowTest, NormalMapSetsTheDrawingsCanvasSize) {
  EXPECT_EQ(kSnowSize, drawings::kCanvasSize);
  const Image normal = BakeSnowNormal(kSnowSize, kSnowSeed);
  EXPECT_EQ(normal.Width(), drawings::kCanvasSize);
  EXPECT_EQ(normal.Height(), drawings::kCanvasSize);
}

TEST(SnowTest, NormalsAreUnitSoftAndNotFlat) {
  const Image normal = BakeSnowNormal(kSnowSize, kSnowSeed);
  double sumX = 0, sumSquaresX = 0, sumY = 0, sumSquaresY = 0;
  for (const Rgba& pixel : normal.Pixels()) {
    const Normal n = Decode(pixel);
    // Each component is rounded to one of 256 levels, so the length is only close to 1.
    EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0, 0.02);
    EXPECT_GT(n.z, 0.85) << "soft grain tilts the surface only a little";
    EXPECT_EQ(pixel.a, 255);
    // The plain sums give the mean tilt and the squares its spread. A mean near 0 alone would also
    // fit a flat map, so the spread needs a lower limit.
    sumX += n.x, sumSquaresX += n.x * n.x, sumY += n.y, sumSquaresY += n.y * n.y;
  }
  const double count = static_cast<double>(normal.Pixels().size());
  EXPECT_NEAR(sumX / count, 0, 0.01) << "no overall slope";
  EXPECT_NEAR(sumY / count, 0, 0.01);
  EXPECT_GT(std::sqrt(sumSquaresX / count), 0.03) << "never flat";
  EXPECT_GT(std::sqrt(sumSquaresY / count), 0.03);
}

TEST(SnowTest, NormalMapTilesWithoutASeam) {
  const Image normal = BakeSnowNormal(kSnowSize, kSnowSeed);
  const int last = kSnowSize - 1;
  double seam = 0, inside = 0;
  for (int i = 0; i < kSnowSize; ++i) {
    auto step = [](Rgba a, Rgba b) {
      return std::abs(Decode(a).x - Decode(b).x) + std::abs(Decode(a).y - Decode(b).y);
    };
    // Sets the last column against the first and the last row against the first, which are
    // neighbours when the map repeats. The line below takes as many pairs just inside the edge, so
    // the two sums can be compared directly.
    seam += step(normal.At(last, i), normal.At(0, i)) + step(normal.At(i, last), normal.At(i, 0));
    inside += step(normal.At(last - 1, i), normal.At(last, i)) + step(normal.At(i, last - 1), normal.At(i, last));
  }
  EXPECT_LT(seam, inside * 1.5) << "the jump across the edge is no bigger than one pixel's step";
}

TEST(SnowTest, BakingIsDeterministicAndSeeded) {
  // A small size is enough here, since only equal and unequal seeds matter.
  EXPECT_EQ(BakeSnowNormal(64, 7), BakeSnowNormal(64, 7));
  EXPECT_FALSE(BakeSnowNormal(64, 7) == BakeSnowNormal(64, 8));
}

TEST(SnowTest, AlbedoIsNearWhiteWithACoolBlue) {
  const Image albedo = BakeSnowAlbedo(kSnowSize, kSnowSeed);
  // Each starts at the opposite end of the range, so the first pixel replaces both.
  int lightest = 0, darkest = 255;
  for (const Rgba& pixel : albedo.Pixels()) {
    EXPECT_GE(pixel.b, pixel.g);
    EXPECT_GT(pixel.b, pixel.r);
    EXPECT_GE(pixel.r, 220) << "never grey";
    EXPECT_EQ(pixel.a, 255);
    lightest = std::max<int>(lightest, pixel.r);
    darkest = std::min<int>(darkest, pixel.r);
  }
  EXPECT_GT(lightest - darkest, 6) << "the shading shows";
}

TEST(InterfaceTexturesTest, AreSmallUnclippedAndTintableWhite) {
  for (const BakedTexture& texture : BakeAll()) {
    // The snow textures are opaque up to their edges, so the clear border required below does not
    // apply to them.
    if (texture.fileName.rfind("snow_", 0) == 0) continue;
    SCOPED_TRACE(texture.fileName);
    const Image& image = texture.image;
    EXPECT_GE(std::min(image.Width(), image.Height()), 16);
    EXPECT_LE(std::max(image.Width(), image.Height()), 256);
    EXPECT_GT(image.CountOpaque(), 0);
    for (int x = 0; x < image.Width(); ++x) {
      // A shape that reached the border would be cut off there, so only a faint trace of alpha is
      // allowed.
      EXPECT_LT(image.At(x, 0).a, 8) << "top edge, column " << x;
      EXPECT_LT(image.At(x, image.Height() - 1).a, 8) << "bottom edge, column " << x;
    }
    for (int y = 0; y < image.Height(); ++y) {
      EXPECT_LT(image.At(0, y).a, 8) << "left edge, row " << y;
      EXPECT_LT(image.At(image.Width() - 1, y).a, 8) << "right edge, row " << y;
    }
    const bool coloured = texture.fileName == "star_filled.png" || texture.fileName == "hand_hint.png" ||
                          texture.fileName.rfind("button_", 0) == 0;
    if (!coloured) {
      // The sum is 765 only if all three channels are 255. Clear pixels are included, so tinting
      // and smoothing find white everywhere. ASSERT stops at the first wrong pixel.
      for (const Rgba& pixel : image.Pixels()) ASSERT_EQ(pixel.r + pixel.g + pixel.b, 3 * 255);
    }
  }
}

TEST(InterfaceTexturesTest, StarsAndHintHaveTheirColours) {
  const Image filled = BakeStar(true);
  const Rgba centre = filled.At(64, 68);
  EXPECT_EQ(centre.a, 255);
  EXPECT_GT(centre.r, 240);
  EXPECT_GT(centre.g, 170);
  EXPECT_LT(centre.b, 90) << "gold";
  const Image empty = BakeStar(false);
  EXPECT_LT(empty.At(64, 68).a, 80) << "an empty star is an outline";
  int rim = 0;
  // Walks down the middle column from the top to just above the centre and keeps the strongest
  // alpha. The empty star must be solid somewhere on the way although its centre is nearly clear.
  for (int y = 0; y < 68; ++y) rim = std::max<int>(rim, empty.At(64, y).a);
  EXPECT_EQ(rim, 255) << "a solid rim above the centre";
  const Image hint = BakeHandHint();
  int dark = 0, white = 0;
  for (const Rgba& pixel : hint.Pixels()) {
    // Only fully opaque pixels count, so soft edge pixels do not add to either colour.
    if (pixel.a == 255 && pixel.r < 60) ++dark;
    if (pixel.a == 255 && pixel.r == 255) ++white;
  }
  EXPECT_GT(dark, 300) << "a dark outline";
  EXPECT_GT(white, 1000) << "a white body";
}

TEST(InterfaceTexturesTest, NineSliceCentresStretchWithoutSeams) {
  std::map<std::string, Image> byName;
  // The images are moved, not copied. That works because the vector returned by BakeAll lives
  // until the loop ends.
  for (BakedTexture& texture : BakeAll()) byName[texture.fileName] = std::move(texture.image);
  for (const NineSlice& slice : NineSlices()) {
    SCOPED_TRACE(slice.fileName);
    ASSERT_TRUE(byName.contains(slice.fileName));
    const Image& image = byName[slice.fileName];
    // The borders may meet but not overlap. With left and right of 26 each, for example, the image
    // must be at least 52 wide.
    ASSERT_LE(slice.left + slice.right, image.Width());
    ASSERT_LE(slice.top + slice.bottom, image.Height());
    // Every column between the side borders repeats the first one, every row between the
    // top and bottom borders the first one, so stretching the middle shows no seam.
    for (int x = slice.left; x < image.Width() - slice.right; ++x) {
      for (int y = 0; y < image.Height(); ++y) EXPECT_EQ(image.At(x, y), image.At(slice.left, y)) << x << ", " << y;
    }
    for (int y = slice.top; y < image.Height() - slice.bottom; ++y) {
      for (int x = 0; x < image.Width(); ++x) EXPECT_EQ(image.At(x, y), image.At(x, slice.top)) << x << ", " << y;
    }
    // The corners are rounded: the corner pixel is clear, the middle of the face solid.
    EXPECT_EQ(image.At(1, 1).a, 0);
    EXPECT_EQ(image.At(image.Width() / 2, image.Height() / 2).a, 255);
  }
  // The line ends around the entry make the search match a complete line, so extra text before or
  // after it would fail.
  EXPECT_THAT(NineSliceText(), HasSubstr("\nbutton_wide.png 26 26 26 30\n"));
}

TEST(TextureSetTest, WrittenFilesPassTheCheckUntilOneChanges) {
  const fs::path dir = fs::temp_directory_path() / ("texture_set_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::ostringstream out, err;
  // Writing must succeed first, because the checks below read the files it leaves.
  ASSERT_EQ(WriteTextures(dir, out, err), 0) << err.str();
  EXPECT_EQ(CheckTextures(dir, out, err), 0) << err.str();

  Image ring = ReadPng(dir / "crosshair_ring.png");
  // One changed alpha value is enough to count as a difference.
  ring.At(32, 32).a = 0;
  WritePng(dir / "crosshair_ring.png", ring);
  // Opened for appending, so the written entries stay and one line too many follows them.
  std::ofstream(dir / kNineSliceFile, std::ios::app) << "panel_card.png 1 1 1 1\n";
  fs::remove(dir / "steam.png");
  // Three files are now wrong, each in its own way, and one run must report them all instead of
  // stopping at the first.
  EXPECT_EQ(CheckTextures(dir, out, err), 1);
  EXPECT_THAT(err.str(), HasSubstr("crosshair_ring.png: differs"));
  EXPECT_THAT(err.str(), HasSubstr("nine_slice.txt: missing or differs"));
  EXPECT_THAT(err.str(), HasSubstr("steam.png: cannot open file"));
  fs::remove_all(dir);
}

TEST(TextureSetTest, CommittedTexturesMatchTheBaker) {
  std::ostringstream out, err;
  // Bakes again and compares with the textures in the source tree. A change to the baker fails
  // here until the textures are written again and stored with it.
  EXPECT_EQ(CheckTextures(fs::path(SNOWPAINT_SOURCE_DIR) / "assets/textures", out, err), 0) << err.str();
}

}  // namespace
}  // namespace tools::textures
