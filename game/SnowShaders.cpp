// game/SnowShaders.cpp - the brush and snow-surface kernels (see SnowShaders.h)
//
// Kernels run once per span of a row, on the device's worker threads, so they read only the
// draw's context and allocate nothing once their per-thread sample arrays have grown to the
// widest span. The surface look samples each input a whole span at a time; with "_SurfaceTex"
// bound the kernel only samples that. The brush declares its stroke's box as its Blit bounds,
// so a full-texture blit runs it only there (the rest is shared with the source); inside, it
// still tests each row and column range against the box before any per-pixel work.
#include "game/SnowShaders.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/PixelSpan.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/WorkerPool.h"
#include "engine/math/Scalar.h"

namespace Snowpaint {

namespace {

using engine::Color;
using engine::Color32;
using engine::FragmentSpan;
using engine::KernelContext;
using engine::PropertyType;
using engine::Texture;
using engine::Vector4;

const int kBrushPosId = engine::Shader::PropertyToID("_BrushPos");
const int kBrushSizeId = engine::Shader::PropertyToID("_BrushSize");
const int kDrawMaskId = engine::Shader::PropertyToID("_DrawMaskTex");
const int kNormalMapId = engine::Shader::PropertyToID("_NormalMap");
const int kSnowTexId = engine::Shader::PropertyToID("_SnowTex");
const int kSurfaceTexId = engine::Shader::PropertyToID(SnowShaders::SurfaceCache);
constexpr int kComposeBandRows = 16;  // rows per parallel band of ComposeSurface

// ---- Brush ---------------------------------------------------------------------------------

// One stroke in texture coordinates: the segment a -> b, its radius and bounding box.
struct Stroke {
    float ax = 0, ay = 0;          // start (the previous point)
    float dx = 0, dy = 0;          // b - a
    float inverseLength2 = 0;      // 1 / |b - a|^2, 0 for a dot
    float radius = 0;              // half the brush size
    float radius2 = 0;             // radius squared
    float inverseRim = 0;          // 1 / width of the soft rim
    float minU = 0, maxU = 0;      // bounding box, radius included
    float minV = 0, maxV = 0;
};

// The stroke of "_BrushPos" and "_BrushSize".
Stroke ResolveStroke(const KernelContext& context) {
    const Vector4 position = context.GetVector(kBrushPosId);
    Stroke s;
    s.radius = 0.5f * context.GetFloat(kBrushSizeId);
    s.ax = position.z;
    s.ay = position.w;
    s.dx = position.x - position.z;
    s.dy = position.y - position.w;
    const float length2 = s.dx * s.dx + s.dy * s.dy;
    s.inverseLength2 = length2 > 0.0f ? 1.0f / length2 : 0.0f;
    s.radius2 = s.radius * s.radius;
    s.inverseRim = s.radius > 0.0f ? 1.0f / (s.radius * SnowShaders::kBrushRimShare) : 0.0f;
    s.minU = std::min(position.x, position.z) - s.radius;
    s.maxU = std::max(position.x, position.z) + s.radius;
    s.minV = std::min(position.y, position.w) - s.radius;
    s.maxV = std::max(position.y, position.w) + s.radius;
    return s;
}

// How much of the stroke covers (u, v): 0 outside the radius, at least one byte step inside.
inline float StrokeCoverage(const Stroke& s, float u, float v) {
    const float px = u - s.ax, py = v - s.ay;
    float t = (px * s.dx + py * s.dy) * s.inverseLength2;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float ex = px - t * s.dx, ey = py - t * s.dy;
    const float distance2 = ex * ex + ey * ey;
    if (!(distance2 < s.radius2)) return 0.0f;
    const float coverage = (s.radius - std::sqrt(distance2)) * s.inverseRim;
    constexpr float kOneStep = 1.0f / 255.0f;
    return coverage < kOneStep ? kOneStep : (coverage > 1.0f ? 1.0f : coverage);
}

// Adds the stroke to one output pixel.
inline void ApplyStroke(Color& pixel, float coverage) {
    pixel.r = std::max(pixel.r, coverage);
    pixel.a = std::max(pixel.a, coverage);
}

// The source's texel row that lines up with this span, or null when the span samples the
// source at other points (another size, or a span of a rasterized mesh).
const Color32* AlignedSourceRow(const Texture* source, const FragmentSpan& span) {
    if (source == nullptr || !source->HasPixels() || span.count <= 0) return nullptr;
    const int width = source->Width(), height = source->Height();
    if (span.x < 0 || span.x + span.count > width) return nullptr;
    const int last = span.count - 1;
    if (span.v[0] != span.v[last]) return nullptr;
    const float rowCentre = span.v[0] * static_cast<float>(height) - 0.5f;
    const int row = static_cast<int>(std::lround(rowCentre));
    if (row < 0 || row >= height || std::fabs(rowCentre - static_cast<float>(row)) > 1e-3f) return nullptr;
    const float firstCentre = span.u[0] * static_cast<float>(width) - 0.5f;
    const float lastCentre = span.u[last] * static_cast<float>(width) - 0.5f;
    if (std::fabs(firstCentre - static_cast<float>(span.x)) > 1e-3f ||
        std::fabs(lastCentre - static_cast<float>(span.x + last)) > 1e-3f)
        return nullptr;
    return source->Row(row) + span.x;
}

// Source plus stroke. A blit's spans are whole rows that line up with the source's texels:
// those are copied texel for texel, and only the columns inside the stroke's box are tested.
void BrushKernel(const KernelContext& context, const FragmentSpan& span) {
    const Texture* source = context.mainTexture;
    const Stroke stroke = ResolveStroke(context);
    const Color32* row = AlignedSourceRow(source, span);
    if (row != nullptr) {
        for (int i = 0; i < span.count; ++i) span.out[i] = engine::ToColor(row[i]);
        const float v = span.v[0];
        if (!(stroke.radius > 0.0f) || v < stroke.minV || v > stroke.maxV) return;
        // Columns whose centres may lie in the box; u grows by the same step along a blit row.
        const float step = span.count > 1 ? (span.u[span.count - 1] - span.u[0]) / static_cast<float>(span.count - 1) : 1.0f;
        const int first = std::max(0, static_cast<int>(std::floor((stroke.minU - span.u[0]) / step)));
        const int end = std::min(span.count, static_cast<int>(std::ceil((stroke.maxU - span.u[0]) / step)) + 1);
        for (int i = first; i < end; ++i) {
            const float coverage = StrokeCoverage(stroke, span.u[i], v);
            if (coverage > 0.0f) ApplyStroke(span.out[i], coverage);
        }
        return;
    }
    // Any other span: sample the source (transparent when there is none) and test every pixel.
    const bool hasSource = source != nullptr && source->HasPixels();
    for (int i = 0; i < span.count; ++i) {
        const float u = span.u[i], v = span.v[i];
        span.out[i] = hasSource ? source->Sample(u, v) : Color(0.0f, 0.0f, 0.0f, 0.0f);
        if (stroke.radius > 0.0f && u >= stroke.minU && u <= stroke.maxU && v >= stroke.minV && v <= stroke.maxV) {
            const float coverage = StrokeCoverage(stroke, u, v);
            if (coverage > 0.0f) ApplyStroke(span.out[i], coverage);
        }
    }
}

// The pixels a stroke may change: its box, radius included (nothing for a zero brush). Every
// other pixel the kernel copies from the source, so the device may skip it.
engine::PixelRect BrushBounds(const KernelContext& context, int width, int height) {
    const Stroke stroke = ResolveStroke(context);
    if (!(stroke.radius > 0.0f)) return engine::PixelRect{};
    return engine::PixelRect::FromUv(stroke.minU, stroke.minV, stroke.maxU, stroke.maxV, width, height);
}

// ---- Surface -------------------------------------------------------------------------------

// Colours of the look, linear 0..1.
constexpr Color kSnowWhite{0.96f, 0.97f, 1.0f, 1.0f};     // snow colour without a snow texture
constexpr Color kSnowShade{0.84f, 0.90f, 0.99f, 1.0f};    // cool blue in the shadow of the grain
constexpr Color kMeltYellow{0.97f, 0.80f, 0.27f, 1.0f};   // warm melt
constexpr Color kFilledDot{0.66f, 0.42f, 0.07f, 1.0f};    // a dot under melt: warm amber
constexpr float kLightX = -0.40f, kLightY = 0.50f, kLightZ = 0.77f;  // towards the light, tangent space
constexpr float kRimDarkening = 0.22f;                    // share of brightness lost at a stroke's rim
constexpr float kMeltEdge = 0.30f;                        // mask red at which melt is fully shown

// Per-thread sample arrays of the surface look; they grow to the widest span and stay.
struct SurfaceScratch {
    std::vector<Color> normal, albedo, mask, dots;   // samples of each input
    std::vector<float> dotU, dotV;                   // the dotted drawing's coordinates ("_MainTex_ST")

