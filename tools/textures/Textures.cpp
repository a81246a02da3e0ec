// Texture baker: signed-distance shapes and noise-based snow, pixel by pixel.
#include "tools/textures/Textures.h"

#include "tools/textures/Noise.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

namespace tools::textures {

namespace {

struct Vec {
  double x = 0, y = 0;
};

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kGold{255, 198, 44, 255};
constexpr Rgba kGoldRim{224, 144, 22, 255};
constexpr Rgba kOutline{38, 46, 60, 255};  // dark slate, as the drawings' dots

// Coverage of a pixel by a shape from its signed distance (pixels, negative inside).
double Coverage(double distance) { return std::clamp(0.5 - distance, 0.0, 1.0); }

// A byte from a 0..1 value.
std::uint8_t Byte(double value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

// Blend of two colours' RGB, t = 0 gives a.
Rgba Mix(Rgba a, Rgba b, double t) {
  auto channel = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::lround(x + (y - x) * std::clamp(t, 0.0, 1.0)));
  };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255};
}

// A colour with the given opacity.
Rgba WithAlpha(Rgba colour, double alpha) { return {colour.r, colour.g, colour.b, Byte(alpha)}; }

// Fills an image from a function of the pixel centre.
template <class ColourAt>
Image Paint(int width, int height, ColourAt colourAt) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.At(x, y) = colourAt(Vec{x + 0.5, y + 0.5});
  }
  return image;
}

// Signed distance to a circle.
double Circle(Vec p, Vec centre, double radius) { return std::hypot(p.x - centre.x, p.y - centre.y) - radius; }

// Signed distance to a rectangle with rounded corners, given by its centre and half size.
double RoundRect(Vec p, Vec centre, double halfWidth, double halfHeight, double radius) {
  const double qx = std::abs(p.x - centre.x) - halfWidth + radius;
  const double qy = std::abs(p.y - centre.y) - halfHeight + radius;
  return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
}

// Signed distance to a polygon (even-odd inside test).
double Polygon(Vec p, const std::vector<Vec>& points) {
  double nearest = 1e18;
  bool inside = false;
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Vec a = points[j], b = points[i];
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double t = std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
    nearest = std::min(nearest, std::hypot(p.x - a.x - ex * t, p.y - a.y - ey * t));
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * ex / ey) inside = !inside;
  }
  return inside ? -nearest : nearest;
}

// Signed distance to a band of the given half thickness along a circular arc; angles in
// degrees counter-clockwise from the right, the arc running from `from` up to `to`.
double ArcBand(Vec p, Vec centre, double radius, double from, double to, double halfThickness) {
  constexpr double kDegrees = std::numbers::pi / 180;
  double angle = std::atan2(centre.y - p.y, p.x - centre.x) / kDegrees;
  while (angle < from) angle += 360;
  while (angle >= from + 360) angle -= 360;
  if (angle <= to) return std::abs(std::hypot(p.x - centre.x, p.y - centre.y) - radius) - halfThickness;
  auto end = [&](double a) {
    return Vec{centre.x + radius * std::cos(a * kDegrees), centre.y - radius * std::sin(a * kDegrees)};
  };
  const Vec a = end(from), b = end(to);
  return std::min(std::hypot(p.x - a.x, p.y - a.y), std::hypot(p.x - b.x, p.y - b.y)) - halfThickness;
}

// The corners of a five-pointed star, point upwards.
std::vector<Vec> StarPoints(Vec centre, double outer, double inner) {
  std::vector<Vec> points;
  for (int i = 0; i < 10; ++i) {
    const double angle = (90 + 36 * i) * std::numbers::pi / 180;
    const double radius = i % 2 == 0 ? outer : inner;
    points.push_back({centre.x + radius * std::cos(angle), centre.y - radius * std::sin(angle)});
  }
  return points;
}

// A white button face with a slightly shaded lip along its bottom edge.
template <class Distance>
Image ButtonFace(int width, int height, Distance distance) {
  return Paint(width, height, [&](Vec p) {
    const double outside = distance(p);
    const double raised = distance(Vec{p.x, p.y + 4});  // the face without its bottom lip
    const Rgba face = Mix(Rgba{222, 228, 238, 255}, kWhite, Coverage(raised));
    return WithAlpha(face, Coverage(outside));
  });
}

