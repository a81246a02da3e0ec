// RGBA images: PNG files round-trip exactly, bad files are reported by name.
#include "tools/common/Image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace tools {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Sends small images through WritePng and ReadPng by way of files in the system's temporary
// folder, and checks the errors and the pixel count. The process id in each file name keeps runs
// at the same time apart. Tests remove the files they create.
fs::path TempFile(const std::string& name) {
  return fs::temp_directory_path() / (std::to_string(::getpid()) + "_" + name);
}

TEST(ImageTest, PngRoundTripKeepsEveryChannelOfEveryPixel) {
  Image image(7, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 7; ++x) {
      // Each channel has its own formula, so swapped channels would show, and the 7 by 3 size
      // exposes swapped axes. Alpha runs from 1 to 217, so no pixel is fully clear.
      image.At(x, y) = Rgba{static_cast<std::uint8_t>(x * 30), static_cast<std::uint8_t>(y * 80),
                            static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(x * 36 + 1)};
    }
  }
  const fs::path path = TempFile("round_trip.png");
  WritePng(path, image);
  EXPECT_EQ(ReadPng(path), image);
  EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
  fs::remove(path);
}

TEST(ImageTest, UnreadableFilesNameThePath) {
  const fs::path path = TempFile("garbage.png");
  // The first four bytes match the PNG signature and the rest do not, so a look at the start alone
  // would not reject the file.
  std::ofstream(path) << "\x89PNG but not really";
  try {
    ReadPng(path);
    FAIL();
  } catch (const ImageFileError& error) {
    EXPECT_THAT(error.what(), HasSubstr(path.string()));
  }
  fs::remove(path);
  // The same path again, now for a file that does not exist.
  EXPECT_THROW(ReadPng(path), ImageFileError);
  EXPECT_THROW(WritePng(path, Image()), ImageFileError);
  EXPECT_THROW(WritePng("/nonexistent/folder/a.png", Image(2, 2)), ImageFileError);
}

TEST(ImageTest, CountsPixelsWithAnyAlpha) {
  Image image(4, 4);
  image.At(1, 1).a = 1;
  image.At(3, 2).a = 255;
  // White with zero alpha must not count, which leaves the pixels with alpha 1 and 255.
  image.At(0, 3) = Rgba{255, 255, 255, 0};
  EXPECT_EQ(image.CountOpaque(), 2);
}

}  // namespace
}  // namespace tools
