// engine/ui/UiRenderer.cpp - row loops of the UI compositor
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/WorkerPool.h"
#include "engine/ui/ImageCache.h"

namespace engine {

namespace {

// A float channel 0..1 as a multiplier 0..256.
uint32_t ToFactor(float value) {
    const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return static_cast<uint32_t>(clamped * 256.0f + 0.5f);
}

// A float channel 0..1 as a byte.
uint32_t ToByte(float value) {
    const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return static_cast<uint32_t>(clamped * 255.0f + 0.5f);
}

// Texel index along one axis for a wrap mode.
int WrapIndex(int index, int size, bool clamp) {
    if (clamp) return index < 0 ? 0 : (index >= size ? size - 1 : index);
    index %= size;
    return index < 0 ? index + size : index;
}

// Exact x / 255 for 0 <= x <= 65534.
inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

#if defined(__SSE2__)
// A texel as four 16-bit channels in the low half of a register.
inline __m128i Widen(Color32 texel) {
    int32_t bits;
    std::memcpy(&bits, &texel, 4);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(bits), _mm_setzero_si128());
}

// Four 16-bit channels (0..255) back to a texel.
inline Color32 Narrow(__m128i channels) {
    const int32_t bits = _mm_cvtsi128_si32(_mm_packus_epi16(channels, channels));
    uint8_t bytes[4];
    std::memcpy(bytes, &bits, 4);
    return Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// Exact x / 255 per 16-bit lane, 0 <= x <= 65534.
inline __m128i Div255(__m128i x) {
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8));
    return _mm_srli_epi16(sum, 8);
}

// Two pixels' "over" in 16-bit lanes: src * a + dst * (255 - a), rounded / 255, with the
// source alpha lane taken as 255 so alpha accumulates a + dstA * (1 - a). Exact for every a
// (0 keeps dst, 255 takes src), so it needs no branches.
inline __m128i BlendPair(__m128i src, __m128i dst) {
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF);
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    const __m128i opaque = _mm_or_si128(src, _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255));
    const __m128i mixed = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(opaque, alpha), _mm_mullo_epi16(dst, keep)),
                                        _mm_set1_epi16(127));
    return Div255(mixed);
}

// Four straight-alpha source pixels (packed bytes) over four destination pixels.
inline void Blend4(Color32* dst, __m128i src) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128i low = BlendPair(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(old, zero));
    const __m128i high = BlendPair(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(old, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(low, high));
}

// One straight-alpha source pixel (16-bit lanes in the low half) over dst.
inline void Blend1(Color32& dst, __m128i src) {
    dst = Narrow(BlendPair(src, Widen(dst)));
}
#endif

// Bilinear sample of texture at 16.16 fixed-point texel positions (texel centres at .5
// already subtracted), channels 0..255: vertical then horizontal lerp with 8-bit weights.
struct BilinearRow {
    const Color32* row0;   // the texel row below the sample
    const Color32* row1;   // the one above
    uint32_t ty;           // weight of row1, 0..255 (of 256)
};

// The texel column pair for a 16.16 position and its weight.
inline void Columns(int64_t fx, int width, bool clamp, int& xa, int& xb, uint32_t& tx) {
    xa = static_cast<int>(fx >> 16);
    tx = static_cast<uint32_t>(fx >> 8) & 0xFF;
    xb = xa + 1;
    if (static_cast<unsigned>(xa) >= static_cast<unsigned>(width - 1)) {
        xb = WrapIndex(xb, width, clamp);
        xa = WrapIndex(xa, width, clamp);
    }
}

#if defined(__SSE2__)
// One bilinear sample as four 16-bit channels.
inline __m128i SampleBilinear(const BilinearRow& row, int xa, int xb, uint32_t tx) {
    const __m128i zero = _mm_setzero_si128();
    auto pair = [zero](const Color32* texels, int a, int b) {
        int32_t bitsA, bitsB;
        std::memcpy(&bitsA, texels + a, 4);
        std::memcpy(&bitsB, texels + b, 4);
        return _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(bitsA), _mm_cvtsi32_si128(bitsB)), zero);
    };
    const __m128i low = pair(row.row0, xa, xb), high = pair(row.row1, xa, xb);
    const __m128i wy1 = _mm_set1_epi16(static_cast<int16_t>(row.ty));
    const __m128i wy0 = _mm_set1_epi16(static_cast<int16_t>(256 - row.ty));
    // Vertical: (low * (256 - ty) + high * ty) / 256 for both columns (fits 16 bits unsigned).
    const __m128i column = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(low, wy0), _mm_mullo_epi16(high, wy1)), _mm_set1_epi16(128)), 8);
    // Horizontal: column a * (256 - tx) + column b * tx, rounded.
    const __m128i wx = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<int16_t>(256 - tx)),
                                          _mm_set1_epi16(static_cast<int16_t>(tx)));
    const __m128i weighted = _mm_mullo_epi16(column, wx);
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(weighted, _mm_srli_si128(weighted, 8)), _mm_set1_epi16(128));
    return _mm_srli_epi16(sum, 8);
}
#else
// One bilinear sample, channels 0..255.
inline Color32 SampleBilinear(const BilinearRow& row, int xa, int xb, uint32_t tx) {
    const Color32 a = row.row0[xa], b = row.row0[xb], c = row.row1[xa], d = row.row1[xb];
    auto lerp = [&](uint32_t p, uint32_t q, uint32_t r, uint32_t s) {
        const uint32_t left = (p * (256 - row.ty) + r * row.ty + 128) >> 8;
        const uint32_t right = (q * (256 - row.ty) + s * row.ty + 128) >> 8;
        return static_cast<uint8_t>((left * (256 - tx) + right * tx + 128) >> 8);
    };
    return Color32(lerp(a.r, b.r, c.r, d.r), lerp(a.g, b.g, c.g, d.g), lerp(a.b, b.b, c.b, d.b),
                   lerp(a.a, b.a, c.a, d.a));
}
#endif

