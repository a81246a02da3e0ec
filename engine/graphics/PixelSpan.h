// PixelSpan: per-thread scratch arrays for spans and the blending of kernel output into a row.
//
// Every thread that fills spans (the caller and the workers) keeps one SpanScratch; its arrays
// grow to the widest span seen and are then reused, so steady drawing allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"

namespace engine {

// Working arrays of one thread.
struct SpanScratch {
    std::vector<float> u, v, w, depth;   // per-pixel inputs
    std::vector<Color> color, out;       // vertex colours, kernel results
    std::vector<std::uint8_t> visible;   // depth-test results

    // Makes every array hold at least count entries.
    void Reserve(int count) {
        if (static_cast<int>(u.size()) >= count) return;
        const std::size_t n = static_cast<std::size_t>(count);
        u.resize(n);
        v.resize(n);
        w.resize(n);
        depth.resize(n);
        color.resize(n, Color::white());
        out.resize(n);
        visible.resize(n);
    }
    // The calling thread's scratch.
    static SpanScratch& ForThisThread() {
        static thread_local SpanScratch scratch;
        return scratch;
    }
};

// A float colour as a texel, all four channels at once (the same rounding as ToColor32).
inline Color32 PackColor(const Color& c) {
#if defined(__SSE2__)
    static_assert(sizeof(Color) == 4 * sizeof(float), "Color is four packed floats");
    __m128 v = _mm_loadu_ps(&c.r);
    v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1.0f));  // max gives 0 for NaN
    const __m128i bytes = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
    const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(bytes, bytes), _mm_setzero_si128());
    const std::uint32_t bits = static_cast<std::uint32_t>(_mm_cvtsi128_si32(packed));
    return Color32(static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits >> 16),
                   static_cast<std::uint8_t>(bits >> 24));
#else
    using Floats = float __attribute__((vector_size(16)));
    using Ints = std::int32_t __attribute__((vector_size(16)));
    Floats v = {c.r, c.g, c.b, c.a};
    v = v > 0.0f ? v : 0.0f;  // NaN reads as 0
    v = v < 1.0f ? v : 1.0f;
    const Ints bytes = __builtin_convertvector(v * 255.0f + 0.5f, Ints);
    return Color32(static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                   static_cast<std::uint8_t>(bytes[2]), static_cast<std::uint8_t>(bytes[3]));
#endif
}

// Blends count kernel results into a row of the target.
inline void WriteSpan(Color32* target, const Color* source, int count, BlendMode blend) {
    switch (blend) {
        case BlendMode::Opaque: {
            int i = 0;
#if defined(__SSE2__)
            // Four pixels at a time, each exactly as PackColor rounds it.
            const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
            const __m128 scale = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f);
            for (; i + 4 <= count; i += 4) {
                __m128i bytes[4];
                for (int k = 0; k < 4; ++k) {
                    const __m128 v = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(&source[i + k].r), zero), one);  // max gives 0 for NaN
                    bytes[k] = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, scale), half));
                }
                const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(bytes[0], bytes[1]), _mm_packs_epi32(bytes[2], bytes[3]));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), packed);
            }
#endif
            for (; i < count; ++i) target[i] = PackColor(source[i]);
            break;
        }
        case BlendMode::Alpha:
            for (int i = 0; i < count; ++i) {
                const Color& s = source[i];
                const float a = s.a < 0.0f ? 0.0f : (s.a > 1.0f ? 1.0f : s.a);
                const float keep = (1.0f - a) * (1.0f / 255.0f);
                Color32& d = target[i];
                d = Color32(UnitToByte(s.r * a + d.r * keep), UnitToByte(s.g * a + d.g * keep),
                            UnitToByte(s.b * a + d.b * keep), UnitToByte(s.a * a + d.a * keep));
            }
            break;
        case BlendMode::Additive:
            for (int i = 0; i < count; ++i) {
                const Color& s = source[i];
                const float a = s.a < 0.0f ? 0.0f : (s.a > 1.0f ? 1.0f : s.a);
                constexpr float k = 1.0f / 255.0f;
                Color32& d = target[i];
                d = Color32(UnitToByte(s.r * a + d.r * k), UnitToByte(s.g * a + d.g * k), UnitToByte(s.b * a + d.b * k),
                            UnitToByte(s.a * a + d.a * k));
            }
            break;
    }
}

}  // namespace engine
