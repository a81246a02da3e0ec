// SpanFill: integer span filling for the built-in kernels: fixed-point texture sampling
// (point and bilinear, clamp or power-of-two repeat), constant tints and alpha/additive
// blending on 8-bit RGBA.
//
// A texel is widened to four 16-bit lanes of one 64-bit word (r, g, b, a from the low end), so
// one multiply by an 8-bit weight scales all four channels; no lane ever exceeds 65535. Texture
// coordinates step along a span in 16.16 fixed point (64-bit, so far-away coordinates do not
// overflow). The float kernels give the same images to within one byte step. The portable
// kernels here are the reference; the general sampling, tint and blending loops run through
// the table of the processor's best level (SpanKernels.h), which gives the same bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/graphics/Shader.h"
#include "engine/graphics/SpanKernels.h"
#include "engine/graphics/Texture.h"

namespace engine::spanfill {

constexpr std::uint64_t kLow8 = 0x00FF00FF00FF00FFull;   // the low byte of every lane
constexpr std::uint64_t kHalf = 0x0080008000800080ull;   // 128 in every lane

// ---- Lanes ---------------------------------------------------------------------------------

// Two texels as eight 16-bit lanes (the compiler's portable vectors: SSE2, NEON, or scalar).
using Lanes2 = std::uint16_t __attribute__((vector_size(16)));
using Bytes2 = std::uint8_t __attribute__((vector_size(8)));

inline Lanes2 Load2(const void* texels) {
    Bytes2 b;
    std::memcpy(&b, texels, 8);
    return __builtin_convertvector(b, Lanes2);
}
inline void Store2(void* texels, Lanes2 lanes) {
    const Bytes2 b = __builtin_convertvector(lanes, Bytes2);
    std::memcpy(texels, &b, 8);
}
// Every lane (at most 255 * 255) divided by 255, rounded.
inline Lanes2 Div255(Lanes2 x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline std::uint32_t Bits(Color32 c) {
    std::uint32_t v;
    std::memcpy(&v, &c, 4);
    return v;
}
inline Color32 FromBits(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 24)};
}
// r, g, b, a bytes into 16-bit lanes.
inline std::uint64_t Widen(std::uint32_t c) {
    std::uint64_t x = c;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
    return (x | (x << 8)) & kLow8;
}
// Lanes of at most 255 back into bytes.
inline std::uint32_t Narrow(std::uint64_t x) {
    x = (x | (x >> 8)) & 0x0000FFFF0000FFFFull;
    return static_cast<std::uint32_t>(x | (x >> 16));
}
// a + (b - a) * f / 256 in every lane, rounded; f is 0..256.
inline std::uint64_t Lerp(std::uint64_t a, std::uint64_t b, std::uint32_t f) {
    return ((a * (256 - f) + b * f + kHalf) >> 8) & kLow8;
}
// Every lane (at most 255 * 255) divided by 255, rounded.
inline std::uint64_t Div255(std::uint64_t x) {
    x += kHalf;
    return ((x + ((x >> 8) & kLow8)) >> 8) & kLow8;
}

// ---- Four pixels at a time -----------------------------------------------------------------
//
// With SSE2 (every x86-64) four texels are unpacked into two registers of 16-bit lanes, worked
// on, and packed back with saturation; elsewhere the loops below handle every pixel two at a
// time. Each Run* function returns how many pixels it did; the caller finishes the rest.

#if defined(__SSE2__)
inline __m128i Div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}
#endif

// out = (a * (256 - fy) + b * fy + 128) / 256 per channel.
inline int RunVerticalBlend(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, int count,
                            std::uint16_t fy) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), wb = _mm_set1_epi16(static_cast<short>(fy));
    const __m128i wa = _mm_set1_epi16(static_cast<short>(256 - fy)), half = _mm_set1_epi16(128);
    for (; i + 4 <= count; i += 4) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(va, zero), wa),
                                                                      _mm_mullo_epi16(_mm_unpacklo_epi8(vb, zero), wb)),
                                                        half), 8);
        const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(va, zero), wa),
                                                                      _mm_mullo_epi16(_mm_unpackhi_epi8(vb, zero), wb)),
                                                        half), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    const std::uint16_t keep = static_cast<std::uint16_t>(256 - fy);
    for (; i + 2 <= count; i += 2) Store2(out + i, (Load2(a + i) * keep + Load2(b + i) * fy + 128) >> 8);
    return i;
}

