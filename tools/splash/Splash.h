// Splash maker: the loading screens under assets/Textures/Loader, from the game's art.
//
// Each image is a winter sky fading into a snow bank, with three finished drawings of the game
// (star, heart, snowman: warm yellow shapes under their dotted guides) standing on the snow, as
// the levels look when they are done. One image per screen shape in kSplashSizes, named
// loader_<width>x<height>.png as the splash settings list them. Composition is a pure function
// of the committed drawings, so the check mode finds any drift between art, code and images.
#pragma once

#include "tools/common/Image.h"

#include <filesystem>
#include <iosfwd>
#include <vector>

namespace tools::splash {

struct SplashSize {
  int width;
  int height;
};

// Landscape screen shapes: 16:9, 16:10, 4:3 and 21:9.
inline constexpr SplashSize kSplashSizes[] = {{1920, 1080}, {1920, 1200}, {2048, 1536}, {2520, 1080}};

// The drawings a splash shows, each as its solid shape and its dotted guide.
struct SplashArt {
  std::vector<Image> shapes;
  std::vector<Image> linearts;
};

// Reads drawings/01_star, 02_heart and 04_snowman (shape and lineart) from the assets folder.
SplashArt ReadSplashArt(const std::filesystem::path& assetsDir);

// The splash of one size.
Image ComposeSplash(const SplashArt& art, SplashSize size);

// The file name of one size: loader_WxH.png.
std::filesystem::path SplashFileName(SplashSize size);

// Writes every size into outputDir; 0 on success.
int WriteSplashes(const std::filesystem::path& assetsDir, const std::filesystem::path& outputDir, std::ostream& out,
                  std::ostream& err);

// Compares the committed images with a fresh composition; 0 when they all match.
int CheckSplashes(const std::filesystem::path& assetsDir, const std::filesystem::path& outputDir, std::ostream& out,
                  std::ostream& err);

}  // namespace tools::splash
