// Rasterizer: triangles in clip space into a render texture, through a shader pass's kernel.
//
// Triangles are clipped (near plane and a guard band), snapped to 1/256 pixel, culled by
// winding (clockwise on screen is the front face) and filled with the top-left rule, so two
// triangles that share an edge never both cover a pixel on it. Texture coordinates and
// colours are interpolated perspective-correctly; depth (0 near .. 1 far) is tested less-or-
// equal and written as the pass says. Rows are split into horizontal bands that the graphics
// worker pool fills in parallel; every band draws the triangles in submission order.
// The built-in kernels are not called per span: their spans are filled with integer texture
// sampling and blending (SpanFill.h); other kernels get perspective-correct coordinates exact
// every 16 pixels and interpolated between.
#pragma once

#include <functional>
#include <vector>

#include "engine/graphics/KernelContext.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace engine {

class RenderTexture;
struct ShaderPass;

// A vertex after the model-view-projection transform.
struct ClipVertex {
    Vector4 position;               // clip-space position (x, y, z, w)
    float u = 0.0f, v = 0.0f;       // texture coordinates
    Color color = Color::white();   // vertex colour
};

// A pixel rectangle of the target that drawing is limited to.
struct Viewport {
    int x = 0, y = 0;               // bottom-left pixel
    int width = 0, height = 0;      // size in pixels
};

class Rasterizer {
public:
    // Draws indexed triangles (three indices each) into `target` within `viewport`.
    static void DrawTriangles(RenderTexture& target, const Viewport& viewport, const ShaderPass& pass,
                              const KernelContext& context, const ClipVertex* vertices, int vertexCount,
                              const int* indices, int indexCount);
    // Draws quads of four vertices each (corners in order around the quad, drawn as the
    // triangles 0-1-2 and 0-2-3). A quad that projects to a screen-aligned rectangle at one
    // depth with one colour is filled as a rectangle: the same pixels, no triangle set-up.
    static void DrawQuads(RenderTexture& target, const Viewport& viewport, const ShaderPass& pass,
                          const KernelContext& context, const ClipVertex* vertices, int quadCount);
    // Writes the four vertices of quads first .. end - 1 to out (out[0] is quad first's).
    using QuadBuilder = std::function<void(int first, int end, ClipVertex* out)>;
    // The same for quads made while they are set up: each chunk of quads is built by `build`
    // on the thread that sets it up, so its vertices never leave that thread's cache (a
    // particle system's thousands of quads). `build` runs on worker threads, chunks in any
    // order.
    static void DrawQuads(RenderTexture& target, const Viewport& viewport, const ShaderPass& pass,
                          const KernelContext& context, int quadCount, const QuadBuilder& build);
};

}  // namespace engine
