// Drawing set: writing pairs, refusing bad sources without touching the output, and the drift
// check; then the shipped drawings themselves.
#include "tools/drawings/DrawingSet.h"
#include "tests/tools/DrawingChecks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace tools::drawings {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// These point into the source tree, so the tests at the end judge the committed pictures; the
// fixture's tests use only a temporary folder.
const fs::path kShippedSources = fs::path(SNOWPAINT_SOURCE_DIR) / "assets/drawings/src";
const fs::path kShippedPictures = fs::path(SNOWPAINT_SOURCE_DIR) / "assets/drawings";

// Gives each test its own source and output folders. The process id and test name in the path keep
// parallel runs apart, and only the source folder is created beforehand. Both output streams
// collect text over all runs within a test, so a test that runs the tool repeatedly clears the
// error text before looking for a new message.
class DrawingSetTest : public ::testing::Test {
protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("drawing_set_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "src");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Writes a source file into the fixture's source folder.
  void Source(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next run reads it. An existing file is replaced, which the drift test uses to edit a source.
    std::ofstream(root_ / "src" / name) << text;
  }
  int Write() { return WriteDrawings(root_ / "src", root_ / "out", out_, err_); }
  int Check() { return CheckDrawings(root_ / "src", root_ / "out", out_, err_); }

  fs::path root_;
  std::ostringstream out_, err_;
};

TEST_F(DrawingSetTest, WritesAPairPerSourceThatReadsBackAsRasterized) {
  Source("01_ring.txt", "circle 0.5 0.5 0.3\n");
  Source("02_line.txt", "stroke 0.2 0.5 0.8 0.5\n");
  ASSERT_EQ(Write(), 0) << err_.str();
  // Rasterizes the source again in memory, so the comparison covers both the PNG round trip and
  // the pairing of each picture with its file name.
  const RasterizedDrawing ring = BuildDrawing(root_ / "src/01_ring.txt");
  EXPECT_EQ(ReadPng(root_ / "out/01_ring_lineart.png"), ring.lineart);
  EXPECT_EQ(ReadPng(root_ / "out/01_ring_shape.png"), ring.shape);
  EXPECT_TRUE(fs::exists(root_ / "out/02_line_shape.png"));
  EXPECT_THAT(out_.str(), HasSubstr("01_ring"));
  EXPECT_EQ(Check(), 0) << err_.str();
}

TEST_F(DrawingSetTest, ARefusedSourceFailsTheRunAndWritesNothing) {
  Source("01_ring.txt", "circle 0.5 0.5 0.3\n");
  Source("02_blank.txt", "# nothing drawn yet\n");
  EXPECT_EQ(Write(), 1);
  EXPECT_THAT(err_.str(), HasSubstr("02_blank.txt: drawing has no opaque pixel"));
  // The ring is valid and sorts before the blank source, so its absence shows that one bad source
  // holds back the whole set, not just the files after it.
  EXPECT_FALSE(fs::exists(root_ / "out/01_ring_shape.png"));
}

TEST_F(DrawingSetTest, AParseErrorNamesFileAndLine) {
  Source("01_ring.txt", "# ring\ncircle 0.5 0.5\n");
  EXPECT_EQ(Write(), 1);
  EXPECT_THAT(err_.str(), HasSubstr("01_ring.txt:2: circle needs 3 numbers"));
}

TEST_F(DrawingSetTest, SourceNamesMustCarryTheLevelOrder) {
  Source("ring.txt", "circle 0.5 0.5 0.3\n");
  EXPECT_EQ(Write(), 1);
  EXPECT_THAT(err_.str(), HasSubstr("NN_name.txt"));
  // Leaves the source folder empty, which must also be an error. The first message is still in the
  // stream, so the next check looks for different text.
  fs::remove(root_ / "src/ring.txt");
  EXPECT_EQ(Write(), 1);
  EXPECT_THAT(err_.str(), HasSubstr("no drawing sources"));
}

TEST_F(DrawingSetTest, ListsSourcesInLevelOrder) {
  // Created out of order on purpose. Empty files are enough because listing needs only the names,
  // whereas writing refuses a drawing without pixels.
  Source("10_sun.txt", "");
  Source("02_heart.txt", "");
  Source("01_star.txt", "");
  const std::vector<DrawingFiles> files = ListDrawings(root_ / "src", root_ / "out");
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].source.filename(), "01_star.txt");
  EXPECT_EQ(files[2].lineart, root_ / "out/10_sun_lineart.png");
  EXPECT_EQ(files[2].shape, root_ / "out/10_sun_shape.png");
}