// Whether count texels are all the first one.
inline bool OneColour(const Color32* texels, int count) {
    for (int i = 1; i < count; ++i)
        if (texels[i] != texels[0]) return false;
    return true;
}

// Tells the target's texture that a draw may write the pixels of box (main thread only).
inline void ReportDrawn(const PixelTarget& target, const PixelBox& box) {
    if (target.damaged != nullptr && !box.IsEmpty()) target.damaged->AddDamage(box.x0, box.y0, box.x1, box.y1);
}

// Per-thread scratch: a sampled row shared by rows that read the same texels, and those texels.
std::vector<Color32>& SampledRow() {
    static thread_local std::vector<Color32> row;
    return row;
}
std::vector<Color32>& SampledSource() {
    static thread_local std::vector<Color32> texels;
    return texels;
}

// Where a bilinear draw of uv over rect reads along the rows of box: 16.16 texel positions
// (centres at .5 subtracted) of the box's first column and per column, and v per target row.
struct Stepping {
    int64_t start = 0, step = 0;
    double dv = 0.0;
};
Stepping BilinearStepping(const Texture& texture, const Rect& rect, const Rect& uv, const PixelBox& box) {
    const int tw = texture.Width();
    const double du = static_cast<double>(uv.width) / rect.width;
    const double u0 = uv.x + (box.x0 + 0.5 - rect.x) * du;
    Stepping stepping;
    stepping.dv = static_cast<double>(uv.height) / rect.height;
    stepping.step = static_cast<int64_t>(std::llround(du * tw * 65536.0));
    stepping.start = static_cast<int64_t>(std::llround((u0 * tw - 0.5) * 65536.0));
    return stepping;
}

// The two texel rows and the weight a bilinear draw reads for target row y.
BilinearRow RowsFor(const Color32* pixels, int tw, int th, bool clamp, const Rect& rect, const Rect& uv, double dv, int y) {
    const double fy = (uv.y + (y + 0.5 - rect.y) * dv) * th - 0.5;
    const double floorY = std::floor(fy);
    const int ya = static_cast<int>(floorY);
    BilinearRow rows;
    rows.row0 = pixels + static_cast<ptrdiff_t>(WrapIndex(ya, th, clamp)) * tw;
    rows.row1 = pixels + static_cast<ptrdiff_t>(WrapIndex(ya + 1, th, clamp)) * tw;
    rows.ty = std::min<uint32_t>(255, static_cast<uint32_t>((fy - floorY) * 256.0));
    return rows;
}

}  // namespace

// ---- Target and clipping ---------------------------------------------------------------------

// A renderer drawing into target.
UiRenderer::UiRenderer(PixelTarget target) { SetTarget(target); }

// Replaces the target; the clip becomes the whole target.
void UiRenderer::SetTarget(PixelTarget value) {
    target = value.IsValid() ? value : PixelTarget{};
    ResetClip();
}

// Limits drawing to the pixels of rect.
void UiRenderer::SetClip(const Rect& rect) {
    ResetClip();
    clip = Cover(rect);
}

// Draws on the whole target again.
void UiRenderer::ResetClip() { clip = {0, 0, target.width, target.height}; }

// Pixels whose centres lie in rect, inside the clip.
PixelBox UiRenderer::Cover(const Rect& rect) const { return CoverIn(rect, clip); }

// Pixels whose centres lie in rect, inside `within`.
PixelBox UiRenderer::CoverIn(const Rect& rect, const PixelBox& within) {
    const PixelBox& clip = within;
    PixelBox box;
    box.x0 = static_cast<int>(std::ceil(rect.XMin() - 0.5f));
    box.x1 = static_cast<int>(std::ceil(rect.XMax() - 0.5f));
    box.y0 = static_cast<int>(std::ceil(rect.YMin() - 0.5f));
    box.y1 = static_cast<int>(std::ceil(rect.YMax() - 0.5f));
    box.x0 = std::max(box.x0, clip.x0);
    box.y0 = std::max(box.y0, clip.y0);
    box.x1 = std::min(box.x1, clip.x1);
    box.y1 = std::min(box.y1, clip.y1);
    return box;
}

// Pixels a glyph mask of that size with its top-left pixel at (left, top) covers, inside `within`.
PixelBox UiRenderer::CoverageBox(int left, int top, int maskWidth, int maskHeight, const PixelBox& within) {
    return {std::max(left, within.x0), std::max(top - maskHeight + 1, within.y0), std::min(left + maskWidth, within.x1),
            std::min(top + 1, within.y1)};
}

// Pixels a kept draw may touch, inside its own clip.
PixelBox UiRenderer::DrawnBox(const Command& command) {
    if (command.kind == CommandKind::Coverage)
        return CoverageBox(command.left, command.top, command.maskWidth, command.maskHeight, command.clip);
    return CoverIn(command.rect, command.clip);
}

// ---- Drawing ---------------------------------------------------------------------------------

// Straight-alpha "over" of one pixel.
inline void UiRenderer::Blend(Color32& dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 0) return;
    if (a >= 255) {
        dst = Color32(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255);
        return;
    }
    const uint32_t keep = 255 - a;
#if defined(__SSE2__)
    // The alpha lane blends a source of 255: a * 255 / 255 + dstA * keep / 255, as below.
    const __m128i source = _mm_setr_epi16(static_cast<int16_t>(r), static_cast<int16_t>(g),
                                          static_cast<int16_t>(b), 255, 0, 0, 0, 0);
    const __m128i mixed = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(source, _mm_set1_epi16(static_cast<int16_t>(a))),
                                                      _mm_mullo_epi16(Widen(dst), _mm_set1_epi16(static_cast<int16_t>(keep)))),
                                        _mm_set1_epi16(127));
    dst = Narrow(Div255(mixed));
