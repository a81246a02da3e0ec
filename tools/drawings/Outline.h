// Drawing sources: the small text format a level's line drawing is authored in, and its parser.
//
// One file per drawing, assets/drawings/src/NN_name.txt. Coordinates are fractions of the canvas
// side: (0, 0) is the top-left corner of the canvas, (1, 1) the bottom-right one, x to the right
// and y downwards (as the rows of the PNG files). A '#' starts a comment to the end of the line.
// One command per line:
//
//   width w                       stroke width of the commands below it (default 0.03)
//   stroke x0 y0 x1 y1 ...        an open polyline through two or more points
//   loop x0 y0 x1 y1 ...          a closed polyline through three or more points
//   circle cx cy r                a full circle
//   ellipse cx cy rx ry           a full ellipse with axes along x and y
//   arc cx cy r from to           a circular arc; angles in degrees, 0 points right, 90 up; it is
//                                 drawn from `from` to `to`, counter-clockwise when to > from
//   bezier x0 y0 c1x c1y c2x c2y x1 y1 [c1x c1y c2x c2y x2 y2 ...]
//                                 a chain of cubic curves: a start point, then per curve two
//                                 control points and an end point
//
// A command that starts where the previous one ended, with the same width, continues the same
// path; a path that ends where it started is closed. The guide's dots are spaced evenly along
// each whole path, so an outline made of several commands reads as one line.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tools::drawings {

inline constexpr double kDefaultStrokeWidth = 0.03;  // canvas units
inline constexpr double kMaxStrokeWidth = 0.2;       // canvas units
inline constexpr double kFlatness = 0.002;           // longest chord of a flattened curve

// A source that cannot be read or parsed; what() reads "file:line: message".
class SourceError : public std::runtime_error {
public:
  SourceError(std::string file, int line, const std::string& message);

  const std::string& File() const { return file_; }  // the source named in the message
  int Line() const { return line_; }                  // 1-based; 0 when no line applies

private:
  std::string file_;
  int line_;
};

struct Point {
  double x = 0;  // canvas units, to the right
  double y = 0;  // canvas units, downwards
};

// One continuous line of the drawing, flattened to a polyline.
struct Path {
  std::vector<Point> points;  // at least two; a closed path does not repeat its first point
  bool closed = false;        // the last point joins back to the first
  double width = kDefaultStrokeWidth;  // stroke width, canvas units
  int line = 0;                        // source line of the command that started the path

  double Length() const;  // along the polyline, including the closing segment
};

struct Outline {
  std::vector<Path> paths;  // in source order
};

// Parses a source's text; fileName is only used in error messages.
Outline ParseOutline(std::string_view text, const std::string& fileName);

// Reads and parses a source file.
Outline LoadOutline(const std::filesystem::path& path);

}  // namespace tools::drawings
