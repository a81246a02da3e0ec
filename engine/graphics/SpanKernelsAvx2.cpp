// SpanKernelsAvx2: the span kernels eight pixels at a time with AVX2.
//
// This file alone is compiled with -mavx2 -mfma (see the top CMakeLists.txt); its table is used
// only when the processor has AVX2 (SpanKernelsFor checks). The sampling works as the SSE2
// kernels do (32-bit lanes when FitsLanes allows, clamping on the 16.16 positions, exact lerps
// on 16-bit lanes) with the texels fetched by gathers (the sprite rows fetch theirs one by one). Nothing here calls an inline function of
// a shared header: a copy compiled for AVX2 could be the one the linker keeps for every file.
// The last, partial eight pixels of a span are loaded and stored masked; spans that do not fit
// lanes go to the portable kernels.
// Without AVX2 in the build (off x86-64, the web build) the table is null.
#include "engine/graphics/SpanKernels.h"

#if defined(__x86_64__) && defined(__AVX2__)

#include <immintrin.h>


#include "engine/graphics/SpanFill.h"

namespace engine::spanfill {

namespace {

// ---- Lane helpers --------------------------------------------------------------------------

// Eight per-pixel weights (32-bit lanes) spread over the 16-bit lanes the byte unpacking gives:
// lo holds pixels 0, 1 | 4, 5 and hi pixels 2, 3 | 6, 7 (AVX2 unpacks within 128-bit halves).
inline void SpreadWeights(__m256i f, __m256i& lo, __m256i& hi) {
    const __m256i f16 = _mm256_packs_epi32(f, f);
    const __m256i pairs = _mm256_unpacklo_epi16(f16, f16);
    lo = _mm256_unpacklo_epi32(pairs, pairs);
    hi = _mm256_unpackhi_epi32(pairs, pairs);
}

// (a * (256 - f) + b * f + 128) >> 8 per 16-bit lane, exact in wrapping arithmetic.
inline __m256i Lerp16(__m256i a, __m256i b, __m256i f) {
    const __m256i sum = _mm256_add_epi16(_mm256_slli_epi16(a, 8), _mm256_mullo_epi16(_mm256_sub_epi16(b, a), f));
    return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(128)), 8);
}

// Every 16-bit lane (at most 255 * 255) divided by 255, rounded.
inline __m256i Div255x16(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

// The 16.16 positions x + k * d for k = 0..7 in 32-bit lanes (wrapping).
inline __m256i Steps8(std::int64_t x, std::int64_t d) {
    const __m256i k = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    return _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(x))),
                            _mm256_mullo_epi32(k, _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(d)))));
}

// Eight steps of d in every lane (wrapping).
inline __m256i Stride8(std::int64_t d) { return _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(d) * 8u)); }

// Lanes 0 .. n - 1 set (n is 0..8): the pixels a masked load or store of the last, partial
// eight may touch.
inline __m256i TailMask(int n) { return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)); }

// Texel indices along one axis: a is the texel at or left of the position, b the next one.
struct AxisLanes {
    __m256i a, b, weight;
};

// The two texels and the weight of eight positions along an axis of size mask + 1.
inline AxisLanes Axis(__m256i position, bool repeat, int mask) {
    const __m256i maskLanes = _mm256_set1_epi32(mask), one = _mm256_set1_epi32(1);
    AxisLanes lanes;
    lanes.weight = _mm256_and_si256(_mm256_srli_epi32(position, 8), _mm256_set1_epi32(0xFF));
    if (repeat) {
        const __m256i whole = _mm256_srai_epi32(position, 16);
        lanes.a = _mm256_and_si256(whole, maskLanes);
        lanes.b = _mm256_and_si256(_mm256_add_epi32(whole, one), maskLanes);
        return lanes;
    }
    position = _mm256_min_epi32(_mm256_max_epi32(position, _mm256_set1_epi32(-65536)), _mm256_set1_epi32(mask << 16));
    const __m256i whole = _mm256_srai_epi32(position, 16);  // -1 .. mask
    lanes.a = _mm256_max_epi32(whole, _mm256_setzero_si256());
    lanes.b = _mm256_min_epi32(_mm256_add_epi32(whole, one), maskLanes);
    return lanes;
}

