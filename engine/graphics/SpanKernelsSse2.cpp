// SpanKernelsSse2: the span kernels four pixels at a time with SSE2, which every x86-64 has.
//
// Texel positions step in 32-bit lanes (SpanFill's FitsLanes says when that is exact; other
// spans go to the portable kernels). Clamping is done on the 16.16 positions themselves: a
// position left of texel 0 or right of the last texel samples that texel alone whatever its
// weight, so clamping it to (-1, last) changes no byte. Texels are fetched one by one (SSE2 has
// no gather); the weights and lerps run on eight 16-bit lanes, which hold every intermediate
// exactly, so the bytes are the portable kernels' bytes. Off x86-64 the file is empty and the
// table is null.
#include "engine/graphics/SpanKernels.h"

#if defined(__x86_64__) && defined(__SSE2__)

#include <emmintrin.h>

#include <cstring>
#include <vector>

#include "engine/graphics/SpanFill.h"

namespace engine::spanfill {

namespace {

// ---- Lane helpers --------------------------------------------------------------------------

// Lanes of v clamped to lo..hi (SSE2 has no 32-bit min and max).
inline __m128i Clamp32(__m128i v, __m128i lo, __m128i hi) {
    const __m128i below = _mm_cmplt_epi32(v, lo);
    v = _mm_or_si128(_mm_and_si128(below, lo), _mm_andnot_si128(below, v));
    const __m128i above = _mm_cmpgt_epi32(v, hi);
    return _mm_or_si128(_mm_and_si128(above, hi), _mm_andnot_si128(above, v));
}

// Four per-pixel weights (32-bit lanes) spread over the 16-bit lanes of pixels 0, 1 (lo) and 2, 3 (hi).
inline void SpreadWeights(__m128i f, __m128i& lo, __m128i& hi) {
    const __m128i f16 = _mm_packs_epi32(f, f);           // f0 f1 f2 f3 f0 f1 f2 f3
    const __m128i pairs = _mm_unpacklo_epi16(f16, f16);  // f0 f0 f1 f1 f2 f2 f3 f3
    lo = _mm_unpacklo_epi32(pairs, pairs);
    hi = _mm_unpackhi_epi32(pairs, pairs);
}

// (a * (256 - f) + b * f + 128) >> 8 per 16-bit lane, as 256 * a + (b - a) * f: the true value
// fits 16 bits, so wrapping arithmetic gives it exactly.
inline __m128i Lerp16(__m128i a, __m128i b, __m128i f) {
    const __m128i sum = _mm_add_epi16(_mm_slli_epi16(a, 8), _mm_mullo_epi16(_mm_sub_epi16(b, a), f));
    return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
}

// Every 16-bit lane (at most 255 * 255 + 255 * 255) divided by 255, rounded.
inline __m128i Div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// The 16.16 positions x, x + d, x + 2d, x + 3d in 32-bit lanes (wrapping).
inline __m128i Steps4(std::int64_t x, std::int64_t d) {
    const std::uint32_t x0 = static_cast<std::uint32_t>(x), d0 = static_cast<std::uint32_t>(d);
    return _mm_setr_epi32(static_cast<int>(x0), static_cast<int>(x0 + d0), static_cast<int>(x0 + 2 * d0),
                          static_cast<int>(x0 + 3 * d0));
}

// Texel indices along one axis: a is the texel at or left of the position, b the next one.
struct AxisLanes {
    __m128i a, b, weight;
};

// The two texels and the weight of four positions along an axis of size mask + 1.
inline AxisLanes Axis(__m128i position, bool repeat, int mask) {
    const __m128i maskLanes = _mm_set1_epi32(mask);
    AxisLanes lanes;
    lanes.weight = _mm_and_si128(_mm_srli_epi32(position, 8), _mm_set1_epi32(0xFF));
    if (repeat) {
        const __m128i whole = _mm_srai_epi32(position, 16);
        lanes.a = _mm_and_si128(whole, maskLanes);
        lanes.b = _mm_and_si128(_mm_add_epi32(whole, _mm_set1_epi32(1)), maskLanes);
        return lanes;
    }
    position = Clamp32(position, _mm_set1_epi32(-65536), _mm_set1_epi32(mask << 16));
    const __m128i whole = _mm_srai_epi32(position, 16);                 // -1 .. mask
    lanes.a = _mm_andnot_si128(_mm_srai_epi32(whole, 31), whole);       // max(whole, 0)
    const __m128i next = _mm_add_epi32(whole, _mm_set1_epi32(1));       // 0 .. mask + 1
    lanes.b = _mm_add_epi32(next, _mm_cmpgt_epi32(next, maskLanes));   // min(next, mask)
    return lanes;
}

// ---- Sampling ------------------------------------------------------------------------------

// Four bilinear samples at the lanes' positions.
inline __m128i Bilinear4(const TexelSource& t, __m128i xs, __m128i ys) {
    const AxisLanes ax = Axis(xs, t.repeat, t.maskX), ay = Axis(ys, t.repeat, t.maskY);
    alignas(16) std::int32_t xa[4], xb[4], ya[4], yb[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(xa), ax.a);
    _mm_store_si128(reinterpret_cast<__m128i*>(xb), ax.b);
    _mm_store_si128(reinterpret_cast<__m128i*>(ya), ay.a);
    _mm_store_si128(reinterpret_cast<__m128i*>(yb), ay.b);
    alignas(16) std::uint32_t tl[4], tr[4], bl[4], br[4];
    const std::uint32_t* texels = reinterpret_cast<const std::uint32_t*>(t.texels);
    const std::size_t width = static_cast<std::size_t>(t.width);
    for (int k = 0; k < 4; ++k) {
        const std::uint32_t* rowA = texels + static_cast<std::size_t>(ya[k]) * width;
        const std::uint32_t* rowB = texels + static_cast<std::size_t>(yb[k]) * width;
        tl[k] = rowA[xa[k]];
        tr[k] = rowA[xb[k]];
        bl[k] = rowB[xa[k]];
        br[k] = rowB[xb[k]];
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i vtl = _mm_load_si128(reinterpret_cast<const __m128i*>(tl));
    const __m128i vtr = _mm_load_si128(reinterpret_cast<const __m128i*>(tr));
    const __m128i vbl = _mm_load_si128(reinterpret_cast<const __m128i*>(bl));
    const __m128i vbr = _mm_load_si128(reinterpret_cast<const __m128i*>(br));
    __m128i fxLo, fxHi, fyLo, fyHi;
    SpreadWeights(ax.weight, fxLo, fxHi);
    SpreadWeights(ay.weight, fyLo, fyHi);
    const __m128i topLo = Lerp16(_mm_unpacklo_epi8(vtl, zero), _mm_unpacklo_epi8(vtr, zero), fxLo);
    const __m128i topHi = Lerp16(_mm_unpackhi_epi8(vtl, zero), _mm_unpackhi_epi8(vtr, zero), fxHi);
    const __m128i bottomLo = Lerp16(_mm_unpacklo_epi8(vbl, zero), _mm_unpacklo_epi8(vbr, zero), fxLo);
    const __m128i bottomHi = Lerp16(_mm_unpackhi_epi8(vbl, zero), _mm_unpackhi_epi8(vbr, zero), fxHi);
    return _mm_packus_epi16(Lerp16(topLo, bottomLo, fyLo), Lerp16(topHi, bottomHi, fyHi));
}

// A four-lane sampler run along a span (positions x + i * dx, y + i * dy); the last, partial
// four go through a local buffer.
template <typename SampleFour>
void StepFour(SampleFour sample, std::int64_t x, std::int64_t dx, std::int64_t y, std::int64_t dy, int count,
              std::uint32_t* out) {
    __m128i xs = Steps4(x, dx), ys = Steps4(y, dy);
    const __m128i stepX = _mm_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(dx) * 4u));
    const __m128i stepY = _mm_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(dy) * 4u));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), sample(xs, ys));
        xs = _mm_add_epi32(xs, stepX);
        ys = _mm_add_epi32(ys, stepY);
    }
    if (i < count) {
        alignas(16) std::uint32_t last[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(last), sample(xs, ys));
        std::memcpy(out + i, last, static_cast<std::size_t>(count - i) * 4);
    }
}