#else
    dst.r = static_cast<uint8_t>(Div255(r * a + dst.r * keep + 127));
    dst.g = static_cast<uint8_t>(Div255(g * a + dst.g * keep + 127));
    dst.b = static_cast<uint8_t>(Div255(b * a + dst.b * keep + 127));
    dst.a = static_cast<uint8_t>(a + Div255(dst.a * keep + 127));
#endif
}

// Flat colour over a rectangle.
void UiRenderer::FillRect(const Rect& rect, Color color) {
    if (recording) {
        Command command;
        command.kind = CommandKind::Fill;
        command.clip = clip;
        command.rect = rect;
        command.color = color;
        if (ToByte(color.a) == 255) command.opaqueBox = Cover(rect);
        commands.push_back(command);
        return;
    }
    const PixelBox box = Cover(rect);
    if (box.IsEmpty() || target.pixels == nullptr) return;
    ReportDrawn(target, box);
    FillBox(box, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
}

// One straight-alpha colour (bytes) over every pixel of box.
void UiRenderer::FillBox(const PixelBox& box, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 0) return;
    if (a == 255) {        // Opaque: the colour replaces what is there (what blending would give), row by row.
        const Color32 solid(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255);
        for (int y = box.y0; y < box.y1; ++y)
            std::fill_n(target.pixels + static_cast<ptrdiff_t>(y) * target.stride + box.x0, box.x1 - box.x0, solid);
        return;
    }
#if defined(__SSE2__)
    // BlendPair with the source's half of the sum made once: (src * a + 127) + dst * (255 - a),
    // rounded / 255 the same way, so the pixels are the ones Blend4 gives.
    const __m128i source = _mm_set1_epi32(static_cast<int>(r | (g << 8) | (b << 16) | (a << 24)));
    const __m128i zero = _mm_setzero_si128();
    const __m128i lanes = _mm_or_si128(_mm_unpacklo_epi8(source, zero), _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255));
    const __m128i sourceTerm =
        _mm_add_epi16(_mm_mullo_epi16(lanes, _mm_set1_epi16(static_cast<int16_t>(a))), _mm_set1_epi16(127));
    const __m128i keep = _mm_set1_epi16(static_cast<int16_t>(255 - a));
    for (int y = box.y0; y < box.y1; ++y) {
        Color32* row = target.pixels + static_cast<ptrdiff_t>(y) * target.stride;
        int x = box.x0;
        for (; x + 4 <= box.x1; x += 4) {
            const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            const __m128i low = Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(old, zero), keep), sourceTerm));
            const __m128i high = Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(old, zero), keep), sourceTerm));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(low, high));
        }
        for (; x < box.x1; ++x) Blend1(row[x], _mm_unpacklo_epi8(source, zero));
    }
#else
    for (int y = box.y0; y < box.y1; ++y) {
        Color32* row = target.pixels + static_cast<ptrdiff_t>(y) * target.stride;
        for (int x = box.x0; x < box.x1; ++x) Blend(row[x], r, g, b, a);
    }
#endif
}

// Up to four boxes around the hole: below, above, and left and right of it.
void UiRenderer::FillBoxAround(const PixelBox& box, const PixelBox& hole, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    const PixelBox inside{std::max(box.x0, hole.x0), std::max(box.y0, hole.y0), std::min(box.x1, hole.x1),
                          std::min(box.y1, hole.y1)};
    if (inside.IsEmpty()) {
        FillBox(box, r, g, b, a);
        return;
    }
    const PixelBox parts[4] = {{box.x0, box.y0, box.x1, inside.y0},
                               {box.x0, inside.y1, box.x1, box.y1},
                               {box.x0, inside.y0, inside.x0, inside.y1},
                               {inside.x1, inside.y0, box.x1, inside.y1}};
    for (const PixelBox& part : parts)
        if (!part.IsEmpty()) FillBox(part, r, g, b, a);
}

