// Drawing sources: parse errors name the line, commands flatten and join into paths.
#include "tools/drawings/Outline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tools::drawings {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Feeds short drawing sources to ParseOutline and checks either the error it throws or the paths
// it returns. The table of BadSource entries drives one parameterized test, where line is the
// expected 1-based line and message a part of the expected text. The later tests measure the
// points, widths and closed flags of the resulting paths, with coordinates as fractions of the
// canvas and y pointing down.
struct BadSource {
  const char* text;
  int line;
  const char* message;
};

class ParseErrorTest : public ::testing::TestWithParam<BadSource> {};

TEST_P(ParseErrorTest, NamesFileLineAndFault) {
  const BadSource& bad = GetParam();
  // Caught by hand because the line, the file and the text of the error are all examined. FAIL is
  // reached only when the source was accepted.
  try {
    ParseOutline(bad.text, "star.txt");
    FAIL() << "accepted: " << bad.text;
  } catch (const SourceError& error) {
    EXPECT_EQ(error.Line(), bad.line);
    EXPECT_EQ(error.File(), "star.txt");
    EXPECT_THAT(error.what(), StartsWith("star.txt:" + std::to_string(bad.line) + ": "));
    EXPECT_THAT(error.what(), HasSubstr(bad.message));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ParseErrorTest,
    ::testing::Values(
        BadSource{"blob 1 2\n", 1, "unknown command 'blob'"},
        BadSource{"# heart\n\ncircle 0.5 0.5\n", 3, "circle needs 3 numbers (cx cy r), got 2"},
        BadSource{"circle 0.5 0.5 0.2 # fine\nstroke 0.1 0.2 0.3\n", 2, "x y pairs"},
        BadSource{"stroke 0.1 0.2\n", 1, "2 or more x y pairs"},
        BadSource{"loop 0.1 0.1 0.2 0.2\n", 1, "3 or more x y pairs"},
        BadSource{"loop 0.1 0.1 0.2 0.2 0.1 0.1\n", 1, "3 or more distinct points"},
        BadSource{"circle 0.5 0.5 abc\n", 1, "'abc' is not a number"},
        BadSource{"circle 0.5 0.5 0.2x\n", 1, "'0.2x' is not a number"},
        BadSource{"\n\n\n\nstroke 0.1 0.2 nan 0.4\n", 5, "'nan' is not a number"},
        BadSource{"stroke 0.1 0.2 inf 0.4\n", 1, "'inf' is not a number"},
        BadSource{"width 0\n", 1, "width must be above 0"},
        BadSource{"width 0.5\n", 1, "at most 0.2"},
        BadSource{"width\n", 1, "width needs 1 number (w), got 0"},
        BadSource{"circle 0.5 0.5 -0.1\n", 1, "radius must be above 0"},
        BadSource{"ellipse 0.5 0.5 0.2 0\n", 1, "radius must be above 0"},
        BadSource{"arc 0.5 0.5 0.2 10 10\n", 1, "no sweep"},
        BadSource{"arc 0.5 0.5 0.2 0 400\n", 1, "more than 360"},
        BadSource{"bezier 0 0 1 1 2 2\n", 1, "bezier needs"},
        BadSource{"bezier 0 0 1 1 2 2 3 3 4 4\n", 1, "got 10"},
        BadSource{"stroke 0.1 0.1 0.1 0.1\n", 1, "repeats a point"},
        BadSource{"circle 0.5 0.5 0.2\r\nstroke 0.1 0.2\r\n", 2, "2 or more"}));

// Distance between two points.
double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(OutlineTest, CommentsBlankLinesAndCrLfAreIgnored) {
  const Outline outline = ParseOutline("# a ring\r\n\r\n   \t\ncircle 0.5 0.5 0.2 # comment\r\n", "a.txt");
  ASSERT_EQ(outline.paths.size(), 1u);
  EXPECT_TRUE(outline.paths[0].closed);
  // The comment, the empty line and the line of blanks are skipped but still counted.
  EXPECT_EQ(outline.paths[0].line, 4);
  // The path is made of straight pieces between points on the circle, so its length falls slightly
  // short of the true 1.2566.
  EXPECT_NEAR(outline.paths[0].Length(), 2 * std::numbers::pi * 0.2, 1e-3);
  for (Point p : outline.paths[0].points) EXPECT_NEAR(Distance(p, {0.5, 0.5}), 0.2, 1e-12);
}

TEST(OutlineTest, ArcAnglesCountCounterClockwiseFromTheRightWithYDown) {
  const Outline outline = ParseOutline("arc 0.5 0.5 0.2 0 90\n", "a.txt");
  ASSERT_EQ(outline.paths.size(), 1u);
  const Path& arc = outline.paths[0];
  EXPECT_FALSE(arc.closed);
  // Angle 0 lies to the right of the centre: 0.5 + 0.2 = 0.7. The arc then ends at 0.5 - 0.2 = 0.3
  // in y.
  EXPECT_NEAR(arc.points.front().x, 0.7, 1e-12);
  EXPECT_NEAR(arc.points.front().y, 0.5, 1e-12);
  EXPECT_NEAR(arc.points.back().x, 0.5, 1e-12);
  EXPECT_NEAR(arc.points.back().y, 0.3, 1e-12);  // 90 degrees is up, toward row 0
  EXPECT_NEAR(arc.Length(), std::numbers::pi * 0.2 / 2, 1e-4);
}

TEST(OutlineTest, CommandsThatMeetJoinIntoOnePathAndCloseWhenTheyReturn) {
  // The two halves of a heart, then a separate dot: the halves make one closed path.
  const Outline outline = ParseOutline(
      "bezier 0.5 0.82  0.3 0.66 0.14 0.52 0.16 0.36  0.18 0.2 0.42 0.16 0.5 0.32\n"
      "stroke 0.5 0.32 0.6 0.2 0.7 0.3\n"
      "bezier 0.7 0.3  0.82 0.2 0.84 0.36 0.84 0.36  0.86 0.52 0.7 0.66 0.5 0.82\n"
      "circle 0.29 0.46 0.036\n",
      "heart.txt");
  // The first three commands meet at (0.5, 0.32) and (0.7, 0.3), and the third returns to the
  // start at (0.5, 0.82). The joined path reports the line of its first command.
  ASSERT_EQ(outline.paths.size(), 2u);
  EXPECT_TRUE(outline.paths[0].closed);
  EXPECT_EQ(outline.paths[0].line, 1);
  EXPECT_EQ(outline.paths[1].line, 4);
  EXPECT_GT(Distance(outline.paths[0].points.front(), outline.paths[0].points.back()), 1e-4)
      << "a closed path does not repeat its first point";
  // A path that returns to its start is closed too, and a closed path is not continued.
  const Outline fish = ParseOutline(
      "bezier 0.66 0.5  0.56 0.3 0.3 0.28 0.15 0.5  0.3 0.72 0.56 0.7 0.66 0.5\n"
      "stroke 0.66 0.5 0.85 0.35 0.85 0.65 0.66 0.5\n",
      "fish.txt");
  // The stroke begins where the bezier ended, but the bezier had already closed, so a second path
  // starts.
  ASSERT_EQ(fish.paths.size(), 2u);
  EXPECT_TRUE(fish.paths[0].closed);
  EXPECT_TRUE(fish.paths[1].closed);
  // Four points are written and the last equals the first, so three are kept.
  EXPECT_EQ(fish.paths[1].points.size(), 3u);
}

TEST(OutlineTest, ApartOrDifferentWidthCommandsStaySeparate) {
  const Outline apart = ParseOutline("stroke 0.1 0.1 0.2 0.2\nstroke 0.3 0.3 0.4 0.4\n", "a.txt");
  EXPECT_EQ(apart.paths.size(), 2u);
  // The strokes meet at (0.2, 0.2), yet a path has one width, so the change between them prevents
  // a join. A width applies to the commands after it, and the first stroke keeps the default.
  const Outline widths = ParseOutline("stroke 0.1 0.1 0.2 0.2\nwidth 0.05\nstroke 0.2 0.2 0.4 0.4\n", "a.txt");
  ASSERT_EQ(widths.paths.size(), 2u);
  EXPECT_DOUBLE_EQ(widths.paths[0].width, kDefaultStrokeWidth);
  EXPECT_DOUBLE_EQ(widths.paths[1].width, 0.05);
  const Outline joined = ParseOutline("stroke 0.1 0.1 0.2 0.2\nstroke 0.2 0.2 0.4 0.2\n", "a.txt");
  ASSERT_EQ(joined.paths.size(), 1u);
  // Two strokes of two points share one, which is stored once: 2 + 2 - 1 = 3.
  EXPECT_EQ(joined.paths[0].points.size(), 3u);
  EXPECT_FALSE(joined.paths[0].closed);
}

TEST(OutlineTest, CurvesAreFlattenedFinely) {
  const Outline outline = ParseOutline("bezier 0.2 0.5 0.2 0.1 0.8 0.1 0.8 0.5\nellipse 0.5 0.5 0.3 0.1\n", "a.txt");
  for (const Path& path : outline.paths) {
    for (std::size_t i = 1; i < path.points.size(); ++i) {
      // No step between neighbouring points may exceed kFlatness, and the extra 1% allows for
      // rounding.
      EXPECT_LE(Distance(path.points[i - 1], path.points[i]), kFlatness * 1.01);
    }
  }
  // The cubic ends exactly on its end point, the ellipse touches its four extremes.
  EXPECT_NEAR(outline.paths[0].points.back().x, 0.8, 1e-12);
  EXPECT_NEAR(outline.paths[0].points.back().y, 0.5, 1e-12);
  // Both start values lie outside the ellipse's reach, so the first point replaces them. The
  // extremes are 0.5 - 0.1 = 0.4 at the top and 0.5 + 0.3 = 0.8 at the right.
  double top = 1, right = 0;
  for (Point p : outline.paths[1].points) {
    top = std::min(top, p.y);
    right = std::max(right, p.x);
  }
  EXPECT_NEAR(top, 0.4, 1e-5);
  EXPECT_NEAR(right, 0.8, 1e-12);
}

TEST(OutlineTest, MissingFileIsASourceError) {
  // A file that cannot be opened gives the same exception type as a parse error, so one catch
  // covers both.
  EXPECT_THROW(LoadOutline("/nonexistent/drawing.txt"), SourceError);
}

}  // namespace
}  // namespace tools::drawings
