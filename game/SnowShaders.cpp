// game/SnowShaders.cpp - the brush and snow-surface kernels (see SnowShaders.h)
//
// Kernels run once per span of a row, on the device's worker threads, so they read only the
// draw's context and allocate nothing once their per-thread sample arrays have grown to the
// widest span. The surface look samples each input a whole span at a time; with "_SurfaceTex"
// bound the kernel only samples that. The brush declares its stroke's box as its Blit bounds,
// so a full-texture blit runs it only there (the rest is shared with the source); inside, it
// still tests each row and column range against the box before any per-pixel work. Composing
// keeps the lit snow per texel (PlainSnowRows, one for the process, rekeyed when the normal map,
// snow texture or size change) and which rows of the drawing hold ink (InkRows), and leaves out
// the samples it knows are zero (a row of mask without melt, drawing rows or columns without ink),
// which leave the colour as it is.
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
constexpr int kComposeBandRows = 8;   // rows per parallel band of ComposeSurface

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

// The snow before melt and drawing: the albedo lit by the grain of the normal map, and the
// grain itself (0 shade .. 1 lit), from one normal and one albedo sample.
struct PlainSnow {
    float r = 0, g = 0, b = 0;   // lit albedo
    float grain = 0;             // how much the normal faces the light
    Color32 packed;              // the look where there is neither melt nor ink, as texels hold it
};
inline PlainSnow LightSnow(const Color* normal, const Color* albedo) {
    const float lightLength = std::sqrt(kLightX * kLightX + kLightY * kLightY + kLightZ * kLightZ);
    const float lx = kLightX / lightLength, ly = kLightY / lightLength, lz = kLightZ / lightLength;
    float lit = lz;
    if (normal != nullptr) {
        const Color& n = *normal;
        const float nx = n.r * 2.0f - 1.0f, ny = n.g * 2.0f - 1.0f, nz = n.b * 2.0f - 1.0f;
        const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
        lit = length > 1e-5f ? (nx * lx + ny * ly + nz * lz) / length : lz;
    }
    PlainSnow plain;
    plain.grain = engine::Clamp01((lit - 0.1f) / 0.8f);
    const Color colour = Color::LerpUnclamped(kSnowShade, Color::white(), plain.grain) * (albedo != nullptr ? *albedo : kSnowWhite);
    plain.r = colour.r;
    plain.g = colour.g;
    plain.b = colour.b;
    plain.packed = engine::PackColor(Color(colour.r, colour.g, colour.b, 1.0f));
    return plain;
}

// Melt from a mask sample and the drawing's sample (null when absent) over the plain snow.
inline Color FinishSnow(const PlainSnow& plain, const Color* maskSample, const Color* dotSample, const Color& mainColor) {
    Color colour(plain.r, plain.g, plain.b, 1.0f);
    // Melt: fully shown from kMeltEdge up, darkest where the mask is half way (a rim).
    float melt = 0.0f;
    if (maskSample != nullptr) {
        const float m = engine::Clamp01(maskSample->r);
        if (m > 0.0f) {
            const float t = engine::Clamp01(m / kMeltEdge);
            melt = t * t * (3.0f - 2.0f * t);
            const float rim = 4.0f * m * (1.0f - m);
            const float brightness = (0.78f + 0.26f * plain.grain) * (1.0f - kRimDarkening * rim);
            colour = Color::LerpUnclamped(colour, kMeltYellow * brightness, melt);
        }
    }
    if (dotSample != nullptr) {
        const Color dot = *dotSample * mainColor;
        const Color dotColour = Color::LerpUnclamped(dot, kFilledDot, melt);
        colour = Color::LerpUnclamped(colour, dotColour, engine::Clamp01(dot.a));
    }
    colour.a = 1.0f;
    return colour;
}

// The inputs of the look bound in a context.
struct SurfaceInputs {
    const Texture* dots = nullptr;      // the dotted drawing ("_MainTex"), or null
    const Texture* mask = nullptr;      // melt ("_DrawMaskTex")
    const Texture* normals = nullptr;   // grain ("_NormalMap")
    const Texture* snow = nullptr;      // albedo ("_SnowTex")

