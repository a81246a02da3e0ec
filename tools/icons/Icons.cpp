// Icon maker: composition, downsampling and the drift check.
#include "tools/icons/Icons.h"

#include "tools/common/Colour.h"
#include "tools/common/GeneratedCheck.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace tools::icons {

namespace {

constexpr float kCornerRadius = 0.22f;  // of the tile's side
constexpr float kTileMargin = 0.03f;    // transparent border around the tile, of the side
constexpr float kStarZoom = 1.10f;      // the drawing's canvas has wide margins
constexpr int kRimRadius = 7;           // in drawing pixels

// Per drawing pixel: 1 where the shape is within kRimRadius of its outside, fading inwards.
Image RimOf(const Image& shape) {
  Image rim(shape.Width(), shape.Height());
  for (int y = 0; y < shape.Height(); ++y) {
    for (int x = 0; x < shape.Width(); ++x) {
      if (shape.At(x, y).a == 0) continue;
      float nearest = kRimRadius + 1.0f;
      for (int dy = -kRimRadius; dy <= kRimRadius; ++dy) {
        for (int dx = -kRimRadius; dx <= kRimRadius; ++dx) {
          const int sx = x + dx, sy = y + dy;
          const bool outside = sx < 0 || sy < 0 || sx >= shape.Width() || sy >= shape.Height() ||
                               shape.At(sx, sy).a == 0;
          if (outside) nearest = std::min(nearest, std::sqrt(float(dx * dx + dy * dy)));
        }
      }
      const float strength = std::clamp(1.0f - (nearest - 1.0f) / kRimRadius, 0.0f, 1.0f);
      rim.At(x, y).a = static_cast<std::uint8_t>(std::lround(strength * 255.0f));
    }
  }
  return rim;
}

// Coverage of the rounded tile at a point of the unit square (one master pixel of smoothing).
float TileCoverage(float x, float y, float pixel) {
  const float half = 0.5f - kTileMargin;
  const float qx = std::abs(x - 0.5f) - (half - kCornerRadius);
  const float qy = std::abs(y - 0.5f) - (half - kCornerRadius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  const float distance = outside + std::min(std::max(qx, qy), 0.0f) - kCornerRadius;
  return std::clamp(0.5f - distance / pixel, 0.0f, 1.0f);
}

}  // namespace

// Reads the three PNGs.
IconArt ReadIconArt(const std::filesystem::path& assetsDir) {
  return {ReadPng(assetsDir / "textures" / "snow_albedo.png"),
          ReadPng(assetsDir / "drawings" / "01_star_shape.png"),
          ReadPng(assetsDir / "drawings" / "01_star_lineart.png")};
}

// Snow tile with a soft top light, the melted star, its rim, then the dots.
Image ComposeMaster(const IconArt& art) {
  const Image rim = RimOf(art.starShape);
  const float pixel = 1.0f / kMasterSize;
  const float drawingSide = static_cast<float>(art.starShape.Width());
  const Colour melt{0.96f, 0.78f, 0.30f, 1.0f};
  const Colour meltRim{0.83f, 0.60f, 0.16f, 1.0f};
  Image master(kMasterSize, kMasterSize);
  for (int y = 0; y < kMasterSize; ++y) {
    for (int x = 0; x < kMasterSize; ++x) {
      const float ux = (x + 0.5f) * pixel, uy = (y + 0.5f) * pixel;
      const float tile = TileCoverage(ux, uy, pixel);
      if (tile <= 0) continue;
      // Snow: the albedo tiled twice across the icon, a little darker and cooler towards the bottom.
      const float tileU = (ux * 2 - std::floor(ux * 2)) * art.snowAlbedo.Width();
      const float tileV = (uy * 2 - std::floor(uy * 2)) * art.snowAlbedo.Height();
      Colour snow = Sample(art.snowAlbedo, tileU, tileV);
      const float shade = 1.0f - 0.10f * uy;
      snow = {snow.r * shade, snow.g * shade, std::min(1.0f, snow.b * (shade + 0.03f)), 1.0f};
      // The drawing, zoomed about the centre.
      const float du = ((ux - 0.5f) / kStarZoom + 0.5f) * drawingSide;
      const float dv = ((uy - 0.5f) / kStarZoom + 0.5f) * drawingSide;
      const float shape = Sample(art.starShape, du, dv).a;
      const float rimStrength = Sample(rim, du, dv).a;
      Colour meltHere{melt.r + (meltRim.r - melt.r) * rimStrength, melt.g + (meltRim.g - melt.g) * rimStrength,
                      melt.b + (meltRim.b - melt.b) * rimStrength, shape};
      // Let the snow's grain show through the melt, as it does in play.
      meltHere.r *= 0.55f + 0.45f * snow.r;
      meltHere.g *= 0.55f + 0.45f * snow.g;
      Colour pixelColour = Over(snow, meltHere);
      const Colour dots = Sample(art.starLineart, du, dv);
      pixelColour = Over(pixelColour, {dots.r, dots.g, dots.b, dots.a * 0.9f});
      pixelColour.a *= tile;
      master.At(x, y) = {ToByte(pixelColour.r), ToByte(pixelColour.g), ToByte(pixelColour.b), ToByte(pixelColour.a)};
    }
  }
  return master;
}

// Box filter over whole blocks, summed in premultiplied alpha so edges do not darken.
Image Downsample(const Image& source, int size) {
  const int block = source.Width() / size;
  Image result(size, size);
  const float count = static_cast<float>(block * block);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = y * block; sy < (y + 1) * block; ++sy) {
        for (int sx = x * block; sx < (x + 1) * block; ++sx) {
          const Rgba p = source.At(sx, sy);
          const double alpha = p.a / 255.0;
          r += p.r * alpha;
          g += p.g * alpha;
          b += p.b * alpha;
          a += alpha;
        }
      }
      if (a <= 0) continue;
      result.At(x, y) = {ToByte(float(r / a / 255.0)), ToByte(float(g / a / 255.0)), ToByte(float(b / a / 255.0)),
                         ToByte(float(a / count))};
    }
  }
  return result;
}

// hicolor/NxN/apps/snowpaint.png
std::filesystem::path IconPath(int size) {
  const std::string side = std::to_string(size);
  return std::filesystem::path("hicolor") / (side + "x" + side) / "apps" / "snowpaint.png";
}

// Composes once and writes each size.
int WriteIcons(const std::filesystem::path& assetsDir, const std::filesystem::path& outputDir,
               std::ostream& out, std::ostream& err) {
  try {
    const Image master = ComposeMaster(ReadIconArt(assetsDir));
    for (int size : kIconSizes) {
      const std::filesystem::path path = outputDir / IconPath(size);
      std::filesystem::create_directories(path.parent_path());
      WritePng(path, Downsample(master, size));
      out << path.string() << '\n';
    }
    return 0;
  } catch (const std::exception& error) {
    err << error.what() << '\n';
    return 1;
  }
}

// Reports every icon that differs from a fresh composition (the master is composed once).
int CheckIcons(const std::filesystem::path& assetsDir, const std::filesystem::path& outputDir,
               std::ostream& out, std::ostream& err) {
  Image master;
  std::vector<GeneratedImage> icons;
  for (int size : kIconSizes) {
    icons.push_back({outputDir / IconPath(size), [&master, &assetsDir, size] {
                       if (master.Empty()) master = ComposeMaster(ReadIconArt(assetsDir));
                       return Downsample(master, size);
                     }});
  }
  return CheckGeneratedImages(icons, "icon_maker",
                              "icon_maker " + assetsDir.string() + ' ' + outputDir.string(), out, err);
}

}  // namespace tools::icons