// ---- Sampling ------------------------------------------------------------------------------

// Eight bilinear samples at the lanes' positions.
inline __m256i Bilinear8(const int* texels, __m256i width, const TexelSource& t, __m256i xs, __m256i ys) {
    const AxisLanes ax = Axis(xs, t.repeat, t.maskX), ay = Axis(ys, t.repeat, t.maskY);
    const __m256i rowA = _mm256_mullo_epi32(ay.a, width), rowB = _mm256_mullo_epi32(ay.b, width);
    const __m256i tl = _mm256_i32gather_epi32(texels, _mm256_add_epi32(rowA, ax.a), 4);
    const __m256i tr = _mm256_i32gather_epi32(texels, _mm256_add_epi32(rowA, ax.b), 4);
    const __m256i bl = _mm256_i32gather_epi32(texels, _mm256_add_epi32(rowB, ax.a), 4);
    const __m256i br = _mm256_i32gather_epi32(texels, _mm256_add_epi32(rowB, ax.b), 4);
    const __m256i zero = _mm256_setzero_si256();
    __m256i fxLo, fxHi, fyLo, fyHi;
    SpreadWeights(ax.weight, fxLo, fxHi);
    SpreadWeights(ay.weight, fyLo, fyHi);
    const __m256i topLo = Lerp16(_mm256_unpacklo_epi8(tl, zero), _mm256_unpacklo_epi8(tr, zero), fxLo);
    const __m256i topHi = Lerp16(_mm256_unpackhi_epi8(tl, zero), _mm256_unpackhi_epi8(tr, zero), fxHi);
    const __m256i bottomLo = Lerp16(_mm256_unpacklo_epi8(bl, zero), _mm256_unpacklo_epi8(br, zero), fxLo);
    const __m256i bottomHi = Lerp16(_mm256_unpackhi_epi8(bl, zero), _mm256_unpackhi_epi8(br, zero), fxHi);
    return _mm256_packus_epi16(Lerp16(topLo, bottomLo, fyLo), Lerp16(topHi, bottomHi, fyHi));
}

// An eight-lane sampler run along a span (positions x + i * dx, y + i * dy); the last, partial
// eight are stored under a mask.
template <typename SampleEight>
void StepEight(SampleEight sample, std::int64_t x, std::int64_t dx, std::int64_t y, std::int64_t dy, int count,
               std::uint32_t* out) {
    __m256i xs = Steps8(x, dx), ys = Steps8(y, dy);
    const __m256i stepX = Stride8(dx), stepY = Stride8(dy);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), sample(xs, ys));
        xs = _mm256_add_epi32(xs, stepX);
        ys = _mm256_add_epi32(ys, stepY);
    }
    if (i < count) _mm256_maskstore_epi32(reinterpret_cast<int*>(out + i), TailMask(count - i), sample(xs, ys));
}

// Bilinear samples eight at a time.
void Avx2Bilinear(const TexelSource& t, std::int64_t x, std::int64_t dx, std::int64_t y, std::int64_t dy, int count,
                  std::uint32_t* out) {
    if (!FitsLanes(t, x, dx, y, dy, count)) {
        PortableSpanKernels().bilinear(t, x, dx, y, dy, count, out);
        return;
    }
    const int* texels = reinterpret_cast<const int*>(t.texels);
    const __m256i width = _mm256_set1_epi32(t.width);
    StepEight([&](__m256i xs, __m256i ys) { return Bilinear8(texels, width, t, xs, ys); }, x, dx, y, dy, count, out);
}

// ---- Sampling along one texel row pair -----------------------------------------------------

// Pixels per pass of the row kernel, and the most texel columns such a pass may span (a run
// spans at most two columns a pixel, plus 64): the pass's blended columns fit on the stack.
constexpr int kRowPass = 256;
constexpr int kRowPassColumns = 2 * kRowPass + 64 + 2;

// (The helpers below are this file's own copies of SpanFill.h's WrapX/WrapY, Widen, Narrow
// and Lerp: it calls no inline function of a shared header, see the top.)