    explicit SurfaceInputs(const KernelContext& context) {
        auto present = [](const Texture* texture) { return texture != nullptr && texture->HasPixels() ? texture : nullptr; };
        dots = present(context.mainTexture);
        mask = present(context.GetTexture(kDrawMaskId));
        normals = present(context.GetTexture(kNormalMapId));
        snow = present(context.GetTexture(kSnowTexId));
    }
};

// The texel rows a bilinear sample at v may read, with the texture's wrap (a row to each side
// more than the two it weighs, so a rounding of v either way is covered).
void RowsNear(const Texture& texture, float v, int rows[4]) {
    const int height = texture.Height();
    const int below = engine::FloorToInt(v * static_cast<float>(height) - 0.5f);
    const bool clamp = texture.WrapMode() == engine::TextureWrapMode::Clamp;
    for (int k = 0; k < 4; ++k) {
        int row = below - 1 + k;
        if (clamp) row = row < 0 ? 0 : (row >= height ? height - 1 : row);
        else row = ((row % height) + height) % height;
        rows[k] = row;
    }
}

// Whether every mask texel a sample of the surface's columns [x0, x1) at v reads has no melt
// (red 0): then the samples are 0 and need not be taken. Only for a mask of the surface's size,
// whose texel centres are the surface's.
bool MaskClear(const Texture& mask, int surfaceWidth, float v, int x0, int x1) {
    if (mask.Width() != surfaceWidth) return false;
    const Color32* texels = mask.Data();
    int rows[4];
    RowsNear(mask, v, rows);
    const int from = std::max(0, x0 - 1), to = std::min(surfaceWidth, x1 + 1);
    for (int row : rows) {
        const Color32* line = texels + static_cast<std::size_t>(row) * mask.Width();
        for (int x = from; x < to; ++x)
            if (line[x].r != 0) return false;
    }
    return true;
}

// Which rows of the dotted drawing hold any ink (alpha above 0), kept while the drawing stays.
class InkRows {
public:
    // Scans the drawing again when it changed; main thread, before the bands.
    void Bind(const Texture* drawing) {
        const std::uint64_t version = drawing ? drawing->ContentVersion() : 0;
        if (drawing == texture && version == seen) return;
        texture = drawing;
        seen = version;
        inked.clear();
        if (drawing == nullptr) return;
        const Color32* texels = drawing->Data();
        const int width = drawing->Width();
        inked.assign(static_cast<std::size_t>(drawing->Height()), Extent{});
        for (int y = 0; y < drawing->Height(); ++y) {
            const Color32* row = texels + static_cast<std::size_t>(y) * width;
            Extent& extent = inked[static_cast<std::size_t>(y)];
            for (int x = 0; x < width; ++x)
                if (row[x].a != 0) {
                    if (extent.first < 0) extent.first = x;
                    extent.last = x;
                }
        }
    }
    // The drawing's columns [first, last] holding ink in any row a sample at drawing coordinate
    // v reads; false when those rows hold none (every sample's alpha is 0 there).
    bool InkedColumns(float v, int& first, int& last) const {
        first = -1;
        last = -1;
        if (texture == nullptr || inked.empty()) return true;   // unknown: all of it
        int rows[4];
        RowsNear(*texture, v, rows);
        for (int row : rows) {
            const Extent& extent = inked[static_cast<std::size_t>(row)];
            if (extent.first < 0) continue;
            first = first < 0 ? extent.first : std::min(first, extent.first);
            last = std::max(last, extent.last);
        }
        return first >= 0;
    }
    int Width() const { return texture != nullptr ? texture->Width() : 0; }
    bool Clamped() const { return texture != nullptr && texture->WrapMode() == engine::TextureWrapMode::Clamp; }
    static InkRows& Shared() {
        static InkRows rows;
        return rows;
    }

private:
    struct Extent {
        int first = -1, last = -1;     // inked columns, -1 for none
    };
    const Texture* texture = nullptr;
    std::uint64_t seen = 0;            // its content version when scanned
    std::vector<Extent> inked;         // per row
};