// Bilinear samples four at a time.
void Sse2Bilinear(const TexelSource& t, std::int64_t x, std::int64_t dx, std::int64_t y, std::int64_t dy, int count,
                  std::uint32_t* out) {
    if (!FitsLanes(t, x, dx, y, dy, count)) {
        PortableBilinear(t, x, dx, y, dy, count, out);
        return;
    }
    StepFour([&](__m128i xs, __m128i ys) { return Bilinear4(t, xs, ys); }, x, dx, y, dy, count, out);
}

// The row pair blended vertically (weight fy in every lane) for texel columns lo .. lo + n - 1,
// each a widened texel of four 16-bit lanes, as PortableBilinearRow's cache holds them.
void BlendRowPair(const TexelSource& t, const std::uint32_t* rowA, const std::uint32_t* rowB, std::int64_t lo, std::size_t n,
                  __m128i fy, std::uint64_t* cache) {
    const std::int64_t first = t.repeat ? (lo & t.maskX) : lo;
    const bool contiguous = first >= 0 && first + static_cast<std::int64_t>(n) - 1 <= t.maskX;
    const __m128i zero = _mm_setzero_si128();
    std::size_t k = 0;
    if (contiguous) {
        // Four columns at a time straight from the rows.
        const std::uint32_t* a = rowA + first;
        const std::uint32_t* b = rowB + first;
        for (; k + 4 <= n; k += 4) {
            const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k));
            const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(cache + k), Lerp16(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero), fy));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(cache + k + 2),
                             Lerp16(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero), fy));
        }
    }
    const std::uint32_t weight = static_cast<std::uint32_t>(_mm_cvtsi128_si32(fy) & 0xFF);
    for (; k < n; ++k) {
        const int column = t.WrapX(lo + static_cast<std::int64_t>(k));
        cache[k] = Lerp(Widen(rowA[column]), Widen(rowB[column]), weight);
    }
}

