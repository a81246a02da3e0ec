// Rasterizer: clipping, triangle setup, banded span filling, kernel calls and blending.
//
// Per triangle the setup computes integer edge equations (1/256 pixel) and float planes for
// 1/w, u/w, v/w, colour/w and depth. Per row the covered span comes from the three edge
// equations by exact integer division (no per-pixel edge tests); a screen-aligned quad is set up
// as a rectangle whose box is its exact coverage. The depth test (four pixels at a time) splits
// a span into visible runs. A run of a built-in kernel is filled by the integer path (fixed-point
// sampling, tints and blending on bytes; screen-aligned textures blend two cached, horizontally
// resampled texture rows); any other run gets its attributes in scratch arrays (perspective
// exact every few pixels), goes to the kernel once and is blended into the target. A large draw
// is set up in chunks of primitives over the worker pool (kept in submission order); primitives
// are then binned into bands of rows, which the worker pool fills in parallel.
#include "engine/graphics/Rasterizer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/graphics/BuiltinKernels.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/PixelSpan.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/SpanFill.h"
#include "engine/graphics/WorkerPool.h"

namespace engine {

namespace {

constexpr std::int64_t kSubpixel = 256;   // fixed-point steps per pixel
constexpr float kGuardBand = 4.0f;        // clip x and y at this many viewport half-sizes
constexpr int kBandRows = 32;             // rows per parallel band, at most
constexpr int kMinBandRows = 8;           // ... and at least
constexpr int kBandsPerThread = 4;        // bands a thread should find in a draw
constexpr int kMaxClipVertices = 12;      // a triangle clipped by six planes
constexpr int kAffineRun = 16;           // pixels between exact perspective divides

// An attribute as a linear function of the pixel position.
struct Plane {
    float c = 0.0f, dx = 0.0f, dy = 0.0f;
    float At(float x, float y) const { return c + dx * x + dy * y; }
};

// A triangle ready for filling.
// (What a sprite's fill reads comes first and fits one cache line: thousands of these a frame
// are written by one thread and read by another.)
struct SetupTriangle {
    int minX, maxX, minY, maxY;  // covered pixel box, inside the viewport
    Plane uOverW, vOverW, depth;
    std::uint32_t constant = 0xFFFFFFFFu;  // the integer path's tint (or colour when untextured)
    bool rect = false;       // an axis-aligned rectangle: the box is its exact coverage
    bool fast = false;       // filled by the integer path
    bool sprite = false;     // a point-sampled rectangle at one depth, u along x, v along y
    bool affine;             // every vertex has the same w: no per-pixel divide
    bool flatColor;          // every vertex has the same colour
    Plane invW;
    Color flat;              // that colour
    Plane color[4];          // r, g, b, a over w (or plain when affine)
    std::int64_t stepX[3];   // edge value change per pixel to the right
    std::int64_t stepY[3];   // edge value change per row up
    std::int64_t origin[3];  // edge value at pixel (0, 0), fill-rule bias included
};

// std::llround without the library call: half away from zero, exact in double for any float
// position the guard band lets through.
std::int64_t RoundToInt64(float value) {
    const double v = value;
    return static_cast<std::int64_t>(v + (v >= 0.0 ? 0.5 : -0.5));
}

// Floor and ceiling of a / b for b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

// Signed distance of a clip-space vertex to clipping plane `plane` (inside when >= 0).
float PlaneDistance(const ClipVertex& v, int plane) {
    const Vector4& p = v.position;
    switch (plane) {
        case 0: return p.z + p.w;                   // near
        case 1: return p.x + kGuardBand * p.w;      // left guard
        case 2: return kGuardBand * p.w - p.x;      // right guard
        case 3: return p.y + kGuardBand * p.w;      // bottom guard
        case 4: return kGuardBand * p.w - p.y;      // top guard
        default: return p.w - 1e-6f;                // in front of the eye
    }
}

// The point between a and b at t, every attribute interpolated.
ClipVertex Between(const ClipVertex& a, const ClipVertex& b, float t) {
    ClipVertex r;
    r.position = Vector4(a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t,
                         a.position.z + (b.position.z - a.position.z) * t, a.position.w + (b.position.w - a.position.w) * t);
    r.u = a.u + (b.u - a.u) * t;
    r.v = a.v + (b.v - a.v) * t;
    r.color = Color::LerpUnclamped(a.color, b.color, t);
    return r;
}

// Sutherland-Hodgman against all planes; returns the vertex count of the clipped polygon.
int ClipPolygon(ClipVertex* polygon, int count) {
    ClipVertex scratch[kMaxClipVertices];
    for (int plane = 0; plane < 6 && count >= 3; ++plane) {
        int out = 0;
        for (int i = 0; i < count; ++i) {
            const ClipVertex& a = polygon[i];
            const ClipVertex& b = polygon[(i + 1) % count];
            const float da = PlaneDistance(a, plane), db = PlaneDistance(b, plane);
            if (da >= 0.0f && out < kMaxClipVertices) scratch[out++] = a;
            if ((da >= 0.0f) != (db >= 0.0f) && out < kMaxClipVertices) scratch[out++] = Between(a, b, da / (da - db));
        }
        count = out;
        std::copy(scratch, scratch + count, polygon);
    }
    return count;
}

// True when the vertex needs no clipping.
bool InsideAll(const ClipVertex& v) {
    for (int plane = 0; plane < 6; ++plane)
        if (PlaneDistance(v, plane) < 0.0f) return false;
    return true;
}

// A screen-space vertex: position, depth, 1/w and the attributes.
struct ScreenVertex {
    float x, y, depth, invW;
    float u, v;
    Color color;
};

// Fits a plane through three values at three screen points.
Plane FitPlane(const ScreenVertex* s, float f0, float f1, float f2, float inverseDet) {
    const float x10 = s[1].x - s[0].x, y10 = s[1].y - s[0].y;
    const float x20 = s[2].x - s[0].x, y20 = s[2].y - s[0].y;
    Plane p;
    p.dx = ((f1 - f0) * y20 - (f2 - f0) * y10) * inverseDet;
    p.dy = ((f2 - f0) * x10 - (f1 - f0) * x20) * inverseDet;
    p.c = f0 - p.dx * s[0].x - p.dy * s[0].y;
    return p;
}

// Projects, culls and sets up one clipped triangle; false when nothing is left to fill.
bool Setup(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, const Viewport& viewport, CullMode cull,
           SetupTriangle& t) {
    ScreenVertex s[3];
    const ClipVertex* in[3] = {&a, &b, &c};
    std::int64_t fx[3], fy[3];
    for (int i = 0; i < 3; ++i) {
        const Vector4& p = in[i]->position;
        const float invW = 1.0f / p.w;
        s[i].x = static_cast<float>(viewport.x) + (p.x * invW * 0.5f + 0.5f) * static_cast<float>(viewport.width);
        s[i].y = static_cast<float>(viewport.y) + (p.y * invW * 0.5f + 0.5f) * static_cast<float>(viewport.height);
        s[i].depth = p.z * invW * 0.5f + 0.5f;
        s[i].invW = invW;
        s[i].u = in[i]->u;
        s[i].v = in[i]->v;
        s[i].color = in[i]->color;
        fx[i] = RoundToInt64(s[i].x * kSubpixel);
        fy[i] = RoundToInt64(s[i].y * kSubpixel);
    }
    const std::int64_t area = (fx[1] - fx[0]) * (fy[2] - fy[0]) - (fy[1] - fy[0]) * (fx[2] - fx[0]);
    if (area == 0) return false;
    // Clockwise on screen (negative area with y up) faces the camera.
    if (cull == CullMode::Back && area > 0) return false;
    if (area < 0) {
        std::swap(s[1], s[2]);
        std::swap(fx[1], fx[2]);
        std::swap(fy[1], fy[2]);
    }
    for (int k = 0; k < 3; ++k) {
        const int i = k, j = (k + 1) % 3;
        const std::int64_t dx = fx[j] - fx[i], dy = fy[j] - fy[i];
        // Top-left rule for a counter-clockwise triangle with y up: left edges run down,
        // top edges run left; pixels exactly on other edges belong to the neighbour.
        const bool topLeft = dy < 0 || (dy == 0 && dx < 0);
        t.stepX[k] = -dy * kSubpixel;
        t.stepY[k] = dx * kSubpixel;
        t.origin[k] = dx * (kSubpixel / 2 - fy[i]) - dy * (kSubpixel / 2 - fx[i]) - (topLeft ? 0 : 1);
    }
    const std::int64_t minFx = std::min({fx[0], fx[1], fx[2]}), maxFx = std::max({fx[0], fx[1], fx[2]});
    const std::int64_t minFy = std::min({fy[0], fy[1], fy[2]}), maxFy = std::max({fy[0], fy[1], fy[2]});
    t.minX = static_cast<int>(std::max<std::int64_t>(viewport.x, FloorDiv(minFx, kSubpixel)));
    t.maxX = static_cast<int>(std::min<std::int64_t>(viewport.x + viewport.width - 1, FloorDiv(maxFx, kSubpixel)));
    t.minY = static_cast<int>(std::max<std::int64_t>(viewport.y, FloorDiv(minFy, kSubpixel)));
    t.maxY = static_cast<int>(std::min<std::int64_t>(viewport.y + viewport.height - 1, FloorDiv(maxFy, kSubpixel)));
    if (t.minX > t.maxX || t.minY > t.maxY) return false;

    const float det = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
    if (det == 0.0f) return false;
    const float inverseDet = 1.0f / det;
    t.affine = s[0].invW == s[1].invW && s[1].invW == s[2].invW;
    t.flatColor = s[0].color == s[1].color && s[1].color == s[2].color;
    t.flat = s[0].color;
    // Affine triangles interpolate the attributes themselves; others interpolate them over w.
    float weight[3];
    for (int i = 0; i < 3; ++i) weight[i] = t.affine ? 1.0f : s[i].invW;
    t.depth = FitPlane(s, s[0].depth, s[1].depth, s[2].depth, inverseDet);
    t.invW = FitPlane(s, s[0].invW, s[1].invW, s[2].invW, inverseDet);
    t.uOverW = FitPlane(s, s[0].u * weight[0], s[1].u * weight[1], s[2].u * weight[2], inverseDet);
    t.vOverW = FitPlane(s, s[0].v * weight[0], s[1].v * weight[1], s[2].v * weight[2], inverseDet);
    if (!t.flatColor) {
        for (int ch = 0; ch < 4; ++ch)
            t.color[ch] = FitPlane(s, s[0].color[ch] * weight[0], s[1].color[ch] * weight[1],
                                   s[2].color[ch] * weight[2], inverseDet);
    }
    return true;
}

// How the integer path fills the spans of one draw.
struct FastFill {
    bool on = false;                 // a built-in kernel with integer filling
    bool textured = false;           // samples the main texture
    bool vertexColour = false;       // times the triangle's colour
    bool tiled = true;               // "_MainTex_ST" applies
    bool blends = false;             // alpha or additive blending
    Color tint = Color::white();     // "_Color" (white for the copy kernel)
    Vector4 st{1.0f, 1.0f, 0.0f, 0.0f};
    spanfill::TexelSource texture;   // the main texture, when textured
};

// The integer path for the built-in kernels whose textures it can sample.
FastFill ChooseFill(const ShaderPass& pass, const KernelContext& context) {
    FastFill fill;
    const SpanKernel kernel = pass.kernel;
    const bool unlit = kernel == builtin::UnlitTextureKernel, tinted = kernel == builtin::TintedTextureKernel;
    const bool colour = kernel == builtin::UnlitColorKernel, copy = kernel == builtin::CopyKernel;
    if (!unlit && !tinted && !colour && !copy) return fill;
    fill.tint = copy ? Color::white() : context.mainColor;
    fill.st = context.mainTextureST;
    fill.tiled = !copy;
    fill.vertexColour = tinted;
    fill.blends = pass.blend == BlendMode::Alpha || pass.blend == BlendMode::Additive;
    const Texture* texture = context.mainTexture;
    if (!colour && texture != nullptr && texture->HasPixels()) {
        if (!fill.texture.Bind(texture)) return fill;
        fill.textured = true;
    }
    fill.on = true;
    return fill;
}

// True when every channel lies in 0..1, so bytes hold it exactly as the float path clamps it.
bool InUnitRange(const Color& c) {
    return c.r >= 0.0f && c.r <= 1.0f && c.g >= 0.0f && c.g <= 1.0f && c.b >= 0.0f && c.b <= 1.0f && c.a >= 0.0f &&
           c.a <= 1.0f;
}

// Decides whether the integer path fills triangle t, and with which constant colour.
void PrepareFast(const FastFill& fill, SetupTriangle& t) {
    t.fast = false;
    if (!fill.on) return;
    if (fill.vertexColour && !t.flatColor) return;
    const Color constant = fill.vertexColour ? fill.tint * t.flat : fill.tint;
    if (!InUnitRange(constant)) return;
    t.constant = spanfill::Bits(ToColor32(constant));
    t.fast = true;
    t.sprite = fill.blends && t.rect && t.affine && fill.textured && !fill.texture.bilinear && t.uOverW.dy == 0.0f &&
               t.vOverW.dx == 0.0f && t.depth.dx == 0.0f && t.depth.dy == 0.0f;
}

// Everything one band needs to fill rows.
struct DrawJob {
    RenderTexture* target;
    Color32* colour;                 // the target's texels, writable
    float* depth;                    // its depth buffer, or null
    const ShaderPass* pass;
    const KernelContext* context;
    const FastFill* fill;
    Viewport viewport;
    std::uint64_t draw;              // this draw's number (see ResampledRows)
};

// Pixels from x on (at most `longest`) that a straight line between exact coordinates keeps
// within 1/8 pixel of the perspective-correct ones: the error over n pixels is about
// n * n * |d(1/w)/dx| / (4 / w). Along a row of constant depth that is the whole row.
int AffineRun(const SetupTriangle& t, float x, float py, int left, int longest = kAffineRun) {
    const float iw = t.invW.At(x, py), d = std::fabs(t.invW.dx);
    int n = std::min(left, longest);
    if (d > 0.0f) {
        const float limit = std::sqrt(std::fabs(iw) / (2.0f * d));
        if (limit < static_cast<float>(n)) n = limit < 1.0f ? 1 : static_cast<int>(limit);
    }
    return n;
}

// Every draw gets a new number, so rows cached by an earlier draw (of a texture that may have
// changed since) are never reused.
std::atomic<std::uint64_t> drawSerial{0};

// Texture rows resampled horizontally to target columns, cached per thread across the rows
// of a draw. When u depends only on x and v only on y (a screen-aligned textured surface),
// every target row is a vertical blend of two such rows, so each texture row is resampled
// once per band instead of once per target row.
struct ResampledRows {
    struct Slot {
        std::uint64_t draw = 0;            // drawSerial of the draw that made it
        const SetupTriangle* triangle = nullptr;
        int textureRow = -1;               // which texel row
        int from = 0, to = 0;              // target columns filled: from .. to - 1
        std::uint64_t used = 0;            // for replacing the least recently used
        std::vector<std::uint32_t> texels; // one per target column
    };
    Slot slots[3];           // the second row of a pair never evicts the first (LRU)
    std::uint64_t clock = 0;