// Texture region stretched over a rectangle.
void UiRenderer::DrawTexture(const Rect& rect, const Texture& texture, const Rect& uv, Color tint) {
    if (recording) {
        if (!texture.HasPixels()) return;
        texture.Data();   // settled here: the bands only read it
        Command command;
        command.kind = CommandKind::Texture;
        command.clip = clip;
        command.rect = rect;
        command.texture = &texture;
        command.uv = uv;
        command.color = tint;
        // A region of one colour is a fill (opaque ones hide what lies under them); a still
        // image is sampled once into the cache and the bands blend its rows.
        if (texture.GetFilterMode() == FilterMode::Bilinear && rect.width != 0.0f && rect.height != 0.0f) {
            const PixelBox box = Cover(rect);
            Color32 uniform;
            if (!box.IsEmpty()) {
                const Stepping stepping = BilinearStepping(texture, rect, uv, box);
                if (UniformRegion(texture, texture.Data(), stepping.start, stepping.step, box, rect, uv, stepping.dv, uniform)) {
                    if (((uniform.a * ToFactor(tint.a)) >> 8) == 255) command.opaqueBox = box;
                } else if (images != nullptr) {
                    const ImageLookup lookup = images->Find(texture, rect, uv, box);
                    command.image = lookup.image;
                    command.fillImage = lookup.fill;
                    command.imageBox = box;
                }
            }
        }
        commands.push_back(command);
        return;
    }
    const PixelBox box = Cover(rect);
    if (box.IsEmpty() || target.pixels == nullptr || !texture.HasPixels()) return;
    if (rect.width == 0.0f || rect.height == 0.0f) return;
    ReportDrawn(target, box);
    const int tw = texture.Width(), th = texture.Height();
    const bool clamp = texture.WrapMode() == TextureWrapMode::Clamp;
    const uint32_t tr = ToFactor(tint.r), tg = ToFactor(tint.g), tb = ToFactor(tint.b), ta = ToFactor(tint.a);
    if (ta == 0) return;
    // Texture coordinate of a pixel centre: uv.x + (px + 0.5 - rect.x) / rect.width * uv.width.
    const double du = static_cast<double>(uv.width) / rect.width;
    const double dv = static_cast<double>(uv.height) / rect.height;
    const double u0 = uv.x + (box.x0 + 0.5 - rect.x) * du;
    if (texture.GetFilterMode() == FilterMode::Point) {
        // Fixed point 32.32 texel positions along the row.
        const int64_t step = static_cast<int64_t>(du * tw * 4294967296.0);
        const int64_t start = static_cast<int64_t>(std::floor(u0 * tw * 4294967296.0));
        for (int y = box.y0; y < box.y1; ++y) {
            const double v = uv.y + (y + 0.5 - rect.y) * dv;
            const int ty = WrapIndex(static_cast<int>(std::floor(v * th)), th, clamp);
            const Color32* src = texture.Row(ty);
            Color32* row = target.pixels + static_cast<ptrdiff_t>(y) * target.stride;
            int64_t t = start;
            for (int x = box.x0; x < box.x1; ++x, t += step) {
                const Color32 c = src[WrapIndex(static_cast<int>(t >> 32), tw, clamp)];
                Blend(row[x], (c.r * tr) >> 8, (c.g * tg) >> 8, (c.b * tb) >> 8, (c.a * ta) >> 8);
            }
        }
        return;
    }
    // Integer bilinear: 16.16 texel positions (centres at .5) along the row, 8-bit weights.
    const Color32* pixels = texture.Data();
    const Stepping stepping = BilinearStepping(texture, rect, uv, box);
    const int64_t step = stepping.step, start = stepping.start;
    const uint32_t factors[4] = {tr, tg, tb, ta};
    // A stretched region of one colour (a 9-slice's middle and edges) samples that colour
    // everywhere: it is drawn as a fill.
    Color32 uniform;
    if (UniformRegion(texture, pixels, start, step, box, rect, uv, dv, uniform)) {
        FillBox(box, (uniform.r * tr) >> 8, (uniform.g * tg) >> 8, (uniform.b * tb) >> 8, (uniform.a * ta) >> 8);
        return;
    }
    if (images != nullptr) {
        const ImageLookup lookup = images->Find(texture, rect, uv, box);
        if (lookup.image != nullptr) {
            if (lookup.fill) ImageCache::Fill(*lookup.image, texture, rect, uv, box, box.y0, box.y1);
            BlendCached(*lookup.image, box, tint);
            return;
        }
    }
    const bool tinted = tr != 256 || tg != 256 || tb != 256 || ta != 256;
#if defined(__SSE2__)
    // The texel columns every row reads; when they are few against the row's pixels and need no
    // wrapping, rows of stretched slices take the shortcuts below.
    const int64_t lastX = start + step * (box.x1 - box.x0 - 1);
    const int columnLo = static_cast<int>(std::min(start, lastX) >> 16);
    const int columnHi = static_cast<int>(std::max(start, lastX) >> 16) + 1;
    const int columns = columnHi - columnLo + 1;
    const bool stretched = columnLo >= 0 && columnHi < tw && columns * 2 <= box.x1 - box.x0;
    bool cacheValid = false;
#endif
    for (int y = box.y0; y < box.y1; ++y) {
        const BilinearRow rows = RowsFor(pixels, tw, th, clamp, rect, uv, dv, y);
        Color32* row = target.pixels + static_cast<ptrdiff_t>(y) * target.stride;
        int64_t fx = start;
        int x = box.x0;
#if defined(__SSE2__)
        const __m128i tintLanes = _mm_setr_epi16(static_cast<int16_t>(factors[0]), static_cast<int16_t>(factors[1]),
                                                 static_cast<int16_t>(factors[2]), static_cast<int16_t>(factors[3]),
                                                 static_cast<int16_t>(factors[0]), static_cast<int16_t>(factors[1]),
                                                 static_cast<int16_t>(factors[2]), static_cast<int16_t>(factors[3]));
        // Tinted channels: c * factor / 256 (factor 256 keeps c).
        auto tint = [&](__m128i c) { return tinted ? _mm_srli_epi16(_mm_mullo_epi16(c, tintLanes), 8) : c; };
        auto sample = [&](int64_t at) {
            int xa, xb;
            uint32_t tx;
            Columns(at, tw, clamp, xa, xb, tx);
            return SampleBilinear(rows, xa, xb, tx);
        };
        if (stretched) {
            const Color32* low = rows.row0 + columnLo;
            const Color32* high = rows.row1 + columnLo;
            if (OneColour(low, columns) && OneColour(high, columns)) {
                // A slice's edge stretched along the row: one colour per row, drawn as a fill.
                const Color32 colour = Narrow(tint(SampleBilinear(rows, columnLo, columnLo, 0)));
                FillBox(PixelBox{box.x0, y, box.x1, y + 1}, colour.r, colour.g, colour.b, colour.a);
                continue;
            }
            if (std::equal(low, low + columns, high)) {
                // Both texel rows alike: the samples depend on x alone, so rows reading the same
                // texels share one sampled row (a slice's edge stretched across the rows).
                std::vector<Color32>& sampled = SampledRow();
                std::vector<Color32>& source = SampledSource();
                if (!cacheValid || !std::equal(low, low + columns, source.begin())) {
                    source.assign(low, low + columns);
                    sampled.resize(static_cast<size_t>(box.x1 - box.x0));
                    int64_t at = start;
                    for (int i = 0; i < box.x1 - box.x0; ++i, at += step) sampled[static_cast<size_t>(i)] = Narrow(tint(sample(at)));
                    cacheValid = true;
                }
                const Color32* cached = sampled.data();
                for (; x + 4 <= box.x1; x += 4)
                    Blend4(row + x, _mm_loadu_si128(reinterpret_cast<const __m128i*>(cached + (x - box.x0))));
                for (; x < box.x1; ++x) Blend1(row[x], Widen(cached[x - box.x0]));
                continue;
            }
        }
        for (; x + 4 <= box.x1; x += 4, fx += 4 * step) {
            const __m128i first = tint(_mm_unpacklo_epi64(sample(fx), sample(fx + step)));
            const __m128i second = tint(_mm_unpacklo_epi64(sample(fx + 2 * step), sample(fx + 3 * step)));
            Blend4(row + x, _mm_packus_epi16(first, second));
        }
        for (; x < box.x1; ++x, fx += step) Blend1(row[x], tint(sample(fx)));
#else
        for (; x < box.x1; ++x, fx += step) {
            int xa, xb;
            uint32_t tx;
            Columns(fx, tw, clamp, xa, xb, tx);
            const Color32 texel = SampleBilinear(rows, xa, xb, tx);
            Blend(row[x], (texel.r * factors[0]) >> 8, (texel.g * factors[1]) >> 8, (texel.b * factors[2]) >> 8,
                  (texel.a * factors[3]) >> 8);
        }
#endif
    }
}