// Samples of one texel row pair: the pair blended vertically once per texel column (as
// PortableBilinearRow does), then each pixel across from the two columns around it, four at a
// time, with no gather: the two columns of a pixel are one 16-byte load.
void Sse2BilinearRow(const TexelSource& t, std::int64_t x, std::int64_t dx, std::int64_t y, std::int64_t, int count,
                     std::uint32_t* out) {
    if (!FitsLanes(t, x, dx, y, 0, count)) {
        PortableBilinearRow(t, x, dx, y, 0, count, out);
        return;
    }
    const std::int64_t first = x >> 16, last = (x + dx * (count - 1)) >> 16;
    const std::int64_t lo = first < last ? first : last, hi = (first < last ? last : first) + 1;
    const std::uint32_t* texels = reinterpret_cast<const std::uint32_t*>(t.texels);
    const std::uint32_t* rowA = texels + static_cast<std::size_t>(t.WrapY(y >> 16)) * static_cast<std::size_t>(t.width);
    const std::uint32_t* rowB = texels + static_cast<std::size_t>(t.WrapY((y >> 16) + 1)) * static_cast<std::size_t>(t.width);
    std::vector<std::uint64_t>& cache = RowCache();
    const std::size_t n = static_cast<std::size_t>(hi - lo + 1);
    if (cache.size() < n) cache.resize(n);
    BlendRowPair(t, rowA, rowB, lo, n, _mm_set1_epi16(static_cast<short>((y >> 8) & 0xFF)), cache.data());
    const std::uint64_t* c = cache.data();
    __m128i xs = Steps4(x, dx);
    const __m128i stepX = _mm_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(dx) * 4u));
    const __m128i byteMask = _mm_set1_epi32(0xFF);
    auto pairAt = [c, lo](std::int64_t position) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + ((position >> 16) - lo)));
    };
    int i = 0;
    for (; i + 4 <= count; i += 4, x += 4 * dx) {
        const __m128i p0 = pairAt(x), p1 = pairAt(x + dx), p2 = pairAt(x + 2 * dx), p3 = pairAt(x + 3 * dx);
        __m128i fLo, fHi;
        SpreadWeights(_mm_and_si128(_mm_srli_epi32(xs, 8), byteMask), fLo, fHi);
        const __m128i lo01 = Lerp16(_mm_unpacklo_epi64(p0, p1), _mm_unpackhi_epi64(p0, p1), fLo);
        const __m128i lo23 = Lerp16(_mm_unpacklo_epi64(p2, p3), _mm_unpackhi_epi64(p2, p3), fHi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo01, lo23));
        xs = _mm_add_epi32(xs, stepX);
    }
    for (; i < count; ++i, x += dx) {
        const std::size_t k = static_cast<std::size_t>((x >> 16) - lo);
        out[i] = Narrow(Lerp(c[k], c[k + 1], static_cast<std::uint32_t>((x >> 8) & 0xFF)));
    }
}