// Alpha blending of one colour (widened and premultiplied: weighted = colour * a) over target.
inline int RunConstantAlpha(Color32* target, std::uint64_t weighted, std::uint32_t keep, int count) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), w = _mm_set1_epi64x(static_cast<long long>(weighted));
    const __m128i k = _mm_set1_epi16(static_cast<short>(keep));
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + i));
        const __m128i lo = Div255x8(_mm_add_epi16(w, _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), k)));
        const __m128i hi = Div255x8(_mm_add_epi16(w, _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), k)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_packus_epi16(lo, hi));
    }
#else
    (void)target, (void)weighted, (void)keep, (void)count;
#endif
    return i;
}

// Adding one colour (widened, already times its alpha over 255) to target, saturating.
inline int RunConstantAdd(Color32* target, std::uint64_t added, int count) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), c = _mm_set1_epi64x(static_cast<long long>(added));
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + i));
        const __m128i lo = _mm_add_epi16(c, _mm_unpacklo_epi8(d, zero));
        const __m128i hi = _mm_add_epi16(c, _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_packus_epi16(lo, hi));
    }
#else
    (void)target, (void)added, (void)count;
#endif
    return i;
}

// ---- Texture access ------------------------------------------------------------------------

// A texture as the integer samplers see it.
struct TexelSource {
    const Color32* texels = nullptr;  // row 0 at the bottom
    int width = 0, height = 0;
    bool bilinear = true;
    bool repeat = false;              // power-of-two sizes only
    int maskX = 0, maskY = 0;         // width - 1, height - 1

    // False when the texture cannot be sampled this way (non-power-of-two repeat).
    bool Bind(const Texture* texture) {
        if (texture == nullptr || !texture->HasPixels()) return false;
        texels = texture->Data();
        width = texture->Width();
        height = texture->Height();
        bilinear = texture->GetFilterMode() == FilterMode::Bilinear;
        repeat = texture->WrapMode() == TextureWrapMode::Repeat;
        maskX = width - 1;
        maskY = height - 1;
        if (repeat && ((width & maskX) != 0 || (height & maskY) != 0)) return false;
        return texels != nullptr && width > 0 && height > 0;
    }
    int WrapX(std::int64_t x) const {
        if (repeat) return static_cast<int>(x & maskX);
        return x < 0 ? 0 : (x > maskX ? maskX : static_cast<int>(x));
    }
    int WrapY(std::int64_t y) const {
        if (repeat) return static_cast<int>(y & maskY);
        return y < 0 ? 0 : (y > maskY ? maskY : static_cast<int>(y));
    }
};

// A float texel position as 16.16 fixed point, kept far from overflow (NaN reads as 0).
// (Written without branches: it runs once per row of every sprite.)
inline std::int64_t ToFixed(float value) {
    value = value == value ? value : 0.0f;
    value = value > 1.0e12f ? 1.0e12f : value;
    value = value < -1.0e12f ? -1.0e12f : value;
    const double half = value >= 0.0f ? 0.5 : -0.5;
    return static_cast<std::int64_t>(static_cast<double>(value) * 65536.0 + half);
}

// A float step per pixel in texels as 16.16, at most a million texels a pixel either way, so
// a span of any on-screen length stepped from any ToFixed position stays far from overflow.
inline std::int64_t ToFixedStep(float value) {
    value = value > 1.0e6f ? 1.0e6f : (value < -1.0e6f ? -1.0e6f : value);
    return ToFixed(value);
}

// Per-thread cache of vertically blended texels for rows of constant v.
inline std::vector<std::uint64_t>& RowCache() {
    static thread_local std::vector<std::uint64_t> cache;
    return cache;
}

// ---- Portable kernels ----------------------------------------------------------------------
//
// The reference every other level matches byte for byte, and the one used off x86-64.

