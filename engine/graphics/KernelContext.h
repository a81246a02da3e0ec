// KernelContext and FragmentSpan: what a shader kernel reads while it colours a span of pixels.
//
// The rasterizer and Blit resolve the material, its per-renderer overrides, the main texture
// and the main colour once per draw and hand the kernel this context together with one span
// (a run of pixels on one row) at a time. Property lookups go by id (Shader::PropertyToID) and
// see per-renderer overrides first, then the material's own values. Making a context settles
// every texture of the material and the overrides (see Texture: pending copy-on-write work is
// done here, on the calling thread), so kernels on worker threads only read.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace engine {

class Material;
class MaterialPropertyBlock;
class Texture;

// A run of pixels on one row of the target, with the inputs interpolated for each pixel.
struct FragmentSpan {
    int x = 0;                    // first pixel's column in the target
    int y = 0;                    // the row (0 at the bottom)
    int count = 0;                // pixels in the span
    const float* u = nullptr;     // texture coordinate u of each pixel
    const float* v = nullptr;     // texture coordinate v of each pixel
    const Color* color = nullptr; // interpolated vertex colour of each pixel (white in a blit)
    Color* out = nullptr;         // the kernel writes one colour per pixel here
};

// The draw-wide inputs of a kernel.
class KernelContext {
public:
    KernelContext() = default;
    // Resolves the main texture and colour of `material` (with `overrides`, which may be null).
    KernelContext(const Material* material, const MaterialPropertyBlock* overrides);

    const Material* material = nullptr;                // the material drawn with
    const MaterialPropertyBlock* overrides = nullptr;  // per-renderer values, or null
    const Texture* mainTexture = nullptr;              // "_MainTex", or null
    Color mainColor = Color::white();                  // "_Color" (white when not set)
    Vector4 mainTextureST{1.0f, 1.0f, 0.0f, 0.0f};     // "_MainTex_ST": tiling xy, offset zw

    // ---- Property lookups (overrides first, then the material) -----------------------------

    float GetFloat(int id, float fallback = 0.0f) const;                       // a float property
    Vector4 GetVector(int id, Vector4 fallback = Vector4()) const;             // a vector property
    Color GetColor(int id, Color fallback = Color::white()) const;             // a colour property
    const Texture* GetTexture(int id) const;                                   // a texture or null
};

// Samples `texture` at (u, v) with its own wrap and filter; white when there is no texture.
Color SampleOrWhite(const Texture* texture, float u, float v);

// Samples `texture` at (u[i], v[i]) for i in 0..count-1 into out, with its own wrap and filter;
// white where there is no texture. Point and bilinear filtering run in 8-bit fixed point (within
// one byte step of Sample) and several times faster than calling Sample per pixel: kernels that
// read textures should sample a whole span this way, e.g.
//     SampleSpan(context.mainTexture, span.count, span.u, span.v, scratch);
void SampleSpan(const Texture* texture, int count, const float* u, const float* v, Color* out);

}  // namespace engine