// Four nearest-texel samples at the lanes' positions.
inline __m128i Point4(const TexelSource& t, __m128i xs, __m128i ys) {
    const AxisLanes ax = Axis(xs, t.repeat, t.maskX), ay = Axis(ys, t.repeat, t.maskY);
    alignas(16) std::int32_t column[4], row[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(column), ax.a);
    _mm_store_si128(reinterpret_cast<__m128i*>(row), ay.a);
    const std::uint32_t* texels = reinterpret_cast<const std::uint32_t*>(t.texels);
    const std::size_t width = static_cast<std::size_t>(t.width);
    alignas(16) std::uint32_t picked[4];
    for (int k = 0; k < 4; ++k) picked[k] = texels[static_cast<std::size_t>(row[k]) * width + static_cast<std::size_t>(column[k])];
    return _mm_load_si128(reinterpret_cast<const __m128i*>(picked));
}

// Nearest-texel samples four at a time.
void Sse2Point(const TexelSource& t, std::int64_t x, std::int64_t dx, std::int64_t y, std::int64_t dy, int count,
               std::uint32_t* out) {
    if (!FitsLanes(t, x, dx, y, dy, count)) {
        PortablePoint(t, x, dx, y, dy, count, out);
        return;
    }
    StepFour([&](__m128i xs, __m128i ys) { return Point4(t, xs, ys); }, x, dx, y, dy, count, out);
}

// ---- Tints and blending --------------------------------------------------------------------

// Each channel times the tint's, over 255, four pixels at a time.
void Sse2Modulate(std::uint32_t* pixels, int count, std::uint32_t tint) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i by = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(tint)), zero);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
        const __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), by));
        const __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), by));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), _mm_packus_epi16(lo, hi));
    }
    for (; i < count; ++i) pixels[i] = ModulatePixel(pixels[i], tint);
}

// Each pixel's alpha in all four of its 16-bit lanes.
inline __m128i AlphaLanes(__m128i widened) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(widened, 0xFF), 0xFF); }

// Four source pixels over four target pixels by source alpha.
inline __m128i Alpha4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    const __m128i aLo = AlphaLanes(sLo), aHi = AlphaLanes(sHi);
    const __m128i lo = Div255x8(_mm_add_epi16(_mm_mullo_epi16(sLo, aLo),
                                              _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, aLo))));
    const __m128i hi = Div255x8(_mm_add_epi16(_mm_mullo_epi16(sHi, aHi),
                                              _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, aHi))));
    return _mm_packus_epi16(lo, hi);
}

// Four source pixels times their alphas added to four target pixels, saturating.
inline __m128i Additive4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    const __m128i lo = _mm_add_epi16(Div255x8(_mm_mullo_epi16(sLo, AlphaLanes(sLo))), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = _mm_add_epi16(Div255x8(_mm_mullo_epi16(sHi, AlphaLanes(sHi))), _mm_unpackhi_epi8(d, zero));
    return _mm_packus_epi16(lo, hi);
}