// Bilinear samples along any straight run of 16.16 positions relative to texel centres.
inline void PortableBilinear(const TexelSource& t, std::int64_t x, std::int64_t dx, std::int64_t y, std::int64_t dy,
                             int count, std::uint32_t* out) {
    for (int i = 0; i < count; ++i, x += dx, y += dy) {
        const std::int64_t ix = x >> 16, iy = y >> 16;
        const int xa = t.WrapX(ix), xb = t.WrapX(ix + 1);
        const Color32* rowA = t.texels + static_cast<std::size_t>(t.WrapY(iy)) * t.width;
        const Color32* rowB = t.texels + static_cast<std::size_t>(t.WrapY(iy + 1)) * t.width;
        const std::uint32_t fx = static_cast<std::uint32_t>((x >> 8) & 0xFF), fy = static_cast<std::uint32_t>((y >> 8) & 0xFF);
        const std::uint64_t top = Lerp(Widen(Bits(rowA[xa])), Widen(Bits(rowA[xb])), fx);
        const std::uint64_t bottom = Lerp(Widen(Bits(rowB[xa])), Widen(Bits(rowB[xb])), fx);
        out[i] = Narrow(Lerp(top, bottom, fy));
    }
}

// How many texel columns lie at or left of a run of count positions from x in steps of dx.
inline std::int64_t ColumnsSpanned(std::int64_t x, std::int64_t dx, int count) {
    // Past 32768 texels a pixel any run of two or more spans more columns than a row pair takes.
    constexpr std::int64_t kFar = std::int64_t{1} << 31;
    if (count > 1 && (dx > kFar || dx < -kFar)) return std::numeric_limits<std::int64_t>::max();
    const std::int64_t first = x >> 16, last = (x + dx * (count - 1)) >> 16;
    return first < last ? last - first + 1 : first - last + 1;
}

// Bilinear samples along one texel row pair (dy == 0, at most 2 * count + 64 columns spanned):
// the pair is blended vertically once per texel column, then across. (Vertical first: the
// bytes may differ by one step from PortableBilinear's.)
inline void PortableBilinearRow(const TexelSource& t, std::int64_t x, std::int64_t dx, std::int64_t y, std::int64_t,
                                int count, std::uint32_t* out) {
    const std::int64_t first = x >> 16, last = (x + dx * (count - 1)) >> 16;
    const std::int64_t lo = first < last ? first : last, hi = (first < last ? last : first) + 1;
    const int ya = t.WrapY(y >> 16), yb = t.WrapY((y >> 16) + 1);
    const std::uint32_t fy = static_cast<std::uint32_t>((y >> 8) & 0xFF);
    const Color32* rowA = t.texels + static_cast<std::size_t>(ya) * t.width;
    const Color32* rowB = t.texels + static_cast<std::size_t>(yb) * t.width;
    std::vector<std::uint64_t>& cache = RowCache();
    const std::size_t n = static_cast<std::size_t>(hi - lo + 1);
    if (cache.size() < n) cache.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const int column = t.WrapX(lo + static_cast<std::int64_t>(k));
        cache[k] = Lerp(Widen(Bits(rowA[column])), Widen(Bits(rowB[column])), fy);
    }
    const std::uint64_t* c = cache.data();
    for (int i = 0; i < count; ++i, x += dx) {
        const std::size_t k = static_cast<std::size_t>((x >> 16) - lo);
        out[i] = Narrow(Lerp(c[k], c[k + 1], static_cast<std::uint32_t>((x >> 8) & 0xFF)));
    }
}

// Nearest-texel samples along a straight run of 16.16 positions.
inline void PortablePoint(const TexelSource& t, std::int64_t x, std::int64_t dx, std::int64_t y, std::int64_t dy, int count,
                          std::uint32_t* out) {
    for (int i = 0; i < count; ++i, x += dx, y += dy)
        out[i] = Bits(t.texels[static_cast<std::size_t>(t.WrapY(y >> 16)) * t.width + t.WrapX(x >> 16)]);
}

// One pixel times a tint: (channel * tint + 128 + ((channel * tint + 128) >> 8)) >> 8.
inline std::uint32_t ModulatePixel(std::uint32_t p, std::uint32_t tint) {
    auto scale = [](std::uint32_t channel, std::uint32_t by) {
        const std::uint32_t x = channel * by + 128;
        return (x + (x >> 8)) >> 8;
    };
    return scale(p & 0xFF, tint & 0xFF) | (scale((p >> 8) & 0xFF, (tint >> 8) & 0xFF) << 8) |
           (scale((p >> 16) & 0xFF, (tint >> 16) & 0xFF) << 16) | (scale(p >> 24, tint >> 24) << 24);
}

// Each channel times the tint's byte, over 255, rounded; two pixels at a time.
inline void PortableModulate(std::uint32_t* pixels, int count, std::uint32_t tint) {
    const std::uint32_t pair[2] = {tint, tint};
    const Lanes2 by = Load2(pair);
    int i = 0;
    for (; i + 2 <= count; i += 2) Store2(pixels + i, Div255(Load2(pixels + i) * by));
    for (; i < count; ++i) pixels[i] = ModulatePixel(pixels[i], tint);
}

