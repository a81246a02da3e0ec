// Drawing sources: tokenising, checking and flattening the commands of a drawing file.
#include "tools/drawings/Outline.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

namespace tools::drawings {

namespace {

// In the units of the source coordinates. Joining commands, closing paths and refusing repeated
// points all use this one limit.
constexpr double kJoinDistance = 1e-4;  // ends closer than this meet

// A parsed line: the command word and its numbers.
struct Command {
  std::string word;
  std::vector<double> numbers;
};

// Distance between two points.
double Distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Splits a line into a command word and numbers; false when the line holds no command.
bool Tokenise(std::string_view line, Command& command, const std::string& file, int lineNumber) {
  // A '#' anywhere starts a comment that runs to the end of the line, so "width 3 # thin" is read
  // as "width 3".
  if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  std::vector<std::string_view> tokens;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    // After trailing blanks, at and end both stand at the end of the line; the test keeps that
    // from becoming an empty token. Carriage returns count as blanks, so files with CRLF line ends
    // parse the same.
    if (end > at) tokens.push_back(line.substr(at, end - at));
    at = end;
  }
  // For a blank or comment-only line the command keeps its old contents, so callers must not use
  // it after false.
  if (tokens.empty()) return false;
  command.word = std::string(tokens[0]);
  // ParseOutline passes the same Command for each line, so the numbers of the previous one have to
  // go.
  command.numbers.clear();
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    std::string_view token = tokens[i];
    double value = 0;
    auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // from_chars stops at the first character it cannot use, so "1.5x" is caught by the end test.
    // It also accepts "inf" and "nan", which isfinite turns away, and it refuses a leading plus
    // sign.
    if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) {
      throw SourceError(file, lineNumber, "'" + std::string(token) + "' is not a number");
    }
    command.numbers.push_back(value);
  }
  return true;
}

// Throws unless the command has exactly `count` numbers.
void ExpectCount(const Command& command, std::size_t count, const char* names,
                 const std::string& file, int line) {
  if (command.numbers.size() != count) {
    throw SourceError(file, line,
                      command.word + " needs " + std::to_string(count) + (count == 1 ? " number (" : " numbers (") + names +
                          "), got " + std::to_string(command.numbers.size()));
  }
}

// The points of a list of x y pairs.
std::vector<Point> Pairs(const std::vector<double>& numbers) {
  std::vector<Point> points;
  // The bound keeps the second index inside the list; an odd last number would be dropped, so
  // Flatten checks the count before calling.
  for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) points.push_back({numbers[i], numbers[i + 1]});
  return points;
}

// Points along an ellipse arc from angle a0 to a1 (radians, counter-clockwise as seen).
std::vector<Point> EllipseArc(Point centre, double rx, double ry, double a0, double a1) {
  const double sweep = a1 - a0;
  const double length = std::abs(sweep) * std::max(rx, ry);
  // The larger radius overestimates the arc length of an ellipse, which holds each segment to
  // kFlatness or less. The minimum of 8 keeps tiny arcs round, and abs lets a sweep run backwards.
  const int steps = std::max(8, static_cast<int>(std::ceil(length / kFlatness)));
  std::vector<Point> points;
  points.reserve(static_cast<std::size_t>(steps) + 1);
  // Both ends are included, giving steps + 1 points.
  for (int i = 0; i <= steps; ++i) {
    const double angle = a0 + sweep * i / steps;
    // y grows downwards in the picture, so the sine is subtracted: 90 degrees gives centre.y - ry,
    // the point above the centre.
    points.push_back({centre.x + rx * std::cos(angle), centre.y - ry * std::sin(angle)});
  }
  return points;
}

// Points along one cubic curve, its start point excluded.
void AppendCubic(std::vector<Point>& points, Point p0, Point c1, Point c2, Point p1) {
  // The control polygon is never shorter than the curve, so its length gives enough steps without
  // measuring the curve itself.
  const double hull = Distance(p0, c1) + Distance(c1, c2) + Distance(c2, p1);
  const int steps = std::max(4, static_cast<int>(std::ceil(hull / kFlatness)));
  // Starts at 1 because p0 is already in the list, as the start point or as the end of the curve
  // before.
  for (int i = 1; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    const double u = 1 - t;
    // The four weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125. At t = 1
    // only b3 is left, so the curve ends on p1.
    const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    points.push_back({b0 * p0.x + b1 * c1.x + b2 * c2.x + b3 * p1.x,
                      b0 * p0.y + b1 * c1.y + b2 * c2.y + b3 * p1.y});
  }
}

