// SpanSampling: texture samples for a whole span at once, for kernels.
//
// The integer bilinear and point samplers of SpanFill read texels at per-pixel coordinates in
// 8.8 fixed point; a table turns the bytes into floats. Textures the integer samplers cannot
// read (repeat on a size that is not a power of two) fall back to Texture::Sample.
#include <array>
#include <cstring>

#include "engine/graphics/KernelContext.h"
#include "engine/graphics/SpanFill.h"
#include "engine/graphics/Texture.h"

namespace engine {

namespace {

// The 256 byte values as floats 0..1 (ByteToUnit of each).
const std::array<float, 256>& UnitTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> values{};
        for (int i = 0; i < 256; ++i) values[static_cast<std::size_t>(i)] = ByteToUnit(static_cast<std::uint8_t>(i));
        return values;
    }();
    return table;
}

constexpr int kChunk = 32;  // pixels tried as one straight run

// True when coordinates c[0..n) lie on a straight line to within 1/512 of a texel of a texture
// `size` texels across, so stepping along the line samples the same texels and weights (to the
// fixed-point step) as sampling each coordinate.
bool Straight(const float* c, int n, float size, float& step) {
    if (n < 2) {
        step = 0.0f;
        return true;
    }
    step = (c[n - 1] - c[0]) / static_cast<float>(n - 1);
    const float tolerance = 1.0f / (512.0f * size);
    // Four at a time; a NaN anywhere fails the comparison and so the test.
    using Floats = float __attribute__((vector_size(16)));
    using Masks = std::int32_t __attribute__((vector_size(16)));
    const Floats steps = {0.0f, 1.0f, 2.0f, 3.0f};
    Masks inside = {-1, -1, -1, -1};
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        Floats at;
        std::memcpy(&at, c + i, sizeof at);
        const Floats error = at - (c[0] + step * (steps + static_cast<float>(i)));
        inside &= (error <= tolerance) & (error >= -tolerance);
    }
    if ((inside[0] & inside[1] & inside[2] & inside[3]) == 0) return false;
    for (; i < n; ++i) {
        const float error = c[i] - (c[0] + step * static_cast<float>(i));
        if (!(error <= tolerance && error >= -tolerance)) return false;
    }
    return true;
}

// One fixed-point bilinear sample at a texel position times 256 (texel centres at +128).
std::uint32_t BilinearAt(const spanfill::TexelSource& source, float px, float py) {
    const int x = FloorToInt(px), y = FloorToInt(py);
    const int ix = x >> 8, iy = y >> 8;
    const int xa = source.WrapX(ix), xb = source.WrapX(ix + 1);
    const Color32* rowA = source.texels + static_cast<std::size_t>(source.WrapY(iy)) * source.width;
    const Color32* rowB = source.texels + static_cast<std::size_t>(source.WrapY(iy + 1)) * source.width;
    const std::uint32_t fx = static_cast<std::uint32_t>(x & 0xFF), fy = static_cast<std::uint32_t>(y & 0xFF);
    const std::uint64_t top = spanfill::Lerp(spanfill::Widen(spanfill::Bits(rowA[xa])), spanfill::Widen(spanfill::Bits(rowA[xb])), fx);
    const std::uint64_t bottom = spanfill::Lerp(spanfill::Widen(spanfill::Bits(rowB[xa])), spanfill::Widen(spanfill::Bits(rowB[xb])), fx);
    return spanfill::Narrow(spanfill::Lerp(top, bottom, fy));
}

}  // namespace

// Straight runs of coordinates (every span a rasterizer or Blit hands a kernel over an affine
// stretch) are stepped in fixed point; anything else is sampled pixel by pixel.
void SampleSpan(const Texture* texture, int count, const float* u, const float* v, Color* out) {
    if (texture == nullptr || !texture->HasPixels()) {
        for (int i = 0; i < count; ++i) out[i] = Color::white();
        return;
    }
    spanfill::TexelSource source;
    if (!source.Bind(texture)) {
        for (int i = 0; i < count; ++i) out[i] = texture->Sample(u[i], v[i]);
        return;
    }
    const std::array<float, 256>& unit = UnitTable();
    const float w = static_cast<float>(source.width) * 256.0f, h = static_cast<float>(source.height) * 256.0f;
    auto toColor = [&unit](std::uint32_t texel) {
#if defined(__SSE2__)
        // Bytes to floats times 1/255, exactly as ByteToUnit does it.
        (void)unit;
        const __m128i zero = _mm_setzero_si128();
        const __m128i lanes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(texel)), zero), zero);
        alignas(16) float channels[4];
        _mm_store_ps(channels, _mm_mul_ps(_mm_cvtepi32_ps(lanes), _mm_set1_ps(1.0f / 255.0f)));
        return Color(channels[0], channels[1], channels[2], channels[3]);
#else
        return Color(unit[texel & 0xFF], unit[(texel >> 8) & 0xFF], unit[(texel >> 16) & 0xFF], unit[texel >> 24]);
#endif
    };
    if (!source.bilinear) {
        for (int i = 0; i < count; ++i) {
            const int x = FloorToInt(u[i] * w) >> 8, y = FloorToInt(v[i] * h) >> 8;
            out[i] = toColor(spanfill::Bits(source.texels[static_cast<std::size_t>(source.WrapY(y)) * source.width + source.WrapX(x)]));
        }
        return;
    }
    std::uint32_t texels[kChunk];
    const spanfill::SpanKernels& kernels = spanfill::ActiveSpanKernels();
    const float tw = static_cast<float>(source.width), th = static_cast<float>(source.height);
    int i = 0;
    while (i < count) {
        const int n = count - i < kChunk ? count - i : kChunk;
        float du = 0.0f, dv = 0.0f;
        if (n >= 4 && Straight(u + i, n, tw, du) && Straight(v + i, n, th, dv)) {
            spanfill::Sample(kernels, source, u[i], du, v[i], dv, n, texels);
            for (int k = 0; k < n; ++k) out[i + k] = toColor(texels[k]);
            i += n;
            continue;
        }
        const int end = i + n;
        for (; i < end; ++i) out[i] = toColor(BilinearAt(source, u[i] * w - 128.0f, v[i] * h - 128.0f));
    }
}

}  // namespace engine