// A texel column or row clamped or wrapped into an axis of size mask + 1.
inline std::int64_t WrapAxis(std::int64_t i, bool repeat, int mask) {
    if (repeat) return i & mask;
    return i < 0 ? 0 : (i > mask ? mask : i);
}

// A texel's bytes in four 16-bit lanes, and back (lanes of at most 255).
inline std::uint64_t WidenTexel(std::uint32_t c) {
    std::uint64_t x = c;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
    return (x | (x << 8)) & 0x00FF00FF00FF00FFull;
}
inline std::uint32_t NarrowTexel(std::uint64_t x) {
    x = (x | (x >> 8)) & 0x0000FFFF0000FFFFull;
    return static_cast<std::uint32_t>(x | (x >> 16));
}

// (a * (256 - f) + b * f + 128) >> 8 in each of four 16-bit lanes.
inline std::uint64_t LerpTexel(std::uint64_t a, std::uint64_t b, std::uint32_t f) {
    return ((a * (256 - f) + b * f + 0x0080008000800080ull) >> 8) & 0x00FF00FF00FF00FFull;
}

// Texel columns lo .. lo + n - 1 of the row pair blended vertically by fy into cache, each a
// widened texel: four columns a step straight from the rows when no column wraps or clamps.
void BlendColumns(const TexelSource& t, const std::uint32_t* rowA, const std::uint32_t* rowB, std::int64_t lo,
                  std::int64_t n, std::uint32_t fy, std::uint64_t* cache) {
    const std::int64_t first = t.repeat ? (lo & t.maskX) : lo;
    std::int64_t k = 0;
    if (first >= 0 && first + n - 1 <= t.maskX) {
        const __m256i weight = _mm256_set1_epi16(static_cast<short>(fy));
        const std::uint32_t* a = rowA + first;
        const std::uint32_t* b = rowB + first;
        for (; k + 4 <= n; k += 4) {
            const __m256i va = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k)));
            const __m256i vb = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k)));
            _mm256_store_si256(reinterpret_cast<__m256i*>(cache + k), Lerp16(va, vb, weight));
        }
    }
    for (; k < n; ++k) {
        const std::int64_t column = WrapAxis(lo + k, t.repeat, t.maskX);
        cache[k] = LerpTexel(WidenTexel(rowA[column]), WidenTexel(rowB[column]), fy);
    }
}