    static ResampledRows& ForThisThread() {
        static thread_local ResampledRows rows;
        return rows;
    }
};

// Resamples texel row `textureRow` for target columns from .. to - 1 into slot.texels. The
// fixed-point position of column x is origin + x * step, so any range gives the same texels.
void Resample(const spanfill::TexelSource& texture, std::int64_t origin, std::int64_t step, int textureRow, int from,
              int to, std::uint32_t* out) {
    // The row itself at weight 0 for the next one: exactly the row's horizontal lerps, through
    // the vector kernels.
    spanfill::SampleFixed(texture, origin + step * from, step, static_cast<std::int64_t>(textureRow) << 16, 0, to - from,
                          out + from);
}

// The cached resampled texel row for columns x .. x + count - 1, filled where missing.
const std::uint32_t* ResampledRow(const spanfill::TexelSource& texture, const SetupTriangle& t, std::uint64_t draw,
                                  std::int64_t origin, std::int64_t step, int textureRow, int x, int count, int width) {
    ResampledRows& rows = ResampledRows::ForThisThread();
    ResampledRows::Slot* slot = nullptr;
    for (ResampledRows::Slot& candidate : rows.slots)
        if (candidate.draw == draw && candidate.triangle == &t && candidate.textureRow == textureRow) slot = &candidate;
    if (slot == nullptr) {
        slot = &rows.slots[0];
        for (ResampledRows::Slot& candidate : rows.slots)
            if (candidate.used < slot->used) slot = &candidate;
        slot->draw = draw;
        slot->triangle = &t;
        slot->textureRow = textureRow;
        slot->from = slot->to = x;
        if (static_cast<int>(slot->texels.size()) < width) slot->texels.resize(static_cast<std::size_t>(width));
    }
    slot->used = ++rows.clock;
    const int end = x + count;
    std::uint32_t* out = slot->texels.data();
    if (x > slot->to || end < slot->from) slot->from = slot->to = x;  // disjoint: start over
    if (x < slot->from) {
        Resample(texture, origin, step, textureRow, x, slot->from, out);
        slot->from = x;
    }
    if (end > slot->to) {
        Resample(texture, origin, step, textureRow, slot->to, end, out);
        slot->to = end;
    }
    return out;
}

// Bilinear samples of a screen-aligned surface from two cached resampled rows.
void SampleAligned(const FastFill& fill, const SetupTriangle& t, std::uint64_t draw, int y, int x, int count,
                   int width, std::uint32_t* texels) {
    const spanfill::TexelSource& texture = fill.texture;
    const float su = fill.tiled ? fill.st.x : 1.0f, sv = fill.tiled ? fill.st.y : 1.0f;
    const float ou = fill.tiled ? fill.st.z : 0.0f, ov = fill.tiled ? fill.st.w : 0.0f;
    const float tw = static_cast<float>(texture.width), th = static_cast<float>(texture.height);
    const std::int64_t origin = spanfill::ToFixed((t.uOverW.At(0.5f, 0.0f) * su + ou) * tw - 0.5f);
    const std::int64_t step = spanfill::ToFixed(t.uOverW.dx * su * tw);
    const std::int64_t v = spanfill::ToFixed((t.vOverW.At(0.0f, static_cast<float>(y) + 0.5f) * sv + ov) * th - 0.5f);
    const int rowA = texture.WrapY(v >> 16), rowB = texture.WrapY((v >> 16) + 1);
    const std::uint16_t fy = static_cast<std::uint16_t>((v >> 8) & 0xFF);
    const std::uint32_t* a = ResampledRow(texture, t, draw, origin, step, rowA, x, count, width) + x;
    const std::uint32_t* b = ResampledRow(texture, t, draw, origin, step, rowB, x, count, width) + x;
    int i = spanfill::RunVerticalBlend(texels, a, b, count, fy);
    for (; i < count; ++i) texels[i] = spanfill::Narrow(spanfill::Lerp(spanfill::Widen(a[i]), spanfill::Widen(b[i]), fy));
}

// distance / n rounded to the nearest step, halves away from zero (n > 0); distance stays far
// from overflow (ToFixed).
std::int64_t RoundedStep(std::int64_t distance, int n) {
    const std::int64_t magnitude = distance >= 0 ? distance : -distance;
    const std::int64_t rounded = (magnitude + n / 2) / n;
    return distance >= 0 ? rounded : -rounded;
}

// Per-thread texel buffer of the integer path.
std::uint32_t* FastScratch(int count) {
    static thread_local std::vector<std::uint32_t> scratch;
    if (static_cast<int>(scratch.size()) < count) scratch.resize(static_cast<std::size_t>(count));
    return scratch.data();
}

// The integer path over pixels x .. x + count - 1 of row y.
void FillFast(const DrawJob& job, const SetupTriangle& t, int y, int x, int count, Color32* row) {
    const FastFill& fill = *job.fill;
    const BlendMode blend = job.pass->blend;
    if (!fill.textured) {
        spanfill::BlendConstant(row + x, t.constant, count, blend);
        return;
    }
    std::uint32_t* texels = FastScratch(count);
    const spanfill::SpanKernels& kernels = spanfill::ActiveSpanKernels();
    const float py = static_cast<float>(y) + 0.5f;
    const float su = fill.tiled ? fill.st.x : 1.0f, sv = fill.tiled ? fill.st.y : 1.0f;
    const float ou = fill.tiled ? fill.st.z : 0.0f, ov = fill.tiled ? fill.st.w : 0.0f;
    // Cached resampled rows pay when each texture row serves several target rows (the texture
    // is magnified vertically); a small or minified sprite samples directly.
    const bool magnifiedRows = std::fabs(t.vOverW.dy * sv) * static_cast<float>(fill.texture.height) < 0.5f;
    if (t.affine && fill.texture.bilinear && t.vOverW.dx == 0.0f && t.uOverW.dy == 0.0f && magnifiedRows) {
        // Both resampled rows live in the cache: only the vertical blend is left per pixel.
        SampleAligned(fill, t, job.draw, y, x, count, job.target->Width(), texels);
    } else if (t.affine) {
        const float px = static_cast<float>(x) + 0.5f;
        spanfill::Sample(kernels, fill.texture, t.uOverW.At(px, py) * su + ou, t.uOverW.dx * su,
                         t.vOverW.At(px, py) * sv + ov, t.vOverW.dx * sv, count, texels);
    } else {
        // Exact texel positions (one divide each) at the ends of runs as long as the error bound
        // allows, and fixed-point steps between: the run ends exactly where the next one starts.
        const float tw = static_cast<float>(fill.texture.width), th = static_cast<float>(fill.texture.height);
        const float bias = fill.texture.bilinear ? 0.5f : 0.0f;  // bilinear positions are relative to texel centres
        auto exactAt = [&](float px, std::int64_t& tx, std::int64_t& ty) {
            const float w = 1.0f / t.invW.At(px, py);
            tx = spanfill::ToFixed((t.uOverW.At(px, py) * w * su + ou) * tw - bias);
            ty = spanfill::ToFixed((t.vOverW.At(px, py) * w * sv + ov) * th - bias);
        };
        float pxA = static_cast<float>(x) + 0.5f;
        std::int64_t xA = 0, yA = 0, xB = 0, yB = 0;
        exactAt(pxA, xA, yA);
        for (int start = 0, n = 0; start < count; start += n) {
            n = AffineRun(t, pxA, py, count - start, count);  // fixed-point steps do not drift: no cap
            const float pxB = pxA + static_cast<float>(n);
            exactAt(pxB, xB, yB);
            spanfill::SampleFixed(kernels, fill.texture, xA, RoundedStep(xB - xA, n), yA, RoundedStep(yB - yA, n), n, texels + start);
            pxA = pxB;
            xA = xB;
            yA = yB;
        }
    }
    if (t.constant != 0xFFFFFFFFu) kernels.modulate(texels, count, t.constant);
    spanfill::Blend(kernels, row + x, texels, count, blend);
}

// The kernel path: attributes into the scratch arrays for pixels lo .. lo + count - 1.
void Interpolate(const SetupTriangle& t, int y, int lo, int count, SpanScratch& scratch) {
    const float py = static_cast<float>(y) + 0.5f;
    const float px = static_cast<float>(lo) + 0.5f;
    float* u = scratch.u.data();
    float* v = scratch.v.data();
    Color* color = scratch.color.data();
    if (t.affine) {
        // The planes hold the attributes themselves.
        const float u0 = t.uOverW.At(px, py), v0 = t.vOverW.At(px, py);
        const float du = t.uOverW.dx, dv = t.vOverW.dx;
        for (int i = 0; i < count; ++i) {
            u[i] = u0 + du * static_cast<float>(i);
            v[i] = v0 + dv * static_cast<float>(i);
        }
        if (t.flatColor) {
            std::fill(color, color + count, t.flat);
        } else {
            float c[4], dc[4];
            for (int ch = 0; ch < 4; ++ch) {
                c[ch] = t.color[ch].At(px, py);
                dc[ch] = t.color[ch].dx;
            }
            for (int i = 0; i < count; ++i) {
                const float k = static_cast<float>(i);
                color[i] = Color(c[0] + dc[0] * k, c[1] + dc[1] * k, c[2] + dc[2] * k, c[3] + dc[3] * k);
            }
        }
        return;
    }
    // w exactly every kAffineRun pixels and on a straight line between; attributes over w times it.
    float* wOf = scratch.w.data();
    for (int start = 0, n = 0; start < count; start += n) {
        const float xa = px + static_cast<float>(start);
        n = AffineRun(t, xa, py, count - start);
        const float wa = 1.0f / t.invW.At(xa, py), wb = 1.0f / t.invW.At(xa + static_cast<float>(n), py);
        const float dw = (wb - wa) / static_cast<float>(n);
        for (int i = 0; i < n; ++i) wOf[start + i] = wa + dw * static_cast<float>(i);
    }
    const float uw0 = t.uOverW.At(px, py), vw0 = t.vOverW.At(px, py);
    const float duw = t.uOverW.dx, dvw = t.vOverW.dx;
    for (int i = 0; i < count; ++i) {
        const float k = static_cast<float>(i);
        u[i] = (uw0 + duw * k) * wOf[i];
        v[i] = (vw0 + dvw * k) * wOf[i];
    }
    if (t.flatColor) {
        std::fill(color, color + count, t.flat);
    } else {
        float c[4], dc[4];
        for (int ch = 0; ch < 4; ++ch) {
            c[ch] = t.color[ch].At(px, py);
            dc[ch] = t.color[ch].dx;
        }
        for (int i = 0; i < count; ++i) {
            const float k = static_cast<float>(i), w = wOf[i];
            color[i] = Color((c[0] + dc[0] * k) * w, (c[1] + dc[1] * k) * w, (c[2] + dc[2] * k) * w, (c[3] + dc[3] * k) * w);
        }
    }
}

// Fills row y of triangle t.
void FillRow(const DrawJob& job, const SetupTriangle& t, int y, SpanScratch& scratch) {
    int lo = t.minX, hi = t.maxX;
    if (!t.rect) {
        for (int k = 0; k < 3; ++k) {
            const std::int64_t value = t.origin[k] + t.stepY[k] * y;  // at x = 0
            const std::int64_t step = t.stepX[k];
            if (step > 0) {
                const std::int64_t first = CeilDiv(-value, step);
                if (first > lo) lo = static_cast<int>(std::min<std::int64_t>(first, hi + 1));
            } else if (step < 0) {
                const std::int64_t last = FloorDiv(value, -step);
                if (last < hi) hi = static_cast<int>(std::max<std::int64_t>(last, lo - 1));
            } else if (value < 0) {
                return;
            }
        }
    }
    if (lo > hi) return;
    const int count = hi - lo + 1;
    scratch.Reserve(count);
    const float py = static_cast<float>(y) + 0.5f;
    const float px = static_cast<float>(lo) + 0.5f;

    // Depth: test first, so the kernel runs only on visible runs. A first pass, four pixels at
    // a time, only finds out whether all, some or none are visible; the per-pixel flags are
    // kept only for a span that is partly hidden.
    using Floats = float __attribute__((vector_size(16)));
    using Masks = std::int32_t __attribute__((vector_size(16)));
    const int width = job.target->Width();
    float* depthRow = job.depth != nullptr ? job.depth + static_cast<std::size_t>(y) * width : nullptr;
    const bool test = job.pass->depthTest && depthRow != nullptr;
    const bool writeDepth = job.pass->depthWrite && depthRow != nullptr;
    const float d0 = t.depth.At(px, py), dd = t.depth.dx;
    const float* against = test ? depthRow + lo : nullptr;
    const Floats steps = {0.0f, 1.0f, 2.0f, 3.0f};
    auto depthAt = [&](int i) { return d0 + dd * static_cast<float>(i); };
    auto passes = [&](int i) {
        const float d = depthAt(i);
        return d >= 0.0f && d <= 1.0f && (!test || d <= against[i]);
    };
    bool allVisible = true, anyVisible = false;
    // A pixel's depth d0 + dd * i, rounded, never turns back along the span: when both ends lie
    // in 0..1 every pixel between does, and only a depth test can hide any of them.
    const bool inside = d0 >= 0.0f && d0 <= 1.0f && depthAt(count - 1) >= 0.0f && depthAt(count - 1) <= 1.0f;
    if (inside && !test) {
        anyVisible = true;
    } else if (inside) {
        // Only the depth buffer can hide pixels.
        Masks all = {-1, -1, -1, -1}, any = {0, 0, 0, 0};
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            const Floats d = d0 + dd * (steps + static_cast<float>(i));
            Floats z;
            std::memcpy(&z, against + i, sizeof z);
            const Masks m = d <= z;
            all &= m;
            any |= m;
        }
        allVisible = (all[0] & all[1] & all[2] & all[3]) != 0;
        anyVisible = (any[0] | any[1] | any[2] | any[3]) != 0;
        for (; i < count; ++i) {
            const bool in = depthAt(i) <= against[i];
            allVisible = allVisible && in;
            anyVisible = anyVisible || in;
        }
    } else {
        Masks all = {-1, -1, -1, -1}, any = {0, 0, 0, 0};
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            const Floats d = d0 + dd * (steps + static_cast<float>(i));
            Masks m = (d >= 0.0f) & (d <= 1.0f);
            if (test) {
                Floats z;
                std::memcpy(&z, against + i, sizeof z);
                m &= d <= z;
            }
            all &= m;
            any |= m;
        }
        allVisible = (all[0] & all[1] & all[2] & all[3]) != 0;
        anyVisible = (any[0] | any[1] | any[2] | any[3]) != 0;
        for (; i < count; ++i) {
            const bool in = passes(i);
            allVisible = allVisible && in;
            anyVisible = anyVisible || in;
        }
    }
    if (!anyVisible) return;
    std::uint8_t* visible = scratch.visible.data();
    if (!allVisible)
        for (int i = 0; i < count; ++i) visible[i] = passes(i);