// One source pixel over one target pixel by the source's alpha.
inline Color32 AlphaPixel(Color32 target, std::uint32_t s) {
    const std::uint32_t a = s >> 24;
    return FromBits(Narrow(Div255(Widen(s) * a + Widen(Bits(target)) * (255 - a))));
}

// One source pixel times its alpha added to one target pixel, saturating.
inline Color32 AdditivePixel(Color32 target, std::uint32_t s) {
    const std::uint64_t sum = Div255(Widen(s) * (s >> 24)) + Widen(Bits(target));
    const std::uint64_t over = (sum >> 8) & 0x0001000100010001ull;
    return FromBits(Narrow((sum | (over * 0xFF)) & kLow8));
}

// Source pixels over the target by their alphas; two at a time.
inline void PortableBlendAlpha(Color32* target, const std::uint32_t* source, int count) {
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        const Lanes2 s = Load2(source + i);
        const Lanes2 a = __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
        Store2(target + i, Div255(s * a + Load2(target + i) * (255 - a)));
    }
    for (; i < count; ++i) target[i] = AlphaPixel(target[i], source[i]);
}

// Source pixels times their alphas added to the target, saturating.
inline void PortableBlendAdditive(Color32* target, const std::uint32_t* source, int count) {
    for (int i = 0; i < count; ++i) target[i] = AdditivePixel(target[i], source[i]);
}

// ---- Sprites -------------------------------------------------------------------------------
//
// A small screen-aligned sprite (thousands of them a frame, a few pixels wide each) pays more
// for three kernel calls per row than for its pixels, so its rows are sampled, tinted and
// blended in one pass and one call: the same bytes as PortablePoint, PortableModulate and the blend. Pixels
// whose tinted alpha is 0 are left as they are, which is what blending them gives.

// The sprite's rows, two pixels at a time in 16-bit lanes (the web build's kernels), the odd
// one alone; additive adds the tinted texel times its alpha, saturating, instead of blending.
inline void PortableSpriteRows(const SpriteBlock& block, bool additive) {
    const std::uint32_t tints[2] = {block.tint, block.tint};
    const Lanes2 by = Load2(tints);
    for (int r = 0; r < block.rows; ++r) {
        Color32* target = block.target + static_cast<std::ptrdiff_t>(r) * block.stride;
        const Color32* row = block.texels + block.rowOffsets[r];
        int i = 0;
        for (; i + 2 <= block.count; i += 2) {
            const std::uint32_t texels[2] = {Bits(row[block.columns[i]]), Bits(row[block.columns[i + 1]])};
            const Lanes2 s = Div255(Load2(texels) * by);
            if (s[3] == 0 && s[7] == 0) continue;
            const Lanes2 a = __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
            if (additive) {
                const Lanes2 sum = Div255(s * a) + Load2(target + i);
                Store2(target + i, sum > 255 ? Lanes2{} + 255 : sum);
            } else {
                Store2(target + i, Div255(s * a + Load2(target + i) * (255 - a)));
            }
        }
        if (i < block.count) {
            const std::uint32_t s = ModulatePixel(Bits(row[block.columns[i]]), block.tint);
            if ((s >> 24) != 0) target[i] = additive ? AdditivePixel(target[i], s) : AlphaPixel(target[i], s);
        }
    }
}

// The sprite's texels times the tint, over the target.
inline void PortableSpriteAlpha(const SpriteBlock& block) { PortableSpriteRows(block, false); }

// The same, added to the target by the tinted alpha, saturating.
inline void PortableSpriteAdditive(const SpriteBlock& block) { PortableSpriteRows(block, true); }

// ---- Sampling ------------------------------------------------------------------------------

// count samples at 16.16 texel positions (x + i * dx, y + i * dy) into out; bilinear positions
// are relative to texel centres (u * width - 0.5).
inline void SampleFixed(const SpanKernels& kernels, const TexelSource& t, std::int64_t x, std::int64_t dx, std::int64_t y,
                        std::int64_t dy, int count, std::uint32_t* out) {
    if (count <= 0) return;
    if (!t.bilinear) {
        kernels.point(t, x, dx, y, dy, count, out);
        return;
    }
    if (dy == 0 && ColumnsSpanned(x, dx, count) <= 2 * static_cast<std::int64_t>(count) + 64) {
        kernels.bilinearRow(t, x, dx, y, 0, count, out);
        return;
    }
    kernels.bilinear(t, x, dx, y, dy, count, out);
}