// The samples DrawTexture's bilinear path takes, before the tint.
void UiRenderer::SampleImage(const Texture& texture, const Rect& rect, const Rect& uv, const PixelBox& box,
                             Color32* out) {
    const Color32* pixels = texture.Data();
    if (pixels == nullptr || box.IsEmpty()) return;
    const int tw = texture.Width(), th = texture.Height();
    const bool clamp = texture.WrapMode() == TextureWrapMode::Clamp;
    const Stepping stepping = BilinearStepping(texture, rect, uv, box);
    const int width = box.x1 - box.x0;
    // The texel columns every row reads: when they are few against the row's pixels and need no
    // wrapping (a 9-slice's edges), a row of one colour is filled, and a row reading the same
    // texels as the row before (both texel rows alike) is a copy of it. Both give the samples
    // the loop below gives.
    const int64_t lastX = stepping.start + stepping.step * (width - 1);
    const int columnLo = static_cast<int>(std::min(stepping.start, lastX) >> 16);
    const int columnHi = static_cast<int>(std::max(stepping.start, lastX) >> 16) + 1;
    const int columns = columnHi - columnLo + 1;
    const bool stretched = columnLo >= 0 && columnHi < tw && columns * 2 <= width;
    const Color32* previous = nullptr;   // the texels the row before read, when both rows were alike
    for (int y = box.y0; y < box.y1; ++y) {
        const BilinearRow rows = RowsFor(pixels, tw, th, clamp, rect, uv, stepping.dv, y);
        if (stretched) {
            const Color32* low = rows.row0 + columnLo;
            const Color32* high = rows.row1 + columnLo;
            if (OneColour(low, columns) && OneColour(high, columns)) {
#if defined(__SSE2__)
                const Color32 colour = Narrow(SampleBilinear(rows, columnLo, columnLo, 0));
#else
                const Color32 colour = SampleBilinear(rows, columnLo, columnLo, 0);
#endif
                std::fill_n(out, width, colour);
                out += width;
                previous = nullptr;
                continue;
            }
            if (std::equal(low, low + columns, high)) {
                if (previous != nullptr && std::equal(low, low + columns, previous)) {
                    std::memcpy(out, out - width, static_cast<size_t>(width) * sizeof(Color32));
                    out += width;
                    continue;
                }
                previous = low;
            } else {
                previous = nullptr;
            }
        }
        int64_t fx = stepping.start;
        for (int x = box.x0; x < box.x1; ++x, fx += stepping.step, ++out) {
            int xa, xb;
            uint32_t tx;
            Columns(fx, tw, clamp, xa, xb, tx);
#if defined(__SSE2__)
            *out = Narrow(SampleBilinear(rows, xa, xb, tx));
#else
            *out = SampleBilinear(rows, xa, xb, tx);
#endif
        }
    }
}

// Rows of kept samples, tinted, over the target: transparent ends skipped, opaque untinted
// runs copied, opaque runs of an opaque tint stored without reading the target.
void UiRenderer::BlendCached(const CachedImage& image, const PixelBox& box, Color tint) {
    const uint32_t tr = ToFactor(tint.r), tg = ToFactor(tint.g), tb = ToFactor(tint.b), ta = ToFactor(tint.a);
    if (ta == 0 || target.pixels == nullptr) return;
    const int x0 = std::max(box.x0, clip.x0), x1 = std::min(box.x1, clip.x1);
    const int y0 = std::max(box.y0, clip.y0), y1 = std::min(box.y1, clip.y1);
    if (x1 <= x0 || y1 <= y0) return;
    const int width = image.width;
    const bool tinted = tr != 256 || tg != 256 || tb != 256 || ta != 256;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i tintLanes = _mm_setr_epi16(static_cast<int16_t>(tr), static_cast<int16_t>(tg), static_cast<int16_t>(tb),
                                             static_cast<int16_t>(ta), static_cast<int16_t>(tr), static_cast<int16_t>(tg),
                                             static_cast<int16_t>(tb), static_cast<int16_t>(ta));
    // Four kept texels times the tint: c * factor / 256, as DrawTexture tints its samples.
    auto tint4 = [&](const Color32* from) {
        const __m128i texels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(texels, zero), tintLanes), 8);
        const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(texels, zero), tintLanes), 8);
        return _mm_packus_epi16(low, high);
    };