    Color32* targetRow = job.colour + static_cast<std::size_t>(y) * width;
    bool interpolated = false;
    for (int start = 0; start < count;) {
        if (!allVisible && !visible[start]) {
            ++start;
            continue;
        }
        int end = allVisible ? count : start + 1;
        while (end < count && visible[end]) ++end;
        if (t.fast) {
            FillFast(job, t, y, lo + start, end - start, targetRow);
        } else {
            if (!interpolated) {
                Interpolate(t, y, lo, count, scratch);
                interpolated = true;
            }
            FragmentSpan span;
            span.x = lo + start;
            span.y = y;
            span.count = end - start;
            span.u = scratch.u.data() + start;
            span.v = scratch.v.data() + start;
            span.color = scratch.color.data() + start;
            span.out = scratch.out.data() + start;
            job.pass->kernel(*job.context, span);
            WriteSpan(targetRow + span.x, span.out, span.count, job.pass->blend);
        }
        if (writeDepth) {
            float* out = depthRow + lo;
            int i = start;
            for (; i + 4 <= end; i += 4) {
                const Floats d = d0 + dd * (steps + static_cast<float>(i));
                std::memcpy(out + i, &d, sizeof d);
            }
            for (; i < end; ++i) out[i] = depthAt(i);
        }
        start = end;
    }
}

