// Splash maker: composition of sky, snow bank and drawings, and the drift check.
#include "tools/splash/Splash.h"

#include "tools/common/Colour.h"
#include "tools/common/GeneratedCheck.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace tools::splash {

namespace {

// Channels run from 0 to 1 here; ComposeSplash turns them into bytes only when it stores the
// finished pixel.
constexpr Colour kSkyTop{0.62f, 0.76f, 0.90f, 1.0f};
constexpr Colour kSkyLow{0.88f, 0.93f, 0.98f, 1.0f};
constexpr Colour kSnow{0.97f, 0.98f, 1.0f, 1.0f};
constexpr Colour kSnowShade{0.84f, 0.89f, 0.96f, 1.0f};
constexpr Colour kMelt{1.0f, 0.84f, 0.30f, 1.0f};
constexpr float kBankTop = 0.62f;          // of the height, from the top
constexpr float kDrawingSide = 0.50f;      // of the height
constexpr const char* kDrawings[] = {"01_star", "02_heart", "04_snowman"};

// The sky and the bank at a pixel: a gentle wave along the bank's edge, shaded towards it.
Colour Background(float x, float y, float width, float height) {
  // Both waves are phased by x / width, giving 1.5 and 4 cycles across any image. Together they
  // move the edge by at most 0.037 of the height, about 40 px at 1080.
  const float wave = 0.025f * std::sin(x / width * 6.2832f * 1.5f) + 0.012f * std::sin(x / width * 6.2832f * 4.0f);
  const float edge = (kBankTop + wave) * height;
  if (y < edge - 1.0f) return Lerp(kSkyTop, kSkyLow, std::clamp(y / edge, 0.0f, 1.0f));
  // Snow goes from shade at the edge to full brightness over 12% of the height, about 130 px at
  // 1080.
  const float depth = std::clamp((y - edge) / (0.12f * height), 0.0f, 1.0f);
  const Colour snow = Lerp(kSnowShade, kSnow, depth);
  // The last pixel above the edge blends sky into snow to avoid a jagged line: y = edge - 0.5
  // gives 0.5, and anything at or below the edge gives 1.
  const float coverage = std::clamp(y - edge + 1.0f, 0.0f, 1.0f) / 1.0f;
  return Lerp(Lerp(kSkyTop, kSkyLow, 1.0f), snow, std::min(1.0f, coverage));
}

}  // namespace

// The three drawings, shape and guide each.
SplashArt ReadSplashArt(const std::filesystem::path& assetsDir) {
  SplashArt art;
  for (const char* name : kDrawings) {
    // Shape and guide are pushed in step, because ComposeSplash pairs them by index.
    art.shapes.push_back(ReadPng(assetsDir / "drawings" / (std::string(name) + "_shape.png")));
    art.linearts.push_back(ReadPng(assetsDir / "drawings" / (std::string(name) + "_lineart.png")));
  }
  return art;
}

// The drawings stand in a row across the middle, resting on the snow bank.
Image ComposeSplash(const SplashArt& art, SplashSize size) {
  const float width = static_cast<float>(size.width), height = static_cast<float>(size.height);
  Image out(size.width, size.height);
  const float side = kDrawingSide * height;
  // 62% of each square lies above the mean bank line and the rest overlaps the snow. At 1080 high
  // the side is 540 and the row spans 334.8 to 874.8.
  const float rowTop = kBankTop * height - side * 0.62f;
  const int count = static_cast<int>(art.shapes.size());
  // Narrow screens squeeze the row: 1920x1080 takes 567 (side * 1.05), but 2048x1536 takes 682.7
  // (a third of the width), less than its side of 768, so neighbouring squares overlap.
  const float spacing = std::min(side * 1.05f, width / static_cast<float>(count));
  // The second term centres each square in its slot. 1920x1080 gives 109.5 + 13.5 = 123; 2048x1536
  // gives about -42.7, so the outer squares are cropped equally at both sides.
  const float rowLeft = (width - spacing * static_cast<float>(count)) / 2.0f + (spacing - side) / 2.0f;
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      Colour colour = Background(px, py, width, height);
      for (int i = 0; i < count; ++i) {
        const float left = rowLeft + spacing * static_cast<float>(i);
        // The half-open bounds keep u and v below 1. The loop goes on after a hit, since in
        // overlapping squares the later drawing is painted over the earlier.
        if (px < left || px >= left + side || py < rowTop || py >= rowTop + side) continue;
        const Image& shape = art.shapes[static_cast<size_t>(i)];
        const Image& guide = art.linearts[static_cast<size_t>(i)];
        const float u = (px - left) / side, v = (py - rowTop) / side;
        const Colour solid = Sample(shape, u * shape.Width(), v * shape.Height());
        // Only the shape's alpha is used, tinted with kMelt; the guide must follow so that its
        // dots stay on top.
        colour = Over(colour, Colour{kMelt.r, kMelt.g, kMelt.b, solid.a * 0.92f});
        colour = Over(colour, Sample(guide, u * guide.Width(), v * guide.Height()));
      }
      out.At(x, y) = Rgba{ToByte(colour.r), ToByte(colour.g), ToByte(colour.b), 255};
    }
  }
  return out;
}

// loader_WxH.png.
std::filesystem::path SplashFileName(SplashSize size) {
  return "loader_" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png";
}

// Every size, each written through a temporary file.
int WriteSplashes(const std::filesystem::path& assetsDir, const std::filesystem::path& outputDir, std::ostream& out,
                  std::ostream& err) {
  try {
    // Reading the art first means an unreadable drawing fails the run before any output is
    // touched. A later failure leaves the sizes already written in place.
    const SplashArt art = ReadSplashArt(assetsDir);
    std::filesystem::create_directories(outputDir);
    for (SplashSize size : kSplashSizes) {
      const std::filesystem::path path = outputDir / SplashFileName(size);
      WritePng(path, ComposeSplash(art, size));
      out << "wrote " << path.string() << '\n';
    }
  } catch (const std::exception& error) {
    err << error.what() << '\n';
    return 1;
  }
  return 0;
}

// Every committed image must equal a fresh composition.
int CheckSplashes(const std::filesystem::path& assetsDir, const std::filesystem::path& outputDir, std::ostream& out,
                  std::ostream& err) {
  SplashArt art;
  bool artRead = false;
  std::vector<GeneratedImage> splashes;
  for (SplashSize size : kSplashSizes) {
    // size is captured by value because it changes with each loop pass; art and artRead are shared
    // by reference and must outlive the calls.
    splashes.push_back({outputDir / SplashFileName(size), [&, size] {
                          if (!artRead) {
                            art = ReadSplashArt(assetsDir);  // read once, inside the check's error report
                            artRead = true;
                          }
                          return ComposeSplash(art, size);
                        }});
  }
  return CheckGeneratedImages(splashes, "splash_maker",
                              "splash_maker " + assetsDir.string() + ' ' + outputDir.string(), out, err);
}

}  // namespace tools::splash