    void Reserve(int count) {
        if (static_cast<int>(normal.size()) >= count) return;
        const std::size_t n = static_cast<std::size_t>(count);
        normal.resize(n);
        albedo.resize(n);
        mask.resize(n);
        dots.resize(n);
        dotU.resize(n);
        dotV.resize(n);
    }
    static SurfaceScratch& ForThisThread() {
        static thread_local SurfaceScratch scratch;
        return scratch;
    }
};

// Snow lit through the normal map, melt from the mask, the dotted drawing on top: the look
// from the contract's inputs, whole spans of samples first, then the colours.
void SurfaceLook(const KernelContext& context, const FragmentSpan& span) {
    const Texture* dots = context.mainTexture;
    const Texture* mask = context.GetTexture(kDrawMaskId);
    const Texture* normals = context.GetTexture(kNormalMapId);
    const Texture* snow = context.GetTexture(kSnowTexId);
    const bool hasDots = dots != nullptr && dots->HasPixels();
    const bool hasMask = mask != nullptr && mask->HasPixels();
    const bool hasNormals = normals != nullptr && normals->HasPixels();
    const bool hasSnow = snow != nullptr && snow->HasPixels();
    const Vector4 st = context.mainTextureST;
    const float lightLength = std::sqrt(kLightX * kLightX + kLightY * kLightY + kLightZ * kLightZ);
    const float lx = kLightX / lightLength, ly = kLightY / lightLength, lz = kLightZ / lightLength;
    const int count = span.count;
    SurfaceScratch& scratch = SurfaceScratch::ForThisThread();
    scratch.Reserve(count);
    if (hasNormals) engine::SampleSpan(normals, count, span.u, span.v, scratch.normal.data());
    if (hasSnow) engine::SampleSpan(snow, count, span.u, span.v, scratch.albedo.data());
    if (hasMask) engine::SampleSpan(mask, count, span.u, span.v, scratch.mask.data());
    if (hasDots) {
        for (int i = 0; i < count; ++i) {
            scratch.dotU[static_cast<std::size_t>(i)] = span.u[i] * st.x + st.z;
            scratch.dotV[static_cast<std::size_t>(i)] = span.v[i] * st.y + st.w;
        }
        engine::SampleSpan(dots, count, scratch.dotU.data(), scratch.dotV.data(), scratch.dots.data());
    }
    for (int i = 0; i < count; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        // Grain: how much the normal faces the light, 0 (shade) .. 1 (lit).
        float lit = lz;
        if (hasNormals) {
            const Color& n = scratch.normal[k];
            const float nx = n.r * 2.0f - 1.0f, ny = n.g * 2.0f - 1.0f, nz = n.b * 2.0f - 1.0f;
            const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
            lit = length > 1e-5f ? (nx * lx + ny * ly + nz * lz) / length : lz;
        }
        const float grain = engine::Clamp01((lit - 0.1f) / 0.8f);
        const Color albedo = hasSnow ? scratch.albedo[k] : kSnowWhite;
        Color colour = Color::LerpUnclamped(kSnowShade, Color::white(), grain) * albedo;

        // Melt: fully shown from kMeltEdge up, darkest where the mask is half way (a rim).
        float melt = 0.0f;
        if (hasMask) {
            const float m = engine::Clamp01(scratch.mask[k].r);
            if (m > 0.0f) {
                const float t = engine::Clamp01(m / kMeltEdge);
                melt = t * t * (3.0f - 2.0f * t);
                const float rim = 4.0f * m * (1.0f - m);
                const float brightness = (0.78f + 0.26f * grain) * (1.0f - kRimDarkening * rim);
                colour = Color::LerpUnclamped(colour, kMeltYellow * brightness, melt);
            }
        }
        if (hasDots) {
            const Color dot = scratch.dots[k] * context.mainColor;
            const Color dotColour = Color::LerpUnclamped(dot, kFilledDot, melt);
            colour = Color::LerpUnclamped(colour, dotColour, engine::Clamp01(dot.a));
        }
        colour.a = 1.0f;
        span.out[i] = colour;
    }
}

// The cached surface when the snow binds one (the look composed at canvas size), else the look.
void SnowSurfaceKernel(const KernelContext& context, const FragmentSpan& span) {
    const Texture* cached = context.GetTexture(kSurfaceTexId);
    if (cached != nullptr && cached->HasPixels()) {
        engine::SampleSpan(cached, span.count, span.u, span.v, span.out);
        return;
    }
    SurfaceLook(context, span);
}

}  // namespace

// ---- Composing -----------------------------------------------------------------------------

// Rows of the rectangle at texel centres, in bands on the device's workers, each packed as the
// device packs kernel output.
void SnowShaders::ComposeSurface(const engine::Material& material, const engine::MaterialPropertyBlock* overrides,
                                 engine::Texture& target, const engine::PixelRect& rect) {
    const int width = target.Width(), height = target.Height();
    const engine::PixelRect area = rect.ClippedTo(width, height);
    if (area.IsEmpty()) return;
    const KernelContext context(&material, overrides);
    Color32* texels = target.Data();  // detached here, before the bands write it
    const int count = area.Width();
    const int bands = (area.Height() + kComposeBandRows - 1) / kComposeBandRows;
    engine::Graphics::Workers().Run(bands, [&](int band) {
        engine::SpanScratch& scratch = engine::SpanScratch::ForThisThread();
        scratch.Reserve(count);
        for (int i = 0; i < count; ++i)
            scratch.u[static_cast<std::size_t>(i)] = (static_cast<float>(area.x0 + i) + 0.5f) / static_cast<float>(width);
        const int y0 = area.y0 + band * kComposeBandRows, y1 = std::min(area.y1, y0 + kComposeBandRows);
        for (int y = y0; y < y1; ++y) {
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            std::fill(scratch.v.begin(), scratch.v.begin() + count, v);
            FragmentSpan span;
            span.x = area.x0;
            span.y = y;
            span.count = count;
            span.u = scratch.u.data();
            span.v = scratch.v.data();
            span.color = scratch.color.data();
            span.out = scratch.out.data();
            SurfaceLook(context, span);
            Color32* row = texels + static_cast<std::size_t>(y) * width + area.x0;
            for (int i = 0; i < count; ++i) row[i] = engine::PackColor(span.out[i]);
        }
    });
}

namespace {

// ---- Registration --------------------------------------------------------------------------

const engine::ShaderRegistration brush(
    SnowShaders::Brush,
    {{{BrushKernel, engine::BlendMode::Opaque, false, false, engine::CullMode::Off, BrushBounds}},
     {{"_MainTex", PropertyType::Texture, {}},
      {"_BrushPos", PropertyType::Vector, {0.0f, 0.0f, 0.0f, 0.0f}},
      {"_BrushSize", PropertyType::Float, {0.0f, 0.0f, 0.0f, 0.0f}}},
     2000});

const engine::ShaderRegistration surface(
    SnowShaders::Surface,
    {{{SnowSurfaceKernel, engine::BlendMode::Opaque, true, true, engine::CullMode::Off}},
     {{"_MainTex", PropertyType::Texture, {}},
      {"_MainTex_ST", PropertyType::Vector, {1.0f, 1.0f, 0.0f, 0.0f}},
      {"_Color", PropertyType::Vector, {1.0f, 1.0f, 1.0f, 1.0f}},
      {"_DrawMaskTex", PropertyType::Texture, {}},
      {"_NormalMap", PropertyType::Texture, {}},
      {"_SnowTex", PropertyType::Texture, {}},
      {SnowShaders::SurfaceCache, PropertyType::Texture, {}}},
     2000});

}  // namespace

}  // namespace Snowpaint