TEST_F(DrawingSetTest, CheckFindsEveryKindOfDrift) {
  Source("01_ring.txt", "circle 0.5 0.5 0.3\n");
  ASSERT_EQ(Write(), 0);

  // One pixel changed in the measured shape.
  Image shape = ReadPng(root_ / "out/01_ring_shape.png");
  // The corner is about 0.71 from the centre, far outside the ring of radius 0.3, so it was
  // transparent and exactly one pixel now differs.
  shape.At(0, 0).a = 255;
  WritePng(root_ / "out/01_ring_shape.png", shape);
  EXPECT_EQ(Check(), 1);
  EXPECT_THAT(err_.str(), HasSubstr("01_ring_shape.png: 1 pixels differ"));

  // The source edited without regenerating.
  ASSERT_EQ(Write(), 0);
  // The radius grows by only 0.01 while the pictures on disk still show the old ring.
  Source("01_ring.txt", "circle 0.5 0.5 0.31\n");
  err_.str("");
  EXPECT_EQ(Check(), 1);
  EXPECT_THAT(err_.str(), HasSubstr("01_ring_lineart.png"));

  // A picture missing, and one left behind by a deleted source.
  ASSERT_EQ(Write(), 0);
  fs::remove(root_ / "out/01_ring_lineart.png");
  // Copies a real picture, so the only thing wrong with it is that no source has its name. Both
  // faults are expected from one run, so the check has to go on after the first.
  fs::copy_file(root_ / "out/01_ring_shape.png", root_ / "out/07_old_shape.png");
  err_.str("");
  EXPECT_EQ(Check(), 1);
  EXPECT_THAT(err_.str(), HasSubstr("01_ring_lineart.png: missing"));
  EXPECT_THAT(err_.str(), HasSubstr("07_old_shape.png: no source makes this file"));

  // A file that is no PNG at all.
  ASSERT_EQ(Write(), 0);
  std::ofstream(root_ / "out/01_ring_lineart.png") << "not a picture";
  // The stray picture from the step before is removed by hand, leaving the unreadable file as the
  // only drift.
  fs::remove(root_ / "out/07_old_shape.png");
  err_.str("");
  EXPECT_EQ(Check(), 1);
  EXPECT_THAT(err_.str(), HasSubstr("01_ring_lineart.png: not a readable PNG"));
}

// ---------------------------------------------------------------------------------------------
// The shipped drawings

// The widest stroke a source uses.
double WidestStroke(const fs::path& source) {
  // Stays 0 for a source without paths. The width is in canvas units, as SameOutline expects.
  double widest = 0;
  for (const Path& path : LoadOutline(source).paths) widest = std::max(widest, path.width);
  return widest;
}

TEST(ShippedDrawingsTest, CommittedPicturesMatchTheirSources) {
  std::ostringstream out, err;
  EXPECT_EQ(CheckDrawings(kShippedSources, kShippedPictures, out, err), 0) << err.str();
}

TEST(ShippedDrawingsTest, EachPairIsOneOutlineOnTheCanvasWithRoomAround) {
  const std::vector<DrawingFiles> files = ListDrawings(kShippedSources, kShippedPictures);
  // Also keeps the test from passing with an empty list, where the loop would check nothing.
  EXPECT_GE(files.size(), 12u);
  for (const DrawingFiles& file : files) {
    SCOPED_TRACE(file.source.filename().string());
    const Image lineart = ReadPng(file.lineart);
    const Image shape = ReadPng(file.shape);
    // The size checks are fatal because the scan below runs to kCanvasSize in both directions. A
    // wrong size therefore ends the test, and later drawings are not looked at.
    ASSERT_EQ(shape.Width(), kCanvasSize);
    ASSERT_EQ(shape.Height(), kCanvasSize);
    EXPECT_GT(shape.CountOpaque(), 0);
    ExpectSameOutline(lineart, shape, WidestStroke(file.source));

    // Centred: the drawing's bounding box sits in the middle of the canvas.
    int left = kCanvasSize, right = 0, top = kCanvasSize, bottom = 0;
    for (int y = 0; y < kCanvasSize; ++y) {
      for (int x = 0; x < kCanvasSize; ++x) {
        // Any visible pixel widens the box, even a faint one. The limits start inverted, so the
        // first such pixel sets all four.
        if (shape.At(x, y).a == 0) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    // Dividing by 2.0 keeps half pixels. On a canvas of 1000 the middle may be off by 60: a box
    // from 200 to 780 has its middle at 490 and passes.
    EXPECT_NEAR((left + right) / 2.0, kCanvasSize / 2.0, kCanvasSize * 0.06);
    EXPECT_NEAR((top + bottom) / 2.0, kCanvasSize / 2.0, kCanvasSize * 0.06);
    // Only the longer side has to exceed half the canvas, so a long flat drawing passes. A blank
    // shape fails here although its inverted limits would look centred above.
    EXPECT_GT(std::max(right - left, bottom - top), kCanvasSize / 2) << "big enough to trace";
  }
}

}  // namespace
}  // namespace tools::drawings
