// Icon maker: downsampling keeps colours at transparent edges, and the icon is a rounded tile.
#include "tools/icons/Icons.h"

#include <gtest/gtest.h>

namespace tools::icons {
namespace {

// A half-transparent block must keep its colour: averaging straight alpha would darken it.
TEST(IconDownsample, AveragesInPremultipliedAlpha) {
  Image source(4, 4);
  for (int y = 0; y < 4; ++y)
    source.At(0, y) = {200, 100, 50, 255};
  const Image small = Downsample(source, 2);
  EXPECT_EQ(small.At(0, 0), (Rgba{200, 100, 50, 128}));
  EXPECT_EQ(small.At(1, 1), (Rgba{0, 0, 0, 0}));
}

// Every size divides the master, so each icon pixel is a whole block of it.
TEST(IconDownsample, EverySizeDividesTheMaster) {
  for (int size : kIconSizes) EXPECT_EQ(kMasterSize % size, 0) << size;
}

// The composed icon: transparent corners, an opaque middle, and the star's warm melt inside.
TEST(IconMaster, IsARoundedTileWithTheMeltedDrawing) {
  const Image master = ComposeMaster(ReadIconArt(SNOWPAINT_SOURCE_DIR "/assets"));
  ASSERT_EQ(master.Width(), kMasterSize);
  EXPECT_EQ(master.At(0, 0).a, 0);
  EXPECT_EQ(master.At(kMasterSize - 1, kMasterSize - 1).a, 0);
  EXPECT_EQ(master.At(kMasterSize / 2, kMasterSize / 2).a, 255);
  int warm = 0;
  for (const Rgba& pixel : master.Pixels()) warm += pixel.a == 255 && pixel.r > pixel.b + 60;
  EXPECT_GT(warm, kMasterSize * kMasterSize / 50);
}

}  // namespace
}  // namespace tools::icons