// Flattens one drawing command into a polyline; closed is set for shapes that close themselves.
std::vector<Point> Flatten(const Command& command, bool& closed, const std::string& file, int line) {
  constexpr double kDegrees = std::numbers::pi / 180.0;
  const std::vector<double>& n = command.numbers;
  closed = false;
  if (command.word == "stroke" || command.word == "loop") {
    const bool loop = command.word == "loop";
    const std::size_t minimum = loop ? 3 : 2;
    // A stroke needs at least 4 numbers and a loop 6, in both cases an even count.
    if (n.size() % 2 != 0 || n.size() < 2 * minimum) {
      throw SourceError(file, line,
                        command.word + " needs " + std::to_string(minimum) +
                            " or more x y pairs, got " + std::to_string(n.size()) + " numbers");
    }
    std::vector<Point> points = Pairs(n);
    // Only neighbouring points are compared, so a stroke may cross or return to an earlier point,
    // but no segment has zero length.
    for (std::size_t i = 1; i < points.size(); ++i) {
      if (Distance(points[i - 1], points[i]) < kJoinDistance) {
        throw SourceError(file, line, command.word + " repeats a point");
      }
    }
    if (loop) {
      // A closed path does not store its first point twice. Four pairs with the last equal to the
      // first make a triangle; three such pairs leave only 2 points and are refused below.
      if (Distance(points.front(), points.back()) < kJoinDistance) points.pop_back();
      if (points.size() < 3) throw SourceError(file, line, "loop needs 3 or more distinct points");
      closed = true;
    }
    return points;
  }
  if (command.word == "circle" || command.word == "ellipse") {
    const bool circle = command.word == "circle";
    ExpectCount(command, circle ? 3 : 4, circle ? "cx cy r" : "cx cy rx ry", file, line);
    const double rx = n[2], ry = circle ? n[2] : n[3];
    if (rx <= 0 || ry <= 0) throw SourceError(file, line, command.word + " radius must be above 0");
    std::vector<Point> points = EllipseArc({n[0], n[1]}, rx, ry, 0, 2 * std::numbers::pi);
    points.pop_back();  // the last point is the first again
    closed = true;
    return points;
  }
  if (command.word == "arc") {
    ExpectCount(command, 5, "cx cy r from to", file, line);
    if (n[2] <= 0) throw SourceError(file, line, "arc radius must be above 0");
    if (std::abs(n[4] - n[3]) < 1e-9) throw SourceError(file, line, "arc has no sweep (from equals to)");
    // The small allowance lets a full turn through despite rounding in the subtraction. From may
    // be larger than to: 90 to 0 runs clockwise. A full turn is returned as open, and AddToOutline
    // closes it when its ends meet.
    if (std::abs(n[4] - n[3]) > 360 + 1e-9) throw SourceError(file, line, "arc sweeps more than 360 degrees");
    return EllipseArc({n[0], n[1]}, n[2], n[2], n[3] * kDegrees, n[4] * kDegrees);
  }
  if (command.word == "bezier") {
    // One start point is 2 numbers and each curve adds 6, hence 8 for one curve and 14 for two.
    if (n.size() < 8 || (n.size() - 2) % 6 != 0) {
      throw SourceError(file, line,
                        "bezier needs a start point and 3 points per curve (8, 14, 20, ... numbers), got " +
                            std::to_string(n.size()));
    }
    std::vector<Point> control = Pairs(n);
    std::vector<Point> points{control[0]};
    // Each curve starts at the end point of the one before. With 14 numbers there are 7 points,
    // and i takes the values 0 and 3.
    for (std::size_t i = 0; i + 3 < control.size(); i += 3) {
      AppendCubic(points, control[i], control[i + 1], control[i + 2], control[i + 3]);
    }
    return points;
  }
  // "width" does not get here, because ParseOutline handles it before calling Flatten.
  throw SourceError(file, line, "unknown command '" + command.word + "'");
}