// The surface columns of [x0, x1) whose drawing samples may read the inked columns [first,
// last] (st maps surface u to drawing u), with a margin of two pixels; false when the mapping
// is not a plain stretch inside the drawing (then every column may).
bool InkSpan(const Vector4& st, int surfaceWidth, int drawingWidth, int first, int last, int& x0, int& x1) {
    if (!(st.x > 0.0f) || drawingWidth <= 0) return false;
    const double w = surfaceWidth, tw = drawingWidth;
    auto drawingU = [&](int x) { return (x + 0.5) / w * st.x + st.z; };
    if (drawingU(x0) < 0.0 || drawingU(x1 - 1) > 1.0) return false;
    // Surface pixel x samples drawing column position ((x + 0.5) / w * st.x + st.z) * tw - 0.5.
    auto surfaceX = [&](double column) { return ((column + 0.5) / tw - st.z) / st.x * w - 0.5; };
    const int from = static_cast<int>(std::floor(surfaceX(first - 2.0))) - 2;
    const int to = static_cast<int>(std::ceil(surfaceX(last + 2.0))) + 3;
    x0 = std::max(x0, from);
    x1 = std::min(x1, to);
    return true;
}

// Melt and drawing over the plain snow of a span (one PlainSnow per pixel, or null: lit here).
// skipMask and skipDots: those samples are known to be zero (no melt, no ink), which leaves the
// colour as it is, so they are not taken.
void FinishSpan(const KernelContext& context, const SurfaceInputs& given, const FragmentSpan& span,
                const PlainSnow* plain, bool skipMask = false, bool skipDots = false) {
    SurfaceInputs inputs = given;
    if (skipMask) inputs.mask = nullptr;
    if (skipDots) inputs.dots = nullptr;
    const Vector4 st = context.mainTextureST;
    const int count = span.count;
    SurfaceScratch& scratch = SurfaceScratch::ForThisThread();
    scratch.Reserve(count);
    if (plain == nullptr) {
        if (inputs.normals) engine::SampleSpan(inputs.normals, count, span.u, span.v, scratch.normal.data());
        if (inputs.snow) engine::SampleSpan(inputs.snow, count, span.u, span.v, scratch.albedo.data());
    }
    if (inputs.mask) engine::SampleSpan(inputs.mask, count, span.u, span.v, scratch.mask.data());
    if (inputs.dots) {
        for (int i = 0; i < count; ++i) {
            scratch.dotU[static_cast<std::size_t>(i)] = span.u[i] * st.x + st.z;
            scratch.dotV[static_cast<std::size_t>(i)] = span.v[i] * st.y + st.w;
        }
        engine::SampleSpan(inputs.dots, count, scratch.dotU.data(), scratch.dotV.data(), scratch.dots.data());
    }
    for (int i = 0; i < count; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const PlainSnow lit = plain != nullptr ? plain[i]
                                               : LightSnow(inputs.normals ? &scratch.normal[k] : nullptr,
                                                           inputs.snow ? &scratch.albedo[k] : nullptr);
        span.out[i] = FinishSnow(lit, inputs.mask ? &scratch.mask[k] : nullptr, inputs.dots ? &scratch.dots[k] : nullptr,
                                 context.mainColor);
    }
}

// Snow lit through the normal map, melt from the mask, the dotted drawing on top: the look
// from the contract's inputs, whole spans of samples first, then the colours.
void SurfaceLook(const KernelContext& context, const FragmentSpan& span) {
    FinishSpan(context, SurfaceInputs(context), span, nullptr);
}

// The plain snow of every texel of a canvas-sized surface, kept while its normal map, snow
// texture and size stay (they do from level to level): composing then samples only the mask
// and the drawing. Rows are lit on first use, each by the band that composes it.
class PlainSnowRows {
public:
    // Forgets the rows when the inputs or the size changed; main thread, before the bands.
    void Bind(const SurfaceInputs& inputs, int surfaceWidth, int surfaceHeight) {
        const std::uint64_t normalsVersion = inputs.normals ? inputs.normals->ContentVersion() : 0;
        const std::uint64_t snowVersion = inputs.snow ? inputs.snow->ContentVersion() : 0;
        if (inputs.normals == normals && normalsVersion == normalsSeen && inputs.snow == snow &&
            snowVersion == snowSeen && surfaceWidth == width && surfaceHeight == height)
            return;
        normals = inputs.normals;
        snow = inputs.snow;
        normalsSeen = normalsVersion;
        snowSeen = snowVersion;
        width = surfaceWidth;
        height = surfaceHeight;
        values.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), PlainSnow{});
        ready.assign(static_cast<std::size_t>(height), 0);
    }
    // Row y's plain snow (lit now if it was not yet); u holds the row's texel centres.
    const PlainSnow* Row(int y, const float* u, float v, SurfaceScratch& scratch) {
        PlainSnow* row = values.data() + static_cast<std::size_t>(y) * width;
        if (ready[static_cast<std::size_t>(y)]) return row;
        scratch.Reserve(width);
        std::fill(scratch.dotV.begin(), scratch.dotV.begin() + width, v);
        if (normals) engine::SampleSpan(normals, width, u, scratch.dotV.data(), scratch.normal.data());
        if (snow) engine::SampleSpan(snow, width, u, scratch.dotV.data(), scratch.albedo.data());
        for (int i = 0; i < width; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            row[i] = LightSnow(normals ? &scratch.normal[k] : nullptr, snow ? &scratch.albedo[k] : nullptr);
        }
        ready[static_cast<std::size_t>(y)] = 1;
        return row;
    }
    static PlainSnowRows& Shared() {
        static PlainSnowRows rows;
        return rows;
    }