// Per-thread texel columns and texture rows of a sprite.
struct SpriteScratch {
    std::vector<std::int32_t> columns, rowOffsets;

    static SpriteScratch& ForThisThread(int count, int rows) {
        static thread_local SpriteScratch scratch;
        if (static_cast<int>(scratch.columns.size()) < count) scratch.columns.resize(static_cast<std::size_t>(count));
        if (static_cast<int>(scratch.rowOffsets.size()) < rows) scratch.rowOffsets.resize(static_cast<std::size_t>(rows));
        return scratch;
    }
};

// Rows y0..y1 of a sprite, sampled, tinted and blended in one kernel call: the texel positions
// FillFast's affine branch gives, and the same bytes. A row the depth buffer hides in part goes
// the general way.
void FillSprite(const DrawJob& job, const SetupTriangle& t, int y0, int y1, SpanScratch& scratch) {
    const FastFill& fill = *job.fill;
    const spanfill::TexelSource& texture = fill.texture;
    const float depth = t.depth.c;
    if (!(depth >= 0.0f && depth <= 1.0f)) return;  // one depth: all of it or none is in range
    const int width = job.target->Width();
    const bool test = job.pass->depthTest && job.depth != nullptr;
    const bool writeDepth = job.pass->depthWrite && job.depth != nullptr;
    const int count = t.maxX - t.minX + 1, rows = y1 - y0 + 1;
    const float su = fill.tiled ? fill.st.x : 1.0f, sv = fill.tiled ? fill.st.y : 1.0f;
    const float ou = fill.tiled ? fill.st.z : 0.0f, ov = fill.tiled ? fill.st.w : 0.0f;
    const float tw = static_cast<float>(texture.width), th = static_cast<float>(texture.height);
    const float px = static_cast<float>(t.minX) + 0.5f;
    SpriteScratch& sprite = SpriteScratch::ForThisThread(count, rows);
    // u follows x alone: every row samples the same texel columns.
    const float u0 = t.uOverW.At(px, static_cast<float>(y0) + 0.5f) * su + ou;
    const std::int64_t x = spanfill::ToFixed(u0 * tw - 0.0f), dx = spanfill::ToFixedStep(t.uOverW.dx * su * tw);
    std::int32_t* columns = sprite.columns.data();
    std::int32_t* rowOffsets = sprite.rowOffsets.data();
    // (WrapX and WrapY written out, one loop per wrap mode: these loops run for every sprite.)
    std::int64_t position = x;
    if (texture.repeat) {
        for (int i = 0; i < count; ++i, position += dx) columns[i] = static_cast<std::int32_t>((position >> 16) & texture.maskX);
    } else {
        for (int i = 0; i < count; ++i, position += dx) {
            const std::int64_t column = position >> 16;
            columns[i] = static_cast<std::int32_t>(column < 0 ? 0 : (column > texture.maskX ? texture.maskX : column));
        }
    }
    // Each row's texture row as FillFast finds it: v in floats, then to fixed point.
    const float vx = t.vOverW.c + t.vOverW.dx * px;
    for (int r = 0; r < rows; ++r) {
        const float v0 = (vx + t.vOverW.dy * (static_cast<float>(y0 + r) + 0.5f)) * sv + ov;
        const std::int64_t row = spanfill::ToFixed(v0 * th - 0.0f) >> 16;
        const std::int64_t wrapped = texture.repeat ? (row & texture.maskY) : (row < 0 ? 0 : (row > texture.maskY ? texture.maskY : row));
        rowOffsets[r] = static_cast<std::int32_t>(wrapped) * texture.width;
    }
    const spanfill::SpanKernels& kernels = spanfill::ActiveSpanKernels();
    const spanfill::SpriteFunction blend = job.pass->blend == BlendMode::Additive ? kernels.spriteAdditive : kernels.spriteAlpha;
    spanfill::SpriteBlock block;
    block.stride = width;
    block.texels = texture.texels;
    block.columns = columns;
    block.count = count;
    block.tint = t.constant;
    // Rows first..last - 1 through the kernel, and their depth when the pass writes it.
    auto blendRows = [&](int first, int last) {
        if (first >= last) return;
        block.target = job.colour + static_cast<std::size_t>(y0 + first) * width + t.minX;
        block.rowOffsets = rowOffsets + first;
        block.rows = last - first;
        blend(block);
        if (!writeDepth) return;
        for (int r = first; r < last; ++r) {
            float* depthRow = job.depth + static_cast<std::size_t>(y0 + r) * width + t.minX;
            std::fill(depthRow, depthRow + count, depth);
        }
    };
    if (!test) {
        blendRows(0, rows);
    } else {
        // Runs of rows the depth buffer leaves whole go through the kernel.
        int first = 0;
        for (int r = 0; r < rows; ++r) {
            const float* against = job.depth + static_cast<std::size_t>(y0 + r) * width + t.minX;
            bool allVisible = true;
            for (int i = 0; i < count; ++i) allVisible &= depth <= against[i];
            if (allVisible) continue;
            blendRows(first, r);
            FillRow(job, t, y0 + r, scratch);
            first = r + 1;
        }
        blendRows(first, rows);
    }
}