// The height field of the snow at a pixel, wrapping around the tile.
double SnowHeight(std::uint32_t seed, int size, int x, int y) {
  const double u = static_cast<double>((x % size + size) % size) / size;
  const double v = static_cast<double>((y % size + size) % size) / size;
  const double drifts = Fractal(seed, u, v, 6, 4, 0.5);          // soft undulations
  const double grain = Fractal(seed + 101u, u, v, 96, 2, 0.45);  // fine crystals
  return 0.6 * drifts + 0.4 * grain;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Snow

// Central differences of the height field give the slope; up in the picture is +y.
Image BakeSnowNormal(int size, std::uint32_t seed) {
  constexpr double kStrength = 3.5;  // height units per pixel to normal tilt
  std::vector<double> height(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) height[static_cast<std::size_t>(y) * size + x] = SnowHeight(seed, size, x, y);
  }
  auto at = [&](int x, int y) {
    return height[static_cast<std::size_t>((y + size) % size) * size + (x + size) % size];
  };
  Image image(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double dx = (at(x + 1, y) - at(x - 1, y)) / 2;
      const double dyUp = (at(x, y - 1) - at(x, y + 1)) / 2;
      double nx = -kStrength * dx, ny = -kStrength * dyUp, nz = 1;
      const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
      nx /= length, ny /= length, nz /= length;
      image.At(x, y) = Rgba{Byte(nx * 0.5 + 0.5), Byte(ny * 0.5 + 0.5), Byte(nz * 0.5 + 0.5), 255};
    }
  }
  return image;
}

// Near white, a touch bluer in the hollows of the same height field.
Image BakeSnowAlbedo(int size, std::uint32_t seed) {
  Image image(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double shade = std::clamp((SnowHeight(seed, size, x, y) - 0.5) * 2.5 + 0.5, 0.0, 1.0);
      image.At(x, y) = Mix(Rgba{228, 236, 248, 255}, Rgba{248, 250, 253, 255}, shade);
    }
  }
  return image;
}

// ---------------------------------------------------------------------------------------------
// Interface shapes

// A 3.5 px ring of radius 25 and a dot in its centre.
Image BakeCrosshairRing() {
  return Paint(64, 64, [](Vec p) {
    const double ring = std::abs(Circle(p, {32, 32}, 25)) - 1.75;
    const double dot = Circle(p, {32, 32}, 3.5);
    return WithAlpha(kWhite, Coverage(std::min(ring, dot)));
  });
}

// The charge bar's track: a capsule filling its texture.
Image BakeChargeBarBack() {
  return Paint(64, 16, [](Vec p) { return WithAlpha(kWhite, Coverage(RoundRect(p, {32, 8}, 31, 7, 7))); });
}

// The charge bar's fill: the track's capsule inset by 2 px.
Image BakeChargeBarFill() {
  return Paint(64, 16, [](Vec p) { return WithAlpha(kWhite, Coverage(RoundRect(p, {32, 8}, 29, 5, 5))); });
}

// A filled star is gold with a darker rim; an empty one is an outline over a faint fill.
Image BakeStar(bool filled) {
  const std::vector<Vec> points = StarPoints({64, 68}, 54, 23);
  return Paint(128, 128, [&](Vec p) {
    const double distance = Polygon(p, points) - 4;  // rounded points
    if (filled) return WithAlpha(Mix(kGoldRim, kGold, Coverage(distance + 6)), Coverage(distance));
    const double band = std::abs(distance + 3) - 3;
    return WithAlpha(kWhite, std::max(Coverage(band), 0.22 * Coverage(distance)));
  });
}

// Alpha (1 - r^2)^2: soft to the rim, no visible edge.
Image BakeParticleSoft() {
  return Paint(64, 64, [](Vec p) {
    const double r = std::hypot(p.x - 32, p.y - 32) / 31;
    const double falloff = r < 1 ? (1 - r * r) * (1 - r * r) : 0;
    return WithAlpha(kWhite, falloff);
  });
}

// A curl of vapour: a soft band that sways and widens as it rises and fades at both ends.
Image BakeSteam() {
  return Paint(128, 128, [](Vec p) {
    const double rise = 1 - p.y / 128;  // 0 at the bottom, 1 at the top
    const double centre = 64 + 16 * std::sin(rise * 5.2 + 0.4) * rise;
    const double width = 9 + 20 * rise;
    const double across = (p.x - centre) / width;
    const double envelope = std::sin(std::numbers::pi * std::clamp(rise, 0.0, 1.0));
    const double wobble = 0.75 + 0.25 * PeriodicNoise(kSnowSeed, p.x / 16, p.y / 16, 8);
    return WithAlpha(kWhite, 0.8 * std::exp(-across * across * 2) * envelope * wobble);
  });
}