private:
    const Texture* normals = nullptr;
    const Texture* snow = nullptr;
    std::uint64_t normalsSeen = 0, snowSeen = 0;   // their content versions when lit
    int width = 0, height = 0;                      // the surface's size
    std::vector<PlainSnow> values;                  // width per row
    std::vector<std::uint8_t> ready;                // per row: lit
};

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
    const SurfaceInputs inputs(context);
    PlainSnowRows& plain = PlainSnowRows::Shared();
    plain.Bind(inputs, width, height);
    InkRows& ink = InkRows::Shared();
    ink.Bind(inputs.dots);
    const Vector4 st = context.mainTextureST;
    Color32* texels = target.Data();  // detached here, before the bands write it
    const int count = area.Width();
    const int bands = (area.Height() + kComposeBandRows - 1) / kComposeBandRows;
    engine::Graphics::Workers().Run(bands, [&](int band) {
        engine::SpanScratch& scratch = engine::SpanScratch::ForThisThread();
        scratch.Reserve(width);
        // Texel centres of the whole row; the span takes the area's part.
        for (int i = 0; i < width; ++i)
            scratch.u[static_cast<std::size_t>(i)] = (static_cast<float>(i) + 0.5f) / static_cast<float>(width);
        const int y0 = area.y0 + band * kComposeBandRows, y1 = std::min(area.y1, y0 + kComposeBandRows);
        for (int y = y0; y < y1; ++y) {
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            std::fill(scratch.v.begin(), scratch.v.begin() + count, v);
            const PlainSnow* lit = plain.Row(y, scratch.u.data(), v, SurfaceScratch::ForThisThread());
            FragmentSpan span;
            span.x = area.x0;
            span.y = y;
            span.count = count;
            span.u = scratch.u.data() + area.x0;
            span.v = scratch.v.data();
            span.color = scratch.color.data();
            span.out = scratch.out.data();
            // The drawing's v along this row is one value (st only scales and offsets).
            int inkFirst = -1, inkLast = -1;
            const bool blankDots = inputs.dots != nullptr && !ink.InkedColumns(v * st.y + st.w, inkFirst, inkLast);
            const bool clearMask = inputs.mask == nullptr || MaskClear(*inputs.mask, width, v, area.x0, area.x1);
            Color32* row = texels + static_cast<std::size_t>(y) * width;
            if (clearMask && (blankDots || inputs.dots == nullptr)) {
                // Neither melt nor ink on this row: the plain snow as it is.
                for (int x = area.x0; x < area.x1; ++x) row[x] = lit[x].packed;
                continue;
            }
            int x0 = area.x0, x1 = area.x1;
            if (clearMask && inkFirst >= 0 && ink.Clamped() &&
                InkSpan(st, width, ink.Width(), inkFirst, inkLast, x0, x1)) {
                // Without melt, only the columns near ink differ from the plain snow.
                for (int x = area.x0; x < std::min(x0, area.x1); ++x) row[x] = lit[x].packed;
                for (int x = std::max(x1, area.x0); x < area.x1; ++x) row[x] = lit[x].packed;
                if (x1 <= x0) continue;
                span.x = x0;
                span.count = x1 - x0;
                span.u = scratch.u.data() + x0;
            }
            FinishSpan(context, inputs, span, lit + span.x, clearMask, false);
            for (int i = 0; i < span.count; ++i) row[span.x + i] = engine::PackColor(span.out[i]);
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