// One pass of at most kRowPass pixels: the columns it spans blended vertically, then each pixel
// across from the two around it, eight at a time. Eight pixels' column pairs are four pairs of
// 128-bit loads; arranged as below, the lerps and the pack leave them in order.
void RowPass(const TexelSource& t, std::int64_t x, std::int64_t dx, std::int64_t y, int count, std::uint32_t* out) {
    const std::int64_t first = x >> 16, last = (x + dx * (count - 1)) >> 16;
    const std::int64_t lo = first < last ? first : last, hi = (first < last ? last : first) + 1;
    if (hi - lo + 1 > kRowPassColumns) {  // wider than the runs a row pair is taken for
        Sse2SpanKernels()->bilinearRow(t, x, dx, y, 0, count, out);
        return;
    }
    const std::uint32_t* texels = reinterpret_cast<const std::uint32_t*>(t.texels);
    const std::size_t width = static_cast<std::size_t>(t.width);
    const std::uint32_t* rowA = texels + static_cast<std::size_t>(WrapAxis(y >> 16, t.repeat, t.maskY)) * width;
    const std::uint32_t* rowB = texels + static_cast<std::size_t>(WrapAxis((y >> 16) + 1, t.repeat, t.maskY)) * width;
    alignas(32) std::uint64_t cache[kRowPassColumns + 3];
    BlendColumns(t, rowA, rowB, lo, hi - lo + 1, static_cast<std::uint32_t>((y >> 8) & 0xFF), cache);
    auto pairAt = [&cache, lo](std::int64_t position) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(cache + ((position >> 16) - lo)));
    };
    // Each pixel's weight in the four 16-bit lanes of its 64-bit group: pixels 0, 1 | 4, 5 for
    // the first lerp, 2, 3 | 6, 7 for the second (bytes 0 and 4, 8 and 12 of each half).
    const __m256i firstPair = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1,
                                               0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1);
    const __m256i secondPair = _mm256_setr_epi8(8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1,
                                                8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1);
    const __m256i byteMask = _mm256_set1_epi32(0xFF);
    __m256i xs = Steps8(x, dx);
    const __m256i stepX = Stride8(dx);
    int i = 0;
    for (; i + 8 <= count; i += 8, x += 8 * dx) {
        const __m256i a = _mm256_set_m128i(pairAt(x + 4 * dx), pairAt(x));
        const __m256i b = _mm256_set_m128i(pairAt(x + 5 * dx), pairAt(x + dx));
        const __m256i c = _mm256_set_m128i(pairAt(x + 6 * dx), pairAt(x + 2 * dx));
        const __m256i d = _mm256_set_m128i(pairAt(x + 7 * dx), pairAt(x + 3 * dx));
        const __m256i f = _mm256_and_si256(_mm256_srli_epi32(xs, 8), byteMask);
        const __m256i pixels0145 = Lerp16(_mm256_unpacklo_epi64(a, b), _mm256_unpackhi_epi64(a, b), _mm256_shuffle_epi8(f, firstPair));
        const __m256i pixels2367 = Lerp16(_mm256_unpacklo_epi64(c, d), _mm256_unpackhi_epi64(c, d), _mm256_shuffle_epi8(f, secondPair));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(pixels0145, pixels2367));
        xs = _mm256_add_epi32(xs, stepX);
    }
    for (; i < count; ++i, x += dx) {
        const std::int64_t k = (x >> 16) - lo;
        out[i] = NarrowTexel(LerpTexel(cache[k], cache[k + 1], static_cast<std::uint32_t>((x >> 8) & 0xFF)));
    }
}

// Samples of one texel row pair (dy is 0), in passes of kRowPass pixels.
void Avx2BilinearRow(const TexelSource& t, std::int64_t x, std::int64_t dx, std::int64_t y, std::int64_t, int count,
                     std::uint32_t* out) {
    if (!FitsLanes(t, x, dx, y, 0, count)) {
        Sse2SpanKernels()->bilinearRow(t, x, dx, y, 0, count, out);
        return;
    }
    for (int done = 0; done < count; done += kRowPass) {
        const int left = count - done;
        RowPass(t, x + dx * done, dx, y, left < kRowPass ? left : kRowPass, out + done);
    }
}

// Eight nearest-texel samples at the lanes' positions.
inline __m256i Point8(const int* texels, __m256i width, const TexelSource& t, __m256i xs, __m256i ys) {
    const AxisLanes ax = Axis(xs, t.repeat, t.maskX), ay = Axis(ys, t.repeat, t.maskY);
    return _mm256_i32gather_epi32(texels, _mm256_add_epi32(_mm256_mullo_epi32(ay.a, width), ax.a), 4);
}

// Nearest-texel samples eight at a time.
void Avx2Point(const TexelSource& t, std::int64_t x, std::int64_t dx, std::int64_t y, std::int64_t dy, int count,
               std::uint32_t* out) {
    if (!FitsLanes(t, x, dx, y, dy, count)) {
        PortableSpanKernels().point(t, x, dx, y, dy, count, out);
        return;
    }
    const int* texels = reinterpret_cast<const int*>(t.texels);
    const __m256i width = _mm256_set1_epi32(t.width);
    StepEight([&](__m256i xs, __m256i ys) { return Point8(texels, width, t, xs, ys); }, x, dx, y, dy, count, out);
}

// ---- Tints and blending --------------------------------------------------------------------

// Eight pixels times the tint's 16-bit lanes, over 255.
inline __m256i Modulate8(__m256i p, __m256i by) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), by));
    const __m256i hi = Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), by));
    return _mm256_packus_epi16(lo, hi);
}