// Adds a flattened command to the outline, continuing the last path when it starts at its end.
void AddToOutline(Outline& outline, std::vector<Point> points, bool closed, double width, int line) {
  if (!closed && !outline.paths.empty()) {
    Path& last = outline.paths.back();
    // Only the most recent path can be continued, only from its end, and only at exactly the same
    // width. A closed path or a change of width therefore starts a new path.
    if (!last.closed && last.width == width && Distance(last.points.back(), points.front()) < kJoinDistance) {
      // The first new point is skipped since it is the meeting point: "stroke 0 0 10 0" followed
      // by "stroke 10 0 10 10" gives 3 points, not 4. The joined path keeps the line number of its
      // first command.
      last.points.insert(last.points.end(), points.begin() + 1, points.end());
      // More than 3 points are required so that at least 3 remain once the repeated one is
      // removed.
      if (last.points.size() > 3 && Distance(last.points.front(), last.points.back()) < kJoinDistance) {
        last.points.pop_back();
        last.closed = true;
      }
      return;
    }
  }
  Path path;
  path.points = std::move(points);
  path.closed = closed;
  path.width = width;
  path.line = line;
  // The same closing rule for a path made by a single command, such as a bezier that returns to
  // its start.
  if (!closed && path.points.size() > 3 &&
      Distance(path.points.front(), path.points.back()) < kJoinDistance) {
    path.points.pop_back();
    path.closed = true;
  }
  outline.paths.push_back(std::move(path));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// SourceError

// Builds the "file:line: message" text.
SourceError::SourceError(std::string file, int line, const std::string& message)
    : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message),
      file_(std::move(file)),
      line_(line) {}

// ---------------------------------------------------------------------------------------------
// Path

// Sums the segment lengths, with the closing segment of a closed path.
double Path::Length() const {
  double length = 0;
  for (std::size_t i = 1; i < points.size(); ++i) length += Distance(points[i - 1], points[i]);
  // The first point is not repeated at the end of a closed path, so the last side is added here: a
  // unit square has 4 points, 3 segments from the loop and 1 from this line.
  if (closed && points.size() > 1) length += Distance(points.back(), points.front());
  return length;
}

// ---------------------------------------------------------------------------------------------
// Parsing

// Parses every line; the first fault throws with its line number.
Outline ParseOutline(std::string_view text, const std::string& fileName) {
  Outline outline;
  // A width command holds for the lines after it until the next one; lines before the first use
  // the default.
  double width = kDefaultStrokeWidth;
  int lineNumber = 0;
  Command command;
  std::size_t at = 0;
  // The comparison includes text.size(), so empty text or a final newline gives one more empty
  // line, which Tokenise skips. The loop ends because at then moves one past the size.
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    // Blank and comment lines are counted too, so the numbers in error messages agree with a text
    // editor.
    ++lineNumber;
    if (Tokenise(text.substr(at, end - at), command, fileName, lineNumber)) {
      if (command.word == "width") {
        ExpectCount(command, 1, "w", fileName, lineNumber);
        if (command.numbers[0] <= 0 || command.numbers[0] > kMaxStrokeWidth) {
          std::ostringstream limit;
          // A stream prints the limit without the trailing zeros that std::to_string would add.
          limit << kMaxStrokeWidth;
          throw SourceError(fileName, lineNumber, "width must be above 0 and at most " + limit.str());
        }
        width = command.numbers[0];
      } else {
        bool closed = false;
        std::vector<Point> points = Flatten(command, closed, fileName, lineNumber);
        AddToOutline(outline, std::move(points), closed, width, lineNumber);
      }
    }
    at = end + 1;
  }
  return outline;
}

// Reads the whole file, then parses it.
Outline LoadOutline(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SourceError(path.string(), 0, "cannot open file");
  std::ostringstream text;
  // An empty file leaves the text empty, and parsing it gives an outline without paths rather than
  // an error.
  text << in.rdbuf();
  return ParseOutline(text.str(), path.string());
}

}  // namespace tools::drawings