// Fills the rows y0..y1-1 of every triangle, in order.
void FillBand(const DrawJob& job, int y0, int y1, const SetupTriangle* const* members, int memberCount) {
    SpanScratch& scratch = SpanScratch::ForThisThread();
    for (int m = 0; m < memberCount; ++m) {
        const SetupTriangle& t = *members[m];
        const int from = std::max(y0, t.minY), to = std::min(y1 - 1, t.maxY);
        if (t.sprite) {
            FillSprite(job, t, from, to, scratch);
            continue;
        }
        for (int y = from; y <= to; ++y) FillRow(job, t, y, scratch);
    }
}

// The target's pixel box of a viewport: x0..x1-1, y0..y1-1.
struct Clip {
    int x0, y0, x1, y1;
    bool IsEmpty() const { return x1 <= x0 || y1 <= y0; }
};

Clip ClipOf(const RenderTexture& target, const Viewport& viewport) {
    return {std::max(0, viewport.x), std::max(0, viewport.y), std::min(target.Width(), viewport.x + viewport.width),
            std::min(target.Height(), viewport.y + viewport.height)};
}

// The kept triangles of one set-up chunk, in submission order, with the rows they cover and
// their lists by band, made by the thread that set the chunk up. The bands of a draw of several
// chunks are kBandRows rows counted from the clip box's first row, the same for every chunk; a
// draw of one chunk has bands from its first row, cut finer when it covers few rows (the steam,
// a small particle cloud) so every thread still gets a share of it.
// (Each on cache lines of its own: neighbouring chunks are set up by different threads at
// once, and every kept triangle moves the end of its chunk's list.)
struct alignas(64) SetupChunk {
    std::vector<SetupTriangle> triangles;
    int minY = 0, maxY = -1;                 // rows covered (maxY < minY: none)
    int origin = 0, bandRows = kBandRows;    // band b is rows origin + b * bandRows onwards
    int firstBand = 0;                       // the band of offsets[0]
    std::vector<int> offsets;                // per band: where its members start; one more at the end
    std::vector<const SetupTriangle*> members;