#endif
    for (int y = y0; y < y1; ++y) {
        const CachedImage::Run& run = image.runs[static_cast<size_t>(y - box.y0)];
        const int from = std::max(x0, box.x0 + run.first), to = std::min(x1, box.x0 + run.last);
        if (to <= from) continue;
        const Color32* src = image.texels + static_cast<ptrdiff_t>(y - box.y0) * width + (from - box.x0);
        Color32* dst = target.pixels + static_cast<ptrdiff_t>(y) * target.stride + from;
        const int count = to - from;
        if (run.opaque && !tinted) {
            std::memcpy(dst, src, static_cast<size_t>(count) * sizeof(Color32));
            continue;
        }
        int i = 0;
#if defined(__SSE2__)
        if (!tinted) {
            for (; i + 4 <= count; i += 4) Blend4(dst + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
        } else if (run.opaque && ta == 256) {
            // An opaque texel under an opaque tint covers the target: the tinted texel is the result.
            for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), tint4(src + i));
        } else {
            for (; i + 4 <= count; i += 4) Blend4(dst + i, tint4(src + i));
        }
#endif
        for (; i < count; ++i) {
            const Color32 c = src[i];
            Blend(dst[i], (c.r * tr) >> 8, (c.g * tg) >> 8, (c.b * tb) >> 8, (c.a * ta) >> 8);
        }
    }
}

// The rows of the clip: sampled into the cache first when this draw fills it, then blended.
void UiRenderer::DrawCached(const Command& command) {
    if (command.fillImage)
        ImageCache::Fill(*command.image, *command.texture, command.rect, command.uv, command.imageBox, clip.y0, clip.y1);
    BlendCached(*command.image, command.imageBox, command.color);
}

// Whether every texel a bilinear draw of box reads is the same colour (then in `colour`).
bool UiRenderer::UniformRegion(const Texture& texture, const Color32* pixels, int64_t start, int64_t step,
                               const PixelBox& box, const Rect& rect, const Rect& uv, double dv, Color32& colour) {
    const int tw = texture.Width(), th = texture.Height();
    const int64_t last = start + step * (box.x1 - box.x0 - 1);
    const int64_t xs[2] = {std::min(start, last), std::max(start, last)};
    const double fy0 = (uv.y + (box.y0 + 0.5 - rect.y) * dv) * th - 0.5;
    const double fy1 = (uv.y + (box.y1 - 0.5 - rect.y) * dv) * th - 0.5;
    const int x0 = static_cast<int>(xs[0] >> 16), x1 = static_cast<int>(xs[1] >> 16) + 1;
    const int y0 = static_cast<int>(std::floor(std::min(fy0, fy1))), y1 = static_cast<int>(std::floor(std::max(fy0, fy1))) + 1;
    if (x0 < 0 || y0 < 0 || x1 >= tw || y1 >= th) return false;   // wrapped reads: sampled as usual
    // Only worth it when the region is much smaller than the box.
    const int64_t texels = static_cast<int64_t>(x1 - x0 + 1) * (y1 - y0 + 1);
    const int64_t covered = static_cast<int64_t>(box.x1 - box.x0) * (box.y1 - box.y0);
    if (texels * 8 > covered) return false;
    const Color32 first = pixels[static_cast<ptrdiff_t>(y0) * tw + x0];
    for (int y = y0; y <= y1; ++y) {
        const Color32* row = pixels + static_cast<ptrdiff_t>(y) * tw;
        for (int x = x0; x <= x1; ++x)
            if (row[x] != first) return false;
    }
    colour = first;
    return true;
}

// Nine patches: fixed corners, stretched edges and middle.
void UiRenderer::DrawSliced(const Rect& rect, const Texture& texture, const Rect& uv, Vector4 border,
                            Color tint, float borderScale) {
    const float tw = static_cast<float>(texture.Width()), th = static_cast<float>(texture.Height());
    if (tw <= 0.0f || th <= 0.0f) return;
    float left = border.x * borderScale, bottom = border.y * borderScale;
    float right = border.z * borderScale, top = border.w * borderScale;
    const float w = std::fabs(rect.width), h = std::fabs(rect.height);
    if (left + right > w && left + right > 0.0f) {
        const float k = w / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > h && bottom + top > 0.0f) {
        const float k = h / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {rect.XMin(), rect.XMin() + left, rect.XMax() - right, rect.XMax()};
    const float ys[4] = {rect.YMin(), rect.YMin() + bottom, rect.YMax() - top, rect.YMax()};
    const float us[4] = {uv.XMin(), uv.XMin() + border.x / tw, uv.XMax() - border.z / tw, uv.XMax()};
    const float vs[4] = {uv.YMin(), uv.YMin() + border.y / th, uv.YMax() - border.w / th, uv.YMax()};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const Rect part = Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]);
            if (part.width <= 0.0f || part.height <= 0.0f) continue;
            DrawTexture(part, texture, Rect::MinMaxRect(us[i], vs[j], us[i + 1], vs[j + 1]), tint);
        }
    }
}

// A glyph's coverage in one colour.
void UiRenderer::DrawCoverage(int left, int top, const uint8_t* mask, int maskWidth, int maskHeight,
                              int pitch, Color color) {
    if (mask == nullptr || target.pixels == nullptr || maskWidth <= 0 || maskHeight <= 0) return;
    if (recording) {
        // The mask is copied: glyph atlases may grow before the replay.
        Command command = CoverageCommand(left, top, maskWidth, maskHeight, color);
        command.maskOffset = masks.size();
        const size_t width = static_cast<size_t>(maskWidth), rows = static_cast<size_t>(maskHeight);
        if (pitch == maskWidth) {
            masks.insert(masks.end(), mask, mask + width * rows);
        } else {
            for (size_t j = 0; j < rows; ++j) {
                const uint8_t* row = mask + static_cast<ptrdiff_t>(j) * pitch;
                masks.insert(masks.end(), row, row + width);
            }
        }
        commands.push_back(std::move(command));
        return;
    }
    const uint32_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b), a = ToFactor(color.a);
    if (a == 0) return;
    const int x0 = std::max(left, clip.x0), x1 = std::min(left + maskWidth, clip.x1);
    if (x1 <= x0) return;
    ReportDrawn(target, CoverageBox(left, top, maskWidth, maskHeight, clip));
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_set1_epi32(static_cast<int>(r | (g << 8) | (b << 16)));
    const __m128i factor = _mm_set1_epi16(static_cast<int16_t>(a));
