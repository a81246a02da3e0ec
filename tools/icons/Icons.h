// Icon maker: the desktop icon, composed from the game's own art.
//
// A rounded tile of the baked snow with the first drawing (the star) melted into it: warm yellow
// with a darker rim, its dotted guide on top, as a finished level looks. The picture is composed
// once at kMasterSize from the committed snow albedo and the star's shape and line art, then
// area-averaged (in premultiplied alpha) down to every size the desktop's icon theme asks for.
// Composition is a pure function of those three PNGs, so the committed icons only change when
// the art or this code does.
#pragma once

#include "tools/common/Image.h"

#include <filesystem>
#include <iosfwd>
#include <vector>

namespace tools::icons {

inline constexpr int kMasterSize = 1536;  // divisible by every size below
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The committed art the icon is made from.
struct IconArt {
  Image snowAlbedo;    // tileable snow colour
  Image starShape;     // solid drawing: opaque where the drawing is
  Image starLineart;   // its dotted guide
};

// Reads the art from the assets folder (textures/snow_albedo.png, drawings/01_star_*.png).
IconArt ReadIconArt(const std::filesystem::path& assetsDir);

// The icon at kMasterSize.
Image ComposeMaster(const IconArt& art);

// Area-averages a square image down to size x size (size must divide the source's side).
Image Downsample(const Image& source, int size);

// The theme path of one size: hicolor/NxN/apps/snowpaint.png.
std::filesystem::path IconPath(int size);

// Writes every size under outputDir; 0 on success.
int WriteIcons(const std::filesystem::path& assetsDir, const std::filesystem::path& outputDir,
               std::ostream& out, std::ostream& err);

// Compares the committed icons with a fresh composition; 0 when they all match.
int CheckIcons(const std::filesystem::path& assetsDir, const std::filesystem::path& outputDir,
               std::ostream& out, std::ostream& err);

}  // namespace tools::icons
