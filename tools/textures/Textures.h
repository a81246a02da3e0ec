// Texture baker: the snow field's textures and the interface's small shapes, made from code.
//
// Every texture is a pure function of its constants (and, for the snow, a fixed seed), so
// baking twice gives identical pixels. Shapes are drawn from signed distances with one pixel
// of anti-aliasing; interface shapes are white (the game tints them) on transparent, except
// the gold star and the hint's dark outline.
//
//   snow_normal.png       512 x 512, the snow material's "_NormalMap": its size sets the canvas
//                         size. Tangent-space normals of a soft grain, tileable; red = +x
//                         (right), green = +y (toward row 0, up in the picture), blue = out of
//                         the surface, each mapped from -1..1 to 0..255.
//   snow_albedo.png       512 x 512, near white with a faint cool blue, tileable.
//   the rest              16..256 px, see BakeAll; nine_slice.txt lists the 9-slice borders.
#pragma once

#include "tools/common/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tools::textures {

inline constexpr int kSnowSize = 512;               // must equal the drawings' canvas size
inline constexpr std::uint32_t kSnowSeed = 20240117u;

struct BakedTexture {
  std::string fileName;  // e.g. "snow_normal.png"
  Image image;
};

// 9-slice borders of a stretchable texture, in pixels.
struct NineSlice {
  std::string fileName;
  int left, top, right, bottom;
};

Image BakeSnowNormal(int size, std::uint32_t seed);  // tangent-space normals, alpha 255
Image BakeSnowAlbedo(int size, std::uint32_t seed);  // opaque snow colour
Image BakeCrosshairRing();                           // thin ring with a centre dot
Image BakeChargeBarBack();                           // rounded bar, the empty track
Image BakeChargeBarFill();                           // rounded bar, the fill
Image BakeStar(bool filled);                         // gold star, or an empty outline
Image BakeParticleSoft();                            // round blob, alpha falling off smoothly
Image BakeSteam();                                   // soft rising wisp
Image BakeConfetti();                                // small paper rectangle
Image BakeIconUndo();                                // round arrow
Image BakeHandHint();                                // pointer arrow, white with a dark outline
Image BakeButtonRound();                             // circle for a round button
Image BakeButtonWide();                              // rounded rectangle for a wide button
Image BakePanelCard();                               // rounded card

// Every texture the game ships, in a fixed order.
std::vector<BakedTexture> BakeAll();

// The 9-slice borders of the stretchable textures.
std::vector<NineSlice> NineSlices();

// nine_slice.txt: a comment line, then "file left top right bottom" per texture.
std::string NineSliceText();

}  // namespace tools::textures