    int BandCount() const { return static_cast<int>(offsets.size()) - 1; }
    // Finds the rows covered and lists the triangles by band (`alone`: the draw's only chunk).
    void Finish(const Clip& clip, bool alone);
};

void SetupChunk::Finish(const Clip& clip, bool alone) {
    minY = clip.y1;
    maxY = clip.y0 - 1;
    for (const SetupTriangle& t : triangles) {
        minY = std::min(minY, t.minY);
        maxY = std::max(maxY, t.maxY);
    }
    offsets.clear();
    members.clear();
    origin = clip.y0;
    bandRows = kBandRows;
    if (triangles.empty()) return;
    if (alone) {
        const int threads = Graphics::ThreadCount(), rows = maxY - minY + 1;
        origin = minY;
        while (bandRows > kMinBandRows && threads > 1 && rows < bandRows * kBandsPerThread * threads) bandRows /= 2;
    }
    // A counting sort, so a band of many small primitives does not walk the whole list.
    firstBand = (minY - origin) / bandRows;
    const int bands = (maxY - origin) / bandRows - firstBand + 1;
    offsets.assign(static_cast<std::size_t>(bands) + 1, 0);
    for (const SetupTriangle& t : triangles)
        for (int b = (t.minY - origin) / bandRows, last = (t.maxY - origin) / bandRows; b <= last; ++b)
            ++offsets[static_cast<std::size_t>(b - firstBand) + 1];
    for (int b = 0; b < bands; ++b) offsets[static_cast<std::size_t>(b) + 1] += offsets[static_cast<std::size_t>(b)];
    members.resize(static_cast<std::size_t>(offsets[static_cast<std::size_t>(bands)]));
    static thread_local std::vector<int> cursor;
    cursor.assign(offsets.begin(), offsets.end() - 1);
    for (const SetupTriangle& t : triangles)
        for (int b = (t.minY - origin) / bandRows, last = (t.maxY - origin) / bandRows; b <= last; ++b)
            members[static_cast<std::size_t>(cursor[static_cast<std::size_t>(b - firstBand)]++)] = &t;
}