// Each channel times the tint's, over 255, eight pixels at a time; the last few masked.
void Avx2Modulate(std::uint32_t* pixels, int count, std::uint32_t tint) {
    const __m256i by = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(tint)), _mm256_setzero_si256());
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i* at = reinterpret_cast<__m256i*>(pixels + i);
        _mm256_storeu_si256(at, Modulate8(_mm256_loadu_si256(at), by));
    }
    if (i < count) {
        int* at = reinterpret_cast<int*>(pixels + i);
        const __m256i mask = TailMask(count - i);
        _mm256_maskstore_epi32(at, mask, Modulate8(_mm256_maskload_epi32(at, mask), by));
    }
}

// Each pixel's alpha in all four of its 16-bit lanes.
inline __m256i AlphaLanes(__m256i widened) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(widened, 0xFF), 0xFF);
}

// Eight source pixels over eight target pixels by source alpha.
inline __m256i Alpha8(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
    const __m256i sLo = _mm256_unpacklo_epi8(s, zero), sHi = _mm256_unpackhi_epi8(s, zero);
    const __m256i aLo = AlphaLanes(sLo), aHi = AlphaLanes(sHi);
    const __m256i lo = Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(sLo, aLo),
                                                  _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(full, aLo))));
    const __m256i hi = Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(sHi, aHi),
                                                  _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(full, aHi))));
    return _mm256_packus_epi16(lo, hi);
}

// Eight source pixels times their alphas added to eight target pixels, saturating.
inline __m256i Additive8(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i sLo = _mm256_unpacklo_epi8(s, zero), sHi = _mm256_unpackhi_epi8(s, zero);
    const __m256i lo = _mm256_add_epi16(Div255x16(_mm256_mullo_epi16(sLo, AlphaLanes(sLo))), _mm256_unpacklo_epi8(d, zero));
    const __m256i hi = _mm256_add_epi16(Div255x16(_mm256_mullo_epi16(sHi, AlphaLanes(sHi))), _mm256_unpackhi_epi8(d, zero));
    return _mm256_packus_epi16(lo, hi);
}

// Source over target by source alpha, eight pixels at a time; the last few masked.
void Avx2BlendAlpha(Color32* target, const std::uint32_t* source, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i* at = reinterpret_cast<__m256i*>(target + i);
        _mm256_storeu_si256(at, Alpha8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i)), _mm256_loadu_si256(at)));
    }
    if (i < count) {
        int* at = reinterpret_cast<int*>(target + i);
        const __m256i mask = TailMask(count - i);
        const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(source + i), mask);
        _mm256_maskstore_epi32(at, mask, Alpha8(s, _mm256_maskload_epi32(at, mask)));
    }
}

// Source times its alpha added to the target, saturating, eight pixels at a time; the last few
// masked.
void Avx2BlendAdditive(Color32* target, const std::uint32_t* source, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i* at = reinterpret_cast<__m256i*>(target + i);
        _mm256_storeu_si256(at, Additive8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i)), _mm256_loadu_si256(at)));
    }
    if (i < count) {
        int* at = reinterpret_cast<int*>(target + i);
        const __m256i mask = TailMask(count - i);
        const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(source + i), mask);
        _mm256_maskstore_epi32(at, mask, Additive8(s, _mm256_maskload_epi32(at, mask)));
    }
}

// ---- Sprites -------------------------------------------------------------------------------