// Source over target by source alpha, four pixels at a time.
void Sse2BlendAlpha(Color32* target, const std::uint32_t* source, int count) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(target + i);
        _mm_storeu_si128(at, Alpha4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i)), _mm_loadu_si128(at)));
    }
    for (; i < count; ++i) target[i] = AlphaPixel(target[i], source[i]);
}

// Source times its alpha added to the target, saturating, four pixels at a time.
void Sse2BlendAdditive(Color32* target, const std::uint32_t* source, int count) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(target + i);
        _mm_storeu_si128(at, Additive4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i)), _mm_loadu_si128(at)));
    }
    for (; i < count; ++i) target[i] = AdditivePixel(target[i], source[i]);
}

// ---- Sprites -------------------------------------------------------------------------------

// Sprite rows four pixels at a time: the texels fetched one by one, tinted, and blended by
// blend4 unless all four are transparent. The last, partial four of a row are the four that
// end it, loaded before anything of the row is stored (where they overlap pixels already done,
// both give the same bytes); rows of fewer than four pixels go through onePixel.
template <typename Blend4, typename OnePixel>
void SpriteRows(const SpriteBlock& block, Blend4 blend4, OnePixel onePixel) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i by = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(block.tint)), zero);
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const std::int32_t* c = block.columns;
    const int count = block.count;
    // The tinted texels at columns c[i .. i + 3] of a row.
    auto fetch = [&](const std::uint32_t* texels, int i) {
        const __m128i s = _mm_setr_epi32(static_cast<int>(texels[c[i]]), static_cast<int>(texels[c[i + 1]]),
                                         static_cast<int>(texels[c[i + 2]]), static_cast<int>(texels[c[i + 3]]));
        return _mm_packus_epi16(Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), by)),
                                Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), by)));
    };
    auto visible = [&](__m128i s) { return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaBytes), zero)) != 0xFFFF; };
    for (int r = 0; r < block.rows; ++r) {
        Color32* target = block.target + static_cast<std::ptrdiff_t>(r) * block.stride;
        const std::uint32_t* texels = reinterpret_cast<const std::uint32_t*>(block.texels + block.rowOffsets[r]);
        if (count < 4) {
            for (int i = 0; i < count; ++i) {
                const std::uint32_t s = ModulatePixel(texels[c[i]], block.tint);
                if ((s >> 24) != 0) target[i] = onePixel(target[i], s);
            }
            continue;
        }
        const int lastAt = count - 4;
        __m128i* lastOut = reinterpret_cast<__m128i*>(target + lastAt);
        const __m128i lastS = fetch(texels, lastAt);
        const __m128i lastD = _mm_loadu_si128(lastOut);
        for (int i = 0; i < lastAt; i += 4) {
            const __m128i s = fetch(texels, i);
            if (!visible(s)) continue;
            __m128i* at = reinterpret_cast<__m128i*>(target + i);
            _mm_storeu_si128(at, blend4(s, _mm_loadu_si128(at)));
        }
        if (visible(lastS)) _mm_storeu_si128(lastOut, blend4(lastS, lastD));
    }
}

void Sse2SpriteAlpha(const SpriteBlock& block) {
    SpriteRows(
        block, [](__m128i s, __m128i d) { return Alpha4(s, d); }, [](Color32 d, std::uint32_t s) { return AlphaPixel(d, s); });
}

void Sse2SpriteAdditive(const SpriteBlock& block) {
    SpriteRows(
        block, [](__m128i s, __m128i d) { return Additive4(s, d); },
        [](Color32 d, std::uint32_t s) { return AdditivePixel(d, s); });
}

}  // namespace

// The SSE2 table.
const SpanKernels* Sse2SpanKernels() {
    static const SpanKernels kernels{SimdLevel::Sse2, Sse2Bilinear,   Sse2BilinearRow,  Sse2Point,
                                     Sse2Modulate,   Sse2BlendAlpha, Sse2BlendAdditive,
                                     Sse2SpriteAlpha, Sse2SpriteAdditive};
    return &kernels;
}

}  // namespace engine::spanfill

#else

namespace engine::spanfill {

// No SSE2 off x86-64.
const SpanKernels* Sse2SpanKernels() { return nullptr; }

}  // namespace engine::spanfill

#endif