// Keeps a set-up triangle when any of it lies inside the clip box.
void Keep(SetupTriangle& t, const Clip& clip, const FastFill& fill, std::vector<SetupTriangle>& out) {
    t.minX = std::max(t.minX, clip.x0);
    t.maxX = std::min(t.maxX, clip.x1 - 1);
    t.minY = std::max(t.minY, clip.y0);
    t.maxY = std::min(t.maxY, clip.y1 - 1);
    if (t.minX > t.maxX || t.minY > t.maxY) return;
    PrepareFast(fill, t);
    out.push_back(t);
}

// Clips, sets up and keeps one triangle.
void AddTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, const Viewport& viewport,
                 const ShaderPass& pass, const Clip& clip, const FastFill& fill, std::vector<SetupTriangle>& out) {
    if (InsideAll(a) && InsideAll(b) && InsideAll(c)) {
        SetupTriangle t;
        if (Setup(a, b, c, viewport, pass.cull, t)) Keep(t, clip, fill, out);
        return;
    }
    ClipVertex polygon[kMaxClipVertices] = {a, b, c};
    const int count = ClipPolygon(polygon, 3);
    for (int k = 1; k + 1 < count; ++k) {
        SetupTriangle t;
        if (Setup(polygon[0], polygon[k], polygon[k + 1], viewport, pass.cull, t)) Keep(t, clip, fill, out);
    }
}

// A quad (corners 0..3 around it) that projects to an axis-aligned rectangle at one depth with
// one colour, set up as a rectangle whose box is exactly the pixels its two triangles
// (0, 1, 2) and (0, 2, 3) would cover. False when the quad is not such a rectangle.
bool SetupRect(const ClipVertex* q, const Viewport& viewport, SetupTriangle& t) {
    const Vector4 &p0 = q[0].position, &p1 = q[1].position, &p2 = q[2].position, &p3 = q[3].position;
    if (p0.w != p1.w || p0.w != p2.w || p0.w != p3.w || p0.z != p1.z || p0.z != p2.z || p0.z != p3.z) return false;
    const bool sidesX = p0.x == p1.x && p2.x == p3.x && p0.y == p3.y && p1.y == p2.y;
    const bool sidesY = p0.y == p1.y && p2.y == p3.y && p0.x == p3.x && p1.x == p2.x;
    if (!sidesX && !sidesY) return false;
    if (!(q[0].color == q[1].color && q[0].color == q[2].color && q[0].color == q[3].color)) return false;
    for (int k = 0; k < 4; ++k)
        if (!InsideAll(q[k])) return false;
    // The planes of the triangle (0, 1, 2) as the triangle set-up fits them (its vertex order
    // included, so the samples are the same); coverage is then the box's pixel centres with the
    // top-left rule: left and top edges in, right and bottom out.
    const float invW = 1.0f / p0.w;
    ScreenVertex s[3];
    std::int64_t fx[4], fy[4];
    for (int k = 0; k < 4; ++k) {
        const Vector4& p = q[k].position;
        const float x = static_cast<float>(viewport.x) + (p.x * invW * 0.5f + 0.5f) * static_cast<float>(viewport.width);
        const float y = static_cast<float>(viewport.y) + (p.y * invW * 0.5f + 0.5f) * static_cast<float>(viewport.height);
        fx[k] = RoundToInt64(x * kSubpixel);
        fy[k] = RoundToInt64(y * kSubpixel);
        if (k < 3) s[k] = ScreenVertex{x, y, p.z * invW * 0.5f + 0.5f, invW, q[k].u, q[k].v, q[k].color};
    }
    const std::int64_t area = (fx[1] - fx[0]) * (fy[2] - fy[0]) - (fy[1] - fy[0]) * (fx[2] - fx[0]);
    if (area == 0) return false;
    if (area < 0) std::swap(s[1], s[2]);
    const float det = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
    if (det == 0.0f) return false;
    const float inverseDet = 1.0f / det;
    t.affine = true;
    t.flatColor = true;
    t.flat = s[0].color;
    t.depth = FitPlane(s, s[0].depth, s[1].depth, s[2].depth, inverseDet);
    t.invW = FitPlane(s, s[0].invW, s[1].invW, s[2].invW, inverseDet);
    t.uOverW = FitPlane(s, s[0].u, s[1].u, s[2].u, inverseDet);
    t.vOverW = FitPlane(s, s[0].v, s[1].v, s[2].v, inverseDet);
    const std::int64_t x0 = std::min({fx[0], fx[1], fx[2], fx[3]}), x1 = std::max({fx[0], fx[1], fx[2], fx[3]});
    const std::int64_t y0 = std::min({fy[0], fy[1], fy[2], fy[3]}), y1 = std::max({fy[0], fy[1], fy[2], fy[3]});
    const std::int64_t half = kSubpixel / 2;
    t.minX = static_cast<int>(std::max<std::int64_t>(viewport.x, CeilDiv(x0 - half, kSubpixel)));
    t.maxX = static_cast<int>(std::min<std::int64_t>(viewport.x + viewport.width - 1, CeilDiv(x1 - half, kSubpixel) - 1));
    t.minY = static_cast<int>(std::max<std::int64_t>(viewport.y, FloorDiv(y0 - half, kSubpixel) + 1));
    t.maxY = static_cast<int>(std::min<std::int64_t>(viewport.y + viewport.height - 1, FloorDiv(y1 - half, kSubpixel)));
    t.rect = true;
    return true;
}

// Fills bands of rows of the kept triangles in parallel: the lists of `chunks`, one after the
// other, are the draw's triangles in submission order, each listed by band already
// (SetupChunk::Finish).
void Fill(RenderTexture& target, const Viewport& viewport, const ShaderPass& pass, const KernelContext& context,
          const FastFill& fill, const SetupChunk* chunks, int chunkCount, const Clip& clip) {
    int minY = clip.y1, maxY = clip.y0 - 1;
    std::size_t total = 0;
    for (int c = 0; c < chunkCount; ++c) {
        if (chunks[c].triangles.empty()) continue;
        minY = std::min(minY, chunks[c].minY);
        maxY = std::max(maxY, chunks[c].maxY);
        total += chunks[c].triangles.size();
    }
    if (total == 0) return;
    Color32* colour = target.DataForDrawing();  // detached here, before the bands write it
    // Deferred depth clears are done only in the rows a depth-using pass covers. A pass that
    // only tests against rows still waiting for a far clear passes everywhere (its depths
    // are kept in 0..1 anyway): it draws without the buffer and leaves the clear waiting.
    const bool usesDepth = pass.depthWrite || (pass.depthTest && !target.DepthRowsAwaitFarClear(minY, maxY + 1));
    float* depth = usesDepth ? target.DepthRows(minY, maxY + 1) : nullptr;
    const DrawJob job{&target, colour, depth, &pass, &context, &fill, viewport, drawSerial.fetch_add(1) + 1};
    // One more index than bands: the box of every pixel each triangle may write goes into the
    // target's damage meanwhile. It is the last index, which a worker takes first (the caller
    // starts from the first band), and only it touches the damage until the batch is over.
    auto addDamage = [&] {
        for (int c = 0; c < chunkCount; ++c)
            for (const SetupTriangle& t : chunks[c].triangles) target.AddDamage(t.minX, t.minY, t.maxX + 1, t.maxY + 1);
    };
    // Every chunk's members of a band, chunk by chunk.
    const int origin = chunks[0].origin, bandRows = chunks[0].bandRows;
    const int firstBand = (minY - origin) / bandRows, bands = (maxY - origin) / bandRows - firstBand + 1;
    Graphics::Workers().Run(bands + 1, [&](int index) {
        if (index == bands) return addDamage();
        const int band = firstBand + index;
        const int from = std::max(minY, origin + band * bandRows);
        const int to = std::min(maxY + 1, origin + (band + 1) * bandRows);
        for (int c = 0; c < chunkCount; ++c) {
            const SetupChunk& chunk = chunks[c];
            const int at = band - chunk.firstBand;
            if (chunk.triangles.empty() || at < 0 || at >= chunk.BandCount()) continue;
            const int begin = chunk.offsets[static_cast<std::size_t>(at)], end = chunk.offsets[static_cast<std::size_t>(at) + 1];
            FillBand(job, from, to, chunk.members.data() + begin, end - begin);
        }
    });
}

