// PeerFrame: one frame of a benchmark scene written out for another renderer: the clear colour
// and the draws in the order the camera makes them, each with its vertices already in clip
// space, its texture, tint and fixed-function state.
//
// PeerScene fills it from the same scene objects the engine draws, so a renderer that draws
// this description draws the engine's frame. Texture coordinates already carry the
// material's tiling and offset. A draw marked `quads` holds four vertices per quad (corners in
// order around it, drawn as triangles 0-1-2 and 0-2-3, as the particle system submits them)
// and no index list; the others are indexed triangles.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/graphics/Shader.h"
#include "engine/math/Color.h"

namespace engine {
class Texture;
}

namespace bench {

// A vertex as the rasterizer receives it.
struct PeerVertex {
    float x, y, z, w;  // clip-space position
    float u, v;        // texture coordinates, tiling applied
    float r, g, b, a;  // vertex colour (white where the shader ignores it)
};

// One draw call with its state.
struct PeerDraw {
    const engine::Texture* texture = nullptr;        // sampled texture; null: white
    engine::Color tint = engine::Color::white();     // the material's colour
    engine::BlendMode blend = engine::BlendMode::Opaque;
    bool depthTest = true;                           // less-or-equal against the depth buffer
    bool depthWrite = true;                          // records its depth
    bool quads = false;                              // vertices are quads of four, no indices
    bool changesEveryFrame = false;                  // vertices are rebuilt for every frame
    std::vector<PeerVertex> vertices;                // clip space
    std::vector<std::uint16_t> indices;              // three per triangle (not for quads)
};

// The whole frame: a colour and depth clear, then the draws in order.
struct PeerFrame {
    int width = 0, height = 0;                       // target size in pixels
    engine::Color clearColor;                        // colour clear (depth clears to far)
    std::vector<PeerDraw> draws;                     // in drawing order
};

}  // namespace bench