// A paper bit with barely rounded corners.
Image BakeConfetti() {
  return Paint(32, 20, [](Vec p) { return WithAlpha(kWhite, Coverage(RoundRect(p, {16, 10}, 13, 7, 2))); });
}

// An open circle running counter-clockwise into an arrow head at its upper left.
Image BakeIconUndo() {
  constexpr double kDegrees = std::numbers::pi / 180;
  const Vec centre{64, 68};
  const double radius = 36, from = 200, to = 480;
  const double a = to * kDegrees;
  const Vec end{centre.x + radius * std::cos(a), centre.y - radius * std::sin(a)};
  const Vec outward{std::cos(a), -std::sin(a)};
  const Vec ahead{-std::sin(a), -std::cos(a)};
  const std::vector<Vec> head{{end.x + outward.x * 22, end.y + outward.y * 22},
                              {end.x + ahead.x * 26, end.y + ahead.y * 26},
                              {end.x - outward.x * 22, end.y - outward.y * 22}};
  return Paint(128, 128, [&](Vec p) {
    const double arc = ArcBand(p, centre, radius, from, to, 7);
    const double arrow = Polygon(p, head) - 2;
    return WithAlpha(kWhite, Coverage(std::min(arc, arrow)));
  });
}

// A pointer arrow, white with a dark outline so it shows on snow and on melt alike.
Image BakeHandHint() {
  const std::vector<Vec> arrow{{34, 18}, {34, 98}, {54, 80}, {68, 110}, {82, 103}, {68, 74}, {96, 73}};
  return Paint(128, 128, [&](Vec p) {
    const double distance = Polygon(p, arrow) - 2;
    return WithAlpha(Mix(kOutline, kWhite, Coverage(distance + 5)), Coverage(distance));
  });
}

// A circle filling its texture.
Image BakeButtonRound() {
  return ButtonFace(96, 96, [](Vec p) { return Circle(p, {48, 48}, 47); });
}

// A rounded rectangle twice as wide as high.
Image BakeButtonWide() {
  return ButtonFace(128, 64, [](Vec p) { return RoundRect(p, {64, 32}, 63, 31, 24); });
}

// A square card with generous corners.
Image BakePanelCard() {
  return Paint(128, 128, [](Vec p) { return WithAlpha(kWhite, Coverage(RoundRect(p, {64, 64}, 63, 63, 28))); });
}

// ---------------------------------------------------------------------------------------------
// The set

// Bakes the whole set, snow first.
std::vector<BakedTexture> BakeAll() {
  return {
      {"snow_normal.png", BakeSnowNormal(kSnowSize, kSnowSeed)},
      {"snow_albedo.png", BakeSnowAlbedo(kSnowSize, kSnowSeed)},
      {"crosshair_ring.png", BakeCrosshairRing()},
      {"charge_bar_back.png", BakeChargeBarBack()},
      {"charge_bar_fill.png", BakeChargeBarFill()},
      {"star_filled.png", BakeStar(true)},
      {"star_empty.png", BakeStar(false)},
      {"particle_soft.png", BakeParticleSoft()},
      {"steam.png", BakeSteam()},
      {"confetti.png", BakeConfetti()},
      {"icon_undo.png", BakeIconUndo()},
      {"hand_hint.png", BakeHandHint()},
      {"button_round.png", BakeButtonRound()},
      {"button_wide.png", BakeButtonWide()},
      {"panel_card.png", BakePanelCard()},
  };
}

// Borders reach just past each rounded corner (and a button's bottom lip), so stretching
// keeps the corners round and the lip straight.
std::vector<NineSlice> NineSlices() {
  return {
      {"button_round.png", 48, 48, 48, 48},
      {"button_wide.png", 26, 26, 26, 30},
      {"panel_card.png", 30, 30, 30, 30},
      {"charge_bar_back.png", 8, 8, 8, 8},
      {"charge_bar_fill.png", 8, 8, 8, 8},
  };
}

// One line per stretchable texture.
std::string NineSliceText() {
  std::ostringstream text;
  text << "# 9-slice borders in pixels: file left top right bottom\n";
  for (const NineSlice& slice : NineSlices()) {
    text << slice.fileName << ' ' << slice.left << ' ' << slice.top << ' ' << slice.right << ' '
         << slice.bottom << '\n';
  }
  return text.str();
}

}  // namespace tools::textures