// Primitives per set-up chunk: large draws (thousands of particle quads) are set up in chunks
// over the worker pool; a draw smaller than a chunk is set up on the calling thread. Chunks of
// a few tens of microseconds keep the threads' last chunks from ending far apart.
constexpr int kSetupChunk = 128;

// One kept-triangle list per chunk of `primitiveCount` primitives, filled by setUp(chunk, first,
// end, out) over the worker pool and finished there (SetupChunk::Finish); the lists in chunk
// order are the draw in submission order.
template <typename SetUpChunkFn>
SetupChunk* SetUpInChunks(int primitiveCount, const Clip& clip, int& chunkCount, const SetUpChunkFn& setUp) {
    static thread_local std::vector<SetupChunk> chunks;
    chunkCount = std::max(1, (primitiveCount + kSetupChunk - 1) / kSetupChunk);
    if (chunks.size() < static_cast<std::size_t>(chunkCount)) chunks.resize(static_cast<std::size_t>(chunkCount));
    // The workers fill this thread's lists (a lambda naming a thread_local would see its own).
    SetupChunk* lists = chunks.data();
    const bool alone = chunkCount == 1;
    Graphics::Workers().Run(chunkCount, [&](int chunk) {
        SetupChunk& out = lists[chunk];
        out.triangles.clear();
        const int first = chunk * kSetupChunk;
        setUp(first, std::min(primitiveCount, first + kSetupChunk), out.triangles);
        out.Finish(clip, alone);
    });
    return lists;
}

// Sets up quads first .. end - 1 of `quads` (four vertices each, quads[0] the first's):
// screen-aligned quads become rectangles, any other quad is its two triangles.
void SetUpQuads(const ClipVertex* quads, int count, const Viewport& viewport, const ShaderPass& pass, const Clip& clip,
                const FastFill& fill, std::vector<SetupTriangle>& out) {
    for (int q = 0; q < count; ++q) {
        const ClipVertex* quad = quads + static_cast<std::size_t>(q) * 4;
        SetupTriangle t;
        if (pass.cull == CullMode::Off && SetupRect(quad, viewport, t)) {
            Keep(t, clip, fill, out);
            continue;
        }
        AddTriangle(quad[0], quad[1], quad[2], viewport, pass, clip, fill, out);
        AddTriangle(quad[0], quad[2], quad[3], viewport, pass, clip, fill, out);
    }
}

// Draws primitiveCount primitives (triangles or quads) whose chunks setUp(first, end, clip,
// fill, out) sets up.
template <typename SetUpChunk>
void DrawChunks(RenderTexture& target, const Viewport& viewport, const ShaderPass& pass, const KernelContext& context,
                int primitiveCount, const SetUpChunk& setUp) {
    if (pass.kernel == nullptr) return;
    target.EnsureCreated();
    const Clip clip = ClipOf(target, viewport);
    if (clip.IsEmpty()) return;
    const FastFill fill = ChooseFill(pass, context);
    int chunkCount = 0;
    const SetupChunk* chunks =
        SetUpInChunks(std::max(0, primitiveCount), clip, chunkCount,
                      [&](int first, int end, std::vector<SetupTriangle>& out) { setUp(first, end, clip, fill, out); });
    Fill(target, viewport, pass, context, fill, chunks, chunkCount, clip);
}

}  // namespace

// Sets the triangles up (in chunks over the pool when there are many), then fills bands in
// parallel.
void Rasterizer::DrawTriangles(RenderTexture& target, const Viewport& viewport, const ShaderPass& pass,
                               const KernelContext& context, const ClipVertex* vertices, int vertexCount,
                               const int* indices, int indexCount) {
    if (vertices == nullptr || indices == nullptr) return;
    DrawChunks(target, viewport, pass, context, indexCount / 3,
               [&](int first, int end, const Clip& clip, const FastFill& fill, std::vector<SetupTriangle>& out) {
                   for (int k = first; k < end; ++k) {
                       const int ia = indices[k * 3], ib = indices[k * 3 + 1], ic = indices[k * 3 + 2];
                       if (ia < 0 || ib < 0 || ic < 0 || ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) continue;
                       AddTriangle(vertices[ia], vertices[ib], vertices[ic], viewport, pass, clip, fill, out);
                   }
               });
}

// Screen-aligned quads become rectangles; any other quad is its two triangles.
void Rasterizer::DrawQuads(RenderTexture& target, const Viewport& viewport, const ShaderPass& pass,
                           const KernelContext& context, const ClipVertex* vertices, int quadCount) {
    if (vertices == nullptr) return;
    DrawChunks(target, viewport, pass, context, quadCount,
                   [&](int first, int end, const Clip& clip, const FastFill& fill, std::vector<SetupTriangle>& out) {
                       SetUpQuads(vertices + static_cast<std::size_t>(first) * 4, end - first, viewport, pass, clip, fill, out);
                   });
}

// Each chunk's quads built into the setting-up thread's own scratch, then set up from there.
void Rasterizer::DrawQuads(RenderTexture& target, const Viewport& viewport, const ShaderPass& pass,
                           const KernelContext& context, int quadCount, const QuadBuilder& build) {
    if (!build) return;
    DrawChunks(target, viewport, pass, context, quadCount,
                   [&](int first, int end, const Clip& clip, const FastFill& fill, std::vector<SetupTriangle>& out) {
                       static thread_local std::vector<ClipVertex> quads;
                       quads.resize(static_cast<std::size_t>(kSetupChunk) * 4);
                       build(first, end, quads.data());
                       SetUpQuads(quads.data(), end - first, viewport, pass, clip, fill, out);
                   });
}

}  // namespace engine