#endif
    for (int j = 0; j < maskHeight; ++j) {
        const int y = top - j;
        if (y < clip.y0 || y >= clip.y1) continue;
        const uint8_t* src = mask + static_cast<ptrdiff_t>(j) * pitch + (x0 - left);
        Color32* row = target.pixels + static_cast<ptrdiff_t>(y) * target.stride;
        int x = x0;
#if defined(__SSE2__)
        // Four pixels at a time: the colour with each pixel's alpha, blended as Blend does
        // (Blend4 is exact for every alpha); runs of empty coverage are skipped.
        for (; x + 4 <= x1; x += 4, src += 4) {
            int32_t bits;
            std::memcpy(&bits, src, 4);
            if (bits == 0) continue;
            const __m128i coverage = _mm_unpacklo_epi8(_mm_cvtsi32_si128(bits), zero);
            const __m128i alpha = _mm_srli_epi16(_mm_mullo_epi16(coverage, factor), 8);
            const __m128i alphas = _mm_slli_epi32(_mm_unpacklo_epi16(alpha, zero), 24);
            Blend4(row + x, _mm_or_si128(colour, alphas));
        }
#endif
        for (; x < x1; ++x, ++src) Blend(row[x], r, g, b, (*src * a) >> 8);
    }
}

// A shared mask: kept by reference while recording, drawn like any other otherwise.
void UiRenderer::DrawSharedCoverage(int left, int top, std::shared_ptr<const std::vector<uint8_t>> mask, int maskWidth,
                                    int maskHeight, Color color) {
    if (mask == nullptr || maskWidth <= 0 || maskHeight <= 0) return;
    if (mask->size() < static_cast<size_t>(maskWidth) * static_cast<size_t>(maskHeight)) return;
    if (!recording) {
        DrawCoverage(left, top, mask->data(), maskWidth, maskHeight, maskWidth, color);
        return;
    }
    if (target.pixels == nullptr) return;
    Command command = CoverageCommand(left, top, maskWidth, maskHeight, color);
    command.sharedMask = std::move(mask);
    commands.push_back(std::move(command));
}

// The placement part of a kept coverage draw.
UiRenderer::Command UiRenderer::CoverageCommand(int left, int top, int maskWidth, int maskHeight, Color color) const {
    Command command;
    command.kind = CommandKind::Coverage;
    command.clip = clip;
    command.left = left;
    command.top = top;
    command.maskWidth = maskWidth;
    command.maskHeight = maskHeight;
    command.color = color;
    return command;
}

// Saturation grows to the right, value upward.
void UiRenderer::FillSaturationValue(const Rect& rect, float hue, float alpha) {
    if (recording) {
        Command command;
        command.kind = CommandKind::SaturationValue;
        command.clip = clip;
        command.rect = rect;
        command.hue = hue;
        command.alpha = alpha;
        commands.push_back(command);
        return;
    }
    const PixelBox box = Cover(rect);
    if (box.IsEmpty() || target.pixels == nullptr || rect.width == 0.0f || rect.height == 0.0f) return;
    ReportDrawn(target, box);
    const Color pure = HsvToRgb(hue, 1.0f, 1.0f);
    const uint32_t a = ToByte(alpha);
    for (int y = box.y0; y < box.y1; ++y) {
        const float v = std::clamp((y + 0.5f - rect.YMin()) / std::fabs(rect.height), 0.0f, 1.0f);
        Color32* row = target.pixels + static_cast<ptrdiff_t>(y) * target.stride;
        for (int x = box.x0; x < box.x1; ++x) {
            const float s = std::clamp((x + 0.5f - rect.XMin()) / std::fabs(rect.width), 0.0f, 1.0f);
            const float base = 1.0f - s;
            Blend(row[x], ToByte(v * (base + s * pure.r)), ToByte(v * (base + s * pure.g)),
                  ToByte(v * (base + s * pure.b)), a);
        }
    }
}

// The hue circle unrolled from bottom to top.
void UiRenderer::FillHueStrip(const Rect& rect, float alpha) {
    if (recording) {
        Command command;
        command.kind = CommandKind::HueStrip;
        command.clip = clip;
        command.rect = rect;
        command.alpha = alpha;
        commands.push_back(command);
        return;
    }
    const PixelBox box = Cover(rect);
    if (box.IsEmpty() || target.pixels == nullptr || rect.height == 0.0f) return;
    ReportDrawn(target, box);
    const uint32_t a = ToByte(alpha);
    for (int y = box.y0; y < box.y1; ++y) {
        const float h = std::clamp((y + 0.5f - rect.YMin()) / std::fabs(rect.height), 0.0f, 1.0f);
        const Color c = HsvToRgb(h, 1.0f, 1.0f);
        const uint32_t r = ToByte(c.r), g = ToByte(c.g), b = ToByte(c.b);
        Color32* row = target.pixels + static_cast<ptrdiff_t>(y) * target.stride;
        for (int x = box.x0; x < box.x1; ++x) Blend(row[x], r, g, b, a);
    }
}

// ---- Recording and banded replay ------------------------------------------------------------