// Sprite rows eight pixels at a time: texels fetched one by one (on these short rows faster
// than a gather), tinted, and blended by blend8 unless all eight are transparent. Rows are
// short (about 12 pixels), so the last, partial eight are the eight that end the row, loaded
// before anything of the row is stored: where they overlap pixels already done, both give the
// same bytes. Rows of 4 to 7 pixels are two overlapping fours in one register; shorter ones are
// stored masked.
template <typename Blend8>
void SpriteRows(const SpriteBlock& block, Blend8 blend8) {
    const int count = block.count;
    const std::int32_t* c = block.columns;
    const __m256i by = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(block.tint)), _mm256_setzero_si256());
    const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    // The tinted texels at columns a[0..3] and b[0..3] of a row.
    auto fetch = [&](const int* texels, const std::int32_t* a, const std::int32_t* b) {
        const __m128i lo = _mm_setr_epi32(texels[a[0]], texels[a[1]], texels[a[2]], texels[a[3]]);
        const __m128i hi = _mm_setr_epi32(texels[b[0]], texels[b[1]], texels[b[2]], texels[b[3]]);
        return Modulate8(_mm256_set_m128i(hi, lo), by);
    };
    auto rowTexels = [&](int r) { return reinterpret_cast<const int*>(block.texels + block.rowOffsets[r]); };
    auto rowTarget = [&](int r) { return block.target + static_cast<std::ptrdiff_t>(r) * block.stride; };
    if (count >= 8) {
        const int lastAt = count - 8;
        for (int r = 0; r < block.rows; ++r) {
            const int* texels = rowTexels(r);
            Color32* target = rowTarget(r);
            __m256i* lastOut = reinterpret_cast<__m256i*>(target + lastAt);
            const __m256i lastS = fetch(texels, c + lastAt, c + lastAt + 4);
            const __m256i lastD = _mm256_loadu_si256(lastOut);
            for (int i = 0; i < lastAt; i += 8) {
                const __m256i s = fetch(texels, c + i, c + i + 4);
                if (_mm256_testz_si256(s, alphaBytes)) continue;
                __m256i* out = reinterpret_cast<__m256i*>(target + i);
                _mm256_storeu_si256(out, blend8(s, _mm256_loadu_si256(out)));
            }
            if (!_mm256_testz_si256(lastS, alphaBytes)) _mm256_storeu_si256(lastOut, blend8(lastS, lastD));
        }
        return;
    }
    if (count >= 4) {
        const int lastAt = count - 4;
        for (int r = 0; r < block.rows; ++r) {
            const __m256i s = fetch(rowTexels(r), c, c + lastAt);
            if (_mm256_testz_si256(s, alphaBytes)) continue;
            Color32* target = rowTarget(r);
            __m128i* first = reinterpret_cast<__m128i*>(target);
            __m128i* last = reinterpret_cast<__m128i*>(target + lastAt);
            const __m256i result = blend8(s, _mm256_set_m128i(_mm_loadu_si128(last), _mm_loadu_si128(first)));
            _mm_storeu_si128(last, _mm256_extracti128_si256(result, 1));
            _mm_storeu_si128(first, _mm256_castsi256_si128(result));
        }
        return;
    }
    if (count <= 0) return;
    // One to three pixels: the last column stands in for the missing ones, which are not stored.
    const std::int32_t padded[4] = {c[0], c[count > 1 ? 1 : 0], c[count > 2 ? 2 : count - 1], c[count - 1]};
    const __m256i mask = TailMask(count);
    for (int r = 0; r < block.rows; ++r) {
        const __m256i s = fetch(rowTexels(r), padded, padded);
        if (_mm256_testz_si256(_mm256_and_si256(s, mask), alphaBytes)) continue;
        int* out = reinterpret_cast<int*>(rowTarget(r));
        _mm256_maskstore_epi32(out, mask, blend8(s, _mm256_maskload_epi32(out, mask)));
    }
}

void Avx2SpriteAlpha(const SpriteBlock& block) {
    SpriteRows(block, [](__m256i s, __m256i d) { return Alpha8(s, d); });
}

void Avx2SpriteAdditive(const SpriteBlock& block) {
    SpriteRows(block, [](__m256i s, __m256i d) { return Additive8(s, d); });
}

}  // namespace

// The AVX2 table.
const SpanKernels* Avx2SpanKernels() {
    static const SpanKernels kernels{SimdLevel::Avx2, Avx2Bilinear,   Avx2BilinearRow,  Avx2Point,
                                     Avx2Modulate,   Avx2BlendAlpha, Avx2BlendAdditive,
                                     Avx2SpriteAlpha, Avx2SpriteAdditive};
    return &kernels;
}

}  // namespace engine::spanfill

#else

namespace engine::spanfill {

// This build has no AVX2 kernels.
const SpanKernels* Avx2SpanKernels() { return nullptr; }

}  // namespace engine::spanfill

#endif