// The same through the kernels in use.
inline void SampleFixed(const TexelSource& t, std::int64_t x, std::int64_t dx, std::int64_t y, std::int64_t dy, int count,
                        std::uint32_t* out) {
    SampleFixed(ActiveSpanKernels(), t, x, dx, y, dy, count, out);
}

// count samples at texture coordinates (u0 + i * du, v0 + i * dv) into out.
inline void Sample(const SpanKernels& kernels, const TexelSource& t, float u0, float du, float v0, float dv, int count,
                   std::uint32_t* out) {
    const float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
    const float bias = t.bilinear ? 0.5f : 0.0f;  // bilinear weights are relative to texel centres
    SampleFixed(kernels, t, ToFixed(u0 * w - bias), ToFixedStep(du * w), ToFixed(v0 * h - bias), ToFixedStep(dv * h), count,
                out);
}

// The same through the kernels in use.
inline void Sample(const TexelSource& t, float u0, float du, float v0, float dv, int count, std::uint32_t* out) {
    Sample(ActiveSpanKernels(), t, u0, du, v0, dv, count, out);
}

// ---- Tints ---------------------------------------------------------------------------------

// Each channel times the tint's byte, over 255, rounded.
inline void Modulate(std::uint32_t* pixels, int count, Color32 tint) { ActiveSpanKernels().modulate(pixels, count, Bits(tint)); }

// ---- Blending ------------------------------------------------------------------------------

// Source pixels into a row of the target through the given kernels.
inline void Blend(const SpanKernels& kernels, Color32* target, const std::uint32_t* source, int count, BlendMode blend) {
    switch (blend) {
        case BlendMode::Opaque:
            std::memcpy(static_cast<void*>(target), source, static_cast<std::size_t>(count) * 4);
            return;
        case BlendMode::Alpha:
            kernels.blendAlpha(target, source, count);
            return;
        case BlendMode::Additive:
            kernels.blendAdditive(target, source, count);
            return;
    }
}

// The same through the kernels in use.
inline void Blend(Color32* target, const std::uint32_t* source, int count, BlendMode blend) {
    Blend(ActiveSpanKernels(), target, source, count, blend);
}

// One colour into a row of the target.
inline void BlendConstant(Color32* target, std::uint32_t source, int count, BlendMode blend) {
    const std::uint32_t a = source >> 24;
    switch (blend) {
        case BlendMode::Opaque: {
            const Color32 c = FromBits(source);
            for (int i = 0; i < count; ++i) target[i] = c;
            return;
        }
        case BlendMode::Alpha: {
            if (a == 0) return;
            const std::uint64_t weighted = Widen(source) * a;
            const std::uint32_t keep = 255 - a;
            const std::uint32_t pair[2] = {source, source};
            const Lanes2 weighted2 = Load2(pair) * static_cast<std::uint16_t>(a);
            const std::uint16_t keep2 = static_cast<std::uint16_t>(keep);
            int i = RunConstantAlpha(target, weighted, keep, count);
            for (; i + 2 <= count; i += 2) Store2(target + i, Div255(weighted2 + Load2(target + i) * keep2));
            for (; i < count; ++i) target[i] = FromBits(Narrow(Div255(weighted + Widen(Bits(target[i])) * keep)));
            return;
        }
        case BlendMode::Additive: {
            const std::uint64_t added = Div255(Widen(source) * a);
            int i = RunConstantAdd(target, added, count);
            if (count - i >= 2) {  // two at a time, then the odd one
                const std::uint32_t pair[2] = {source, source};
                const Lanes2 added2 = Div255(Load2(pair) * static_cast<std::uint16_t>(a));
                for (; i + 2 <= count; i += 2) {
                    const Lanes2 sum = added2 + Load2(target + i);
                    Store2(target + i, sum > 255 ? Lanes2{} + 255 : sum);
                }
            }
            for (; i < count; ++i) {
                const std::uint64_t sum = added + Widen(Bits(target[i]));
                const std::uint64_t over = (sum >> 8) & 0x0001000100010001ull;
                target[i] = FromBits(Narrow((sum | (over * 0xFF)) & kLow8));
            }
            return;
        }
    }
}

}  // namespace engine::spanfill