// Keeps the draws that follow.
void UiRenderer::BeginRecording() {
    commands.clear();
    masks.clear();
    recording = true;
}

// Every kept draw over each band of rows, bands spread over the workers.
void UiRenderer::Replay() {
    recording = false;
    const PixelBox saved = clip;
    if (!commands.empty() && target.pixels != nullptr) {
        // The boxes are reported here, on this thread: the bands draw into a target that is not told.
        for (const Command& command : commands) ReportDrawn(target, DrawnBox(command));
        PixelTarget untold = target;
        untold.damaged = nullptr;
        constexpr int kBandRows = 32;
        const int bands = (target.height + kBandRows - 1) / kBandRows;
        // Each band draws through its own copy, so the clips stay per thread.
        FindHiddenPixels();
        Graphics::Workers().Run(bands, [this, untold](int band) {
            UiRenderer banded(untold);
            const int y0 = band * kBandRows, y1 = std::min(target.height, y0 + kBandRows);
            for (const Command& command : commands) {
                if (command.box.y1 <= y0 || command.box.y0 >= y1) continue;
                banded.Execute(command, masks.data(), y0, y1);
            }
        });
    }
    commands.clear();
    masks.clear();
    clip = saved;
}

// The pixels each kept draw may touch, and of those the biggest box a later opaque draw sets
// whatever lies under it; a draw wholly under one is left out (an empty box).
void UiRenderer::FindHiddenPixels() {
    std::vector<size_t> opaque;   // kept draws with an opaque box, in order
    for (size_t i = 0; i < commands.size(); ++i) {
        Command& command = commands[i];
        command.box = DrawnBox(command);
        command.hidden = PixelBox{};
        if (!command.opaqueBox.IsEmpty()) opaque.push_back(i);
    }
    if (opaque.empty()) return;
    for (size_t i = 0; i < commands.size(); ++i) {
        Command& command = commands[i];
        const PixelBox& box = command.box;
        if (box.IsEmpty()) continue;
        int64_t best = 0;
        for (auto later = std::upper_bound(opaque.begin(), opaque.end(), i); later != opaque.end(); ++later) {
            const PixelBox& cover = commands[*later].opaqueBox;
            const PixelBox inside{std::max(box.x0, cover.x0), std::max(box.y0, cover.y0), std::min(box.x1, cover.x1),
                                  std::min(box.y1, cover.y1)};
            if (inside.IsEmpty()) continue;
            const int64_t area = static_cast<int64_t>(inside.x1 - inside.x0) * (inside.y1 - inside.y0);
            if (area > best) {
                best = area;
                command.hidden = inside;
            }
        }
        // A draw that fills a kept image runs even when hidden: later frames read every row of it.
        const int64_t whole = static_cast<int64_t>(box.x1 - box.x0) * (box.y1 - box.y0);
        if (best == whole && !command.fillImage) command.box = PixelBox{};
    }
}

// One kept draw, clipped to its own clip and to rows [y0, y1); masks come from the recorder.
void UiRenderer::Execute(const Command& command, const uint8_t* maskBase, int y0, int y1) {
    clip = command.clip;
    clip.y0 = std::max(clip.y0, y0);
    clip.y1 = std::min(clip.y1, y1);
    if (clip.IsEmpty() || command.box.IsEmpty()) return;
    switch (command.kind) {
        case CommandKind::Fill:
            if (command.hidden.IsEmpty()) FillRect(command.rect, command.color);
            else {
                const PixelBox box = Cover(command.rect);
                if (!box.IsEmpty())
                    FillBoxAround(box, command.hidden, ToByte(command.color.r), ToByte(command.color.g),
                                  ToByte(command.color.b), ToByte(command.color.a));
            }
            break;
        case CommandKind::Texture:
            if (command.image != nullptr) DrawCached(command);
            else DrawTexture(command.rect, *command.texture, command.uv, command.color);
            break;
        case CommandKind::Coverage:
            DrawCoverage(command.left, command.top,
                         command.sharedMask ? command.sharedMask->data() : maskBase + command.maskOffset,
                         command.maskWidth, command.maskHeight, command.maskWidth, command.color);
            break;
        case CommandKind::SaturationValue: FillSaturationValue(command.rect, command.hue, command.alpha); break;
        case CommandKind::HueStrip: FillHueStrip(command.rect, command.alpha); break;
    }
}

// ---- Colour spaces ---------------------------------------------------------------------------

// Standard hexcone conversion.
Color HsvToRgb(float hue, float saturation, float value) {
    const float h = (hue - std::floor(hue)) * 6.0f;
    const int sector = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float p = value * (1.0f - saturation);
    const float q = value * (1.0f - saturation * f);
    const float t = value * (1.0f - saturation * (1.0f - f));
    switch (sector) {
        case 0: return {value, t, p, 1.0f};
        case 1: return {q, value, p, 1.0f};
        case 2: return {p, value, t, 1.0f};
        case 3: return {p, q, value, 1.0f};
        case 4: return {t, p, value, 1.0f};
        default: return {value, p, q, 1.0f};
    }
}

// Inverse of HsvToRgb; grey gives hue 0 and saturation 0.
void RgbToHsv(Color color, float& hue, float& saturation, float& value) {
    const float max = std::max({color.r, color.g, color.b});
    const float min = std::min({color.r, color.g, color.b});
    const float delta = max - min;
    value = max;
    saturation = max > 0.0f ? delta / max : 0.0f;
    if (delta <= 0.0f) {
        hue = 0.0f;
        return;
    }
    float h;
    if (max == color.r) h = (color.g - color.b) / delta;
    else if (max == color.g) h = 2.0f + (color.b - color.r) / delta;
    else h = 4.0f + (color.r - color.g) / delta;
    h /= 6.0f;
    hue = h < 0.0f ? h + 1.0f : h;
}

}  // namespace engine
