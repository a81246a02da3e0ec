// The span kernels of every instruction-set level this machine runs against the portable ones,
// byte for byte: sampling over a table of spans (magnified, minified, rotated, repeat and
// clamp, far away, along one row pair, 1..37 pixels, unaligned; long row pair runs), tints and blends, whole
// perspective draws, and how SNOWPAINT_SIMD picks a level; opaque float spans packed four
// pixels at a time as one pixel is.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/PixelSpan.h"
#include "engine/graphics/Rasterizer.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/SpanFill.h"
#include "engine/graphics/SpanKernels.h"

using namespace engine;
using namespace engine::spanfill;
using graphicstest::GraphicsTest;

namespace {

// The levels other than portable that this build and processor run.
std::vector<const SpanKernels*> VectorLevels() {
    std::vector<const SpanKernels*> levels;
    for (SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2})
        if (const SpanKernels* kernels = SpanKernelsFor(level)) levels.push_back(kernels);
    return levels;
}

// Texels with every channel different from texel to texel and from its neighbours.
std::vector<Color32> Texels(int width, int height) {
    std::vector<Color32> texels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texels.emplace_back(static_cast<std::uint8_t>(x * 37 + y * 11), static_cast<std::uint8_t>(200 - x * 13 + y * 3),
                                static_cast<std::uint8_t>(y * 29 + x * 5), static_cast<std::uint8_t>(90 + (x * y * 7) % 166));
    return texels;
}

// A source over texels as the rasterizer binds it.
TexelSource SourceOf(const std::vector<Color32>& texels, int width, int height, bool repeat, bool bilinear) {
    TexelSource source;
    source.texels = texels.data();
    source.width = width;
    source.height = height;
    source.repeat = repeat;
    source.bilinear = bilinear;
    source.maskX = width - 1;
    source.maskY = height - 1;
    return source;
}

// Deterministic bytes.
std::vector<std::uint32_t> Noise(int count, std::uint32_t seed) {
    std::vector<std::uint32_t> values(static_cast<std::size_t>(count));
    for (std::uint32_t& v : values) {
        seed = seed * 1664525u + 1013904223u;
        v = seed;
    }
    return values;
}

// A span's start and step in texels, as 16.16.
std::int64_t Fixed(double texels) { return static_cast<std::int64_t>(std::llround(texels * 65536.0)); }

}  // namespace

TEST(SpanKernelsTest, TheMachinesLevelsAreBuiltIn) {
    EXPECT_NE(SpanKernelsFor(SimdLevel::Portable), nullptr);
#if defined(__x86_64__)
    EXPECT_NE(SpanKernelsFor(SimdLevel::Sse2), nullptr);
    // The AVX2 file must be compiled for AVX2 wherever the processor has it.
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) {
        ASSERT_NE(SpanKernelsFor(SimdLevel::Avx2), nullptr);
        EXPECT_EQ(BestSimdLevel(), SimdLevel::Avx2);
    }
#endif
    for (SimdLevel level : {SimdLevel::Portable, SimdLevel::Sse2, SimdLevel::Avx2})
        if (const SpanKernels* kernels = SpanKernelsFor(level)) {
            EXPECT_EQ(kernels->level, level);
        }
}

TEST(SpanKernelsTest, SamplingMatchesThePortableKernels) {
    struct Case {
        const char* name;
        int width, height;
        bool repeat;
        double u, v, du, dv;  // texels: first pixel, step per pixel
    };
    const Case cases[] = {
        {"magnified", 16, 16, true, 3.3, 5.7, 0.23, 0.0},
        {"magnified rotated", 16, 8, false, -1.2, 2.1, 0.19, 0.11},
        {"minified", 64, 32, true, 1.5, 2.5, 3.71, 0.4},
        {"minified clamp", 13, 7, false, -3.0, 1.0, 1.77, 0.31},
        {"rotated both ways", 32, 32, true, 30.0, 1.0, -0.83, 0.57},
        {"steep", 8, 64, false, 2.0, -4.0, 0.05, 2.3},
        {"crossing every edge", 8, 8, false, -2.5, 10.0, 0.39, -0.41},
        {"negative repeat", 16, 16, true, -40.25, -17.5, -0.61, -1.3},
        {"one texel", 1, 1, false, -0.5, 3.0, 0.7, 0.1},
        {"one texel repeat", 1, 1, true, 100.0, -3.0, 0.7, 0.1},
        {"one row", 16, 1, true, 0.5, 0.25, 0.9, 0.3},
        {"far away repeat", 16, 16, true, 1.0e9, -3.0e8, 0.37, 0.21},
        {"huge steps repeat", 32, 16, true, 5.0, 5.0, 131072.3, -9000.7},
        {"far away clamp", 16, 16, false, 1.0e9, -3.0e8, 0.37, 0.21},
        {"clamp near the lane limit", 16, 16, false, 16383.0, 2.0, 0.7, 0.02},
        {"clamp crossing the lane limit", 16, 16, false, 16380.0, -16381.0, 0.31, -0.17},
        {"huge steps clamp", 16, 16, false, -8.0, 3.0, 50000.0, -20000.0},
    };
    const std::vector<const SpanKernels*> levels = VectorLevels();
    const SpanKernels& portable = PortableSpanKernels();
    constexpr std::uint32_t kGuard = 0xDEADBEEFu;
    enum class Kind { Bilinear, Row, Point };
    for (const Case& c : cases) {
        const std::vector<Color32> texels = Texels(c.width, c.height);
        for (Kind kind : {Kind::Bilinear, Kind::Row, Kind::Point}) {
            const TexelSource source = SourceOf(texels, c.width, c.height, c.repeat, kind != Kind::Point);
            // A row pair's run keeps v; it is taken only over a bounded number of columns.
            const std::int64_t x = Fixed(c.u), y = Fixed(c.v), dx = Fixed(c.du), dy = kind == Kind::Row ? 0 : Fixed(c.dv);
            auto pick = [kind](const SpanKernels& kernels) {
                return kind == Kind::Bilinear ? kernels.bilinear : (kind == Kind::Row ? kernels.bilinearRow : kernels.point);
            };
            for (int count = 1; count <= 37; ++count) {
                if (kind == Kind::Row && ColumnsSpanned(x, dx, count) > 2 * count + 64) continue;
                std::vector<std::uint32_t> expected(static_cast<std::size_t>(count));
                pick(portable)(source, x, dx, y, dy, count, expected.data());
                if (kind == Kind::Row) {
                    // Blending vertically first moves a byte by one step at most.
                    std::vector<std::uint32_t> across(static_cast<std::size_t>(count));
                    portable.bilinear(source, x, dx, y, 0, count, across.data());
                    for (int k = 0; k < count; ++k)
                        ASSERT_TRUE(graphicstest::Near(FromBits(expected[static_cast<std::size_t>(k)]),
                                                       FromBits(across[static_cast<std::size_t>(k)]), 1))
                            << c.name << " row pair, pixel " << k;
                }
                for (const SpanKernels* level : levels)
                    for (int offset = 0; offset < 4; ++offset) {
                        std::vector<std::uint32_t> out(static_cast<std::size_t>(count + offset + 1), kGuard);
                        pick(*level)(source, x, dx, y, dy, count, out.data() + offset);
                        const char* kindName = kind == Kind::Bilinear ? " bilinear " : (kind == Kind::Row ? " row pair " : " point ");
                        const std::string where = std::string(c.name) + kindName + SimdLevelName(level->level) + " count " +
                                                  std::to_string(count) + " offset " + std::to_string(offset);
                        ASSERT_EQ(0, std::memcmp(out.data() + offset, expected.data(), expected.size() * 4)) << where;
                        ASSERT_EQ(out[static_cast<std::size_t>(count + offset)], kGuard) << where << ": wrote past the span";
                        for (int k = 0; k < offset; ++k) ASSERT_EQ(out[static_cast<std::size_t>(k)], kGuard) << where;
                    }
            }
        }
    }
}

TEST(SpanKernelsTest, LongRowPairRunsMatchThePortableKernels) {
    // Runs as long as a screen's rows, which a level may cut into passes: every pass's edge,
    // at about a texel a pixel (a tilted ground), magnified, minified, backwards, wrapping
    // and clamped at the texture's sides.
    struct Case {
        const char* name;
        int width;
        bool repeat;
        double u, du;
    };
    const Case cases[] = {
        {"a texel a pixel", 2048, false, 3.25, 1.013},
        {"magnified", 512, true, 7.6, 0.31},
        {"minified", 4096, false, 0.4, 1.93},
        {"backwards", 2048, false, 2040.5, -0.97},
        {"wrapping", 256, true, -100.3, 1.07},
        {"clamped at both sides", 1024, false, -40.2, 1.2},
    };
    const std::vector<const SpanKernels*> levels = VectorLevels();
    const SpanKernels& portable = PortableSpanKernels();
    for (const Case& c : cases) {
        const std::vector<Color32> texels = Texels(c.width, 4);
        const TexelSource source = SourceOf(texels, c.width, 4, c.repeat, true);
        const std::int64_t x = Fixed(c.u), dx = Fixed(c.du), y = Fixed(1.3);
        for (int count : {255, 256, 257, 263, 511, 512, 777, 1920}) {
            if (ColumnsSpanned(x, dx, count) > 2 * count + 64) continue;
            std::vector<std::uint32_t> expected(static_cast<std::size_t>(count));
            portable.bilinearRow(source, x, dx, y, 0, count, expected.data());
            for (const SpanKernels* level : levels) {
                std::vector<std::uint32_t> out(static_cast<std::size_t>(count) + 1, 0xDEADBEEFu);
                level->bilinearRow(source, x, dx, y, 0, count, out.data());
                for (int k = 0; k < count; ++k)
                    ASSERT_EQ(out[static_cast<std::size_t>(k)], expected[static_cast<std::size_t>(k)])
                        << c.name << " " << SimdLevelName(level->level) << " count " << count << " pixel " << k;
                ASSERT_EQ(out[static_cast<std::size_t>(count)], 0xDEADBEEFu) << c.name << ": wrote past the run";
            }
        }
    }
}

TEST(SpanKernelsTest, PortableBilinearWeighsTheFourNearestTexels) {
    // The reference itself, on a 2x2 texture whose texels differ in one channel each.
    const std::vector<Color32> texels = {Color32(0, 0, 0, 0), Color32(200, 0, 0, 0), Color32(0, 100, 0, 0),
                                         Color32(0, 0, 255, 0)};
    const TexelSource source = SourceOf(texels, 2, 2, false, true);
    std::uint32_t out[3];
    // Halfway between all four; a quarter of the way right and three quarters up; right of and
    // below the texture (clamped to the bottom right texel).
    PortableBilinear(source, Fixed(0.5), 0, Fixed(0.5), 0, 1, out);
    PortableBilinear(source, Fixed(0.25), 0, Fixed(0.75), 0, 1, out + 1);
    PortableBilinear(source, Fixed(7.0), 0, Fixed(-3.0), 0, 1, out + 2);
    EXPECT_EQ(FromBits(out[0]), Color32(50, 25, 64, 0));
    // Bottom row at 1/4: (50, 0, 0); top row: (0, 75, 64); 3/4 of the way between them.
    EXPECT_EQ(FromBits(out[1]), Color32(13, 56, 48, 0));
    EXPECT_EQ(FromBits(out[2]), Color32(200, 0, 0, 0));
}

TEST(SpanKernelsTest, TintsAndBlendsMatchThePortableKernels) {
    const std::vector<const SpanKernels*> levels = VectorLevels();
    const SpanKernels& portable = PortableSpanKernels();
    // Opaque, transparent and in-between sources, over targets with saturating sums.
    std::vector<std::uint32_t> source = Noise(48, 7), target = Noise(48, 99);
    source[0] |= 0xFF000000u;
    source[1] &= 0x00FFFFFFu;
    source[5] = 0xFFFFFFFFu;
    target[5] = 0xFFF0F0F0u;
    const std::uint32_t tints[] = {0xFFFFFFFFu, 0x00000000u, 0x80FF4010u, 0x7F01FEC3u};
    for (int count = 1; count <= 37; ++count)
        for (int offset = 0; offset < 4; ++offset) {
            const std::size_t n = static_cast<std::size_t>(count + offset);
            for (std::uint32_t tint : tints) {
                std::vector<std::uint32_t> expected(source.begin(), source.begin() + static_cast<long>(n));
                portable.modulate(expected.data() + offset, count, tint);
                for (const SpanKernels* level : levels) {
                    std::vector<std::uint32_t> pixels(source.begin(), source.begin() + static_cast<long>(n) + 1);
                    level->modulate(pixels.data() + offset, count, tint);
                    ASSERT_EQ(0, std::memcmp(pixels.data(), expected.data(), n * 4))
                        << "modulate " << SimdLevelName(level->level) << " count " << count << " tint " << std::hex << tint;
                    ASSERT_EQ(pixels[n], source[n]) << "modulate wrote past the span";
                }
            }
            for (bool additive : {false, true}) {
                std::vector<Color32> expected(n + 1);
                for (std::size_t k = 0; k <= n; ++k) expected[k] = FromBits(target[k]);
                (additive ? portable.blendAdditive : portable.blendAlpha)(expected.data() + offset, source.data() + offset, count);
                for (const SpanKernels* level : levels) {
                    std::vector<Color32> pixels(expected.size());
                    for (std::size_t k = 0; k <= n; ++k) pixels[k] = FromBits(target[k]);
                    (additive ? level->blendAdditive : level->blendAlpha)(pixels.data() + offset, source.data() + offset, count);
                    ASSERT_EQ(pixels, expected)
                        << (additive ? "additive " : "alpha ") << SimdLevelName(level->level) << " count " << count;
                }
            }
        }
    // The reference on known values: white at half alpha over black, added to grey.
    Color32 over[1] = {Color32(0, 0, 0, 255)}, added[1] = {Color32(200, 100, 0, 255)};
    const std::uint32_t halfWhite = 0x80FFFFFFu;
    portable.blendAlpha(over, &halfWhite, 1);
    portable.blendAdditive(added, &halfWhite, 1);
    EXPECT_EQ(over[0], Color32(128, 128, 128, 191));
    EXPECT_EQ(added[0], Color32(255, 228, 128, 255));
}

TEST(SpanKernelsTest, SpriteRowsAreTheSampleTintAndBlendOfThePortableKernels) {
    // A texture with transparent texels among the others, sampled at uneven, repeating columns
    // over rows of 1..37 pixels; a guard ring of target pixels around the block must stay.
    constexpr int kTexture = 16, kRows = 3, kStride = 48;
    std::vector<Color32> texels = Texels(kTexture, kTexture);
    for (std::size_t k = 0; k < texels.size(); k += 3) texels[k].a = 0;
    const TexelSource source = SourceOf(texels, kTexture, kTexture, false, false);
    const std::vector<std::uint32_t> backdrop = Noise(kStride * (kRows + 2), 5);
    const std::uint32_t tints[] = {0xFFFFFFFFu, 0x80FF4010u, 0x01FFFFFFu, 0x00FFFFFFu};
    // Columns past a row's end point at an opaque texel, so a kernel that reads or writes past
    // the row shows.
    std::vector<std::int32_t> columns(48, 1);
    const std::int32_t rowOffsets[kRows] = {3 * kTexture, 0, 15 * kTexture};
    for (int count = 1; count <= 37; ++count) {
        for (int i = 0; i < count; ++i) columns[static_cast<std::size_t>(i)] = (i * 7 + i * i / 5) % kTexture;
        for (std::uint32_t tint : tints)
            for (bool additive : {false, true}) {
                auto run = [&](const SpanKernels& kernels) {
                    std::vector<Color32> target(backdrop.size());
                    for (std::size_t k = 0; k < backdrop.size(); ++k) target[k] = FromBits(backdrop[k]);
                    SpriteBlock block;
                    block.target = target.data() + kStride + 5;
                    block.stride = kStride;
                    block.texels = source.texels;
                    block.columns = columns.data();
                    block.rowOffsets = rowOffsets;
                    block.count = count;
                    block.rows = kRows;
                    block.tint = tint;
                    (additive ? kernels.spriteAdditive : kernels.spriteAlpha)(block);
                    return target;
                };
                // The reference: point samples, the tint, then the blend, row by row.
                std::vector<Color32> expected(backdrop.size());
                for (std::size_t k = 0; k < backdrop.size(); ++k) expected[k] = FromBits(backdrop[k]);
                for (int r = 0; r < kRows; ++r) {
                    std::vector<std::uint32_t> samples(static_cast<std::size_t>(count));
                    for (int i = 0; i < count; ++i)
                        samples[static_cast<std::size_t>(i)] = Bits(texels[static_cast<std::size_t>(rowOffsets[r] + columns[static_cast<std::size_t>(i)])]);
                    PortableModulate(samples.data(), count, tint);
                    Color32* row = expected.data() + kStride * (r + 1) + 5;
                    (additive ? PortableBlendAdditive : PortableBlendAlpha)(row, samples.data(), count);
                }
                ASSERT_EQ(run(PortableSpanKernels()), expected) << "portable count " << count << " tint " << std::hex << tint;
                for (const SpanKernels* level : VectorLevels())
                    ASSERT_EQ(run(*level), expected)
                        << SimdLevelName(level->level) << (additive ? " additive" : " alpha") << " count " << count << " tint "
                        << std::hex << tint;
            }
    }
}

TEST_F(GraphicsTest, PerspectiveDrawsAreTheSameAtEveryLevel) {
    // A ground plane tilted away to near the horizon (w from 1 to 40), through the rasterizer's
    // integer perspective path, repeat and clamp, bilinear and point, blended and tinted.
    struct Case {
        const char* shader;
        FilterMode filter;
        TextureWrapMode wrap;
        int textureSize;
        Color tint;
    };
    const Case cases[] = {
        {"Unlit/Texture", FilterMode::Bilinear, TextureWrapMode::Repeat, 32, Color::white()},
        {"Particles/Alpha Blended", FilterMode::Bilinear, TextureWrapMode::Clamp, 16, Color(0.8f, 0.6f, 1.0f, 0.7f)},
        {"Particles/Additive", FilterMode::Bilinear, TextureWrapMode::Repeat, 8, Color(1.0f, 0.5f, 0.5f, 0.9f)},
        {"Particles/Alpha Blended", FilterMode::Point, TextureWrapMode::Repeat, 16, Color::white()},
    };
    const SimdLevel before = ActiveSpanKernels().level;
    constexpr int kSize = 97;
    for (const Case& c : cases) {
        auto texture = std::make_unique<Texture2D>(c.textureSize, c.textureSize);
        texture->SetPixels32(Texels(c.textureSize, c.textureSize));
        texture->SetFilterMode(c.filter);
        texture->SetWrapMode(c.wrap);
        Material material(Shader::Find(c.shader));
        material.SetMainTexture(texture.get());
        material.SetColor(c.tint);
        auto draw = [&](RenderTexture& target) {
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    target.Row(y)[x] = Color32(static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 2), 90, 255);
            // Near corners at the bottom, far corners high up and far away; texture repeated 6 times.
            const float w[4] = {1.0f, 40.0f, 40.0f, 1.0f};
            const float xs[4] = {-1.3f, -0.9f, 0.95f, 1.2f}, ys[4] = {-1.1f, 0.9f, 0.9f, -1.1f};
            const float us[4] = {-0.2f, -0.2f, 5.8f, 5.8f}, vs[4] = {0.1f, 40.0f, 40.0f, 0.1f};
            ClipVertex quad[4];
            for (int k = 0; k < 4; ++k) {
                quad[k].position = Vector4(xs[k] * w[k], ys[k] * w[k], 0.5f * w[k], w[k]);
                quad[k].u = us[k];
                quad[k].v = vs[k];
                quad[k].color = Color::white();
            }
            const int indices[6] = {0, 1, 2, 0, 2, 3};
            const KernelContext context(&material, nullptr);
            Rasterizer::DrawTriangles(target, Viewport{0, 0, kSize, kSize}, *material.GetShader()->Pass(0), context, quad, 4,
                                      indices, 6);
        };
        ASSERT_TRUE(UseSimdLevel(SimdLevel::Portable));
        RenderTexture expected(kSize, kSize, 24);
        expected.Create();
        draw(expected);
        for (const SpanKernels* level : VectorLevels()) {
            ASSERT_TRUE(UseSimdLevel(level->level));
            RenderTexture image(kSize, kSize, 24);
            image.Create();
            draw(image);
            int differing = 0;
            for (int y = 0; y < kSize; ++y)
                differing += std::memcmp(image.Row(y), expected.Row(y), kSize * 4) != 0;
            EXPECT_EQ(differing, 0) << c.shader << " " << SimdLevelName(level->level) << ": rows differ";
        }
        // The plane covers most of the target: the draw must have changed it.
        EXPECT_NE(graphicstest::PixelOf(expected, kSize / 2, kSize / 3), Color32(96, 64, 90, 255)) << c.shader;
    }
    UseSimdLevel(before);
}

TEST(SpanKernelsTest, TheEnvironmentNamesALevelOrGetsTheBest) {
    const SimdLevel best = BestSimdLevel();
    EXPECT_EQ(ResolveSimdLevel(nullptr), best);
    EXPECT_EQ(ResolveSimdLevel(""), best);
    EXPECT_EQ(ResolveSimdLevel("portable"), SimdLevel::Portable);
    for (const char* name : {"avx512", "AVX2", "sse2 ", "fast"}) EXPECT_EQ(ResolveSimdLevel(name), best) << name;
    if (SpanKernelsFor(SimdLevel::Sse2) != nullptr) {
        EXPECT_EQ(ResolveSimdLevel("sse2"), SimdLevel::Sse2);
    }
    EXPECT_EQ(ResolveSimdLevel("avx2"), SpanKernelsFor(SimdLevel::Avx2) != nullptr ? SimdLevel::Avx2 : best);
    SimdLevel parsed = SimdLevel::Portable;
    for (SimdLevel level : {SimdLevel::Portable, SimdLevel::Sse2, SimdLevel::Avx2}) {
        ASSERT_TRUE(ParseSimdLevel(SimdLevelName(level), parsed));
        EXPECT_EQ(parsed, level);
    }
    // A level the machine lacks is refused and leaves the one in use.
    const SimdLevel before = ActiveSpanKernels().level;
    if (SpanKernelsFor(SimdLevel::Avx2) == nullptr) {
        EXPECT_FALSE(UseSimdLevel(SimdLevel::Avx2));
        EXPECT_EQ(ActiveSpanKernels().level, before);
    }
}

TEST(WriteSpanTest, OpaqueSpansPackEveryPixelAsPackColor) {
    // Rounding boundaries, out-of-range values and NaN in every channel position, over spans
    // whose length is and is not a multiple of four.
    const float values[] = {-1.0f, -0.0f, 0.0f, 0.5f / 255.0f, 1.5f / 255.0f, 0.5f, 127.5f / 255.0f,
                            254.5f / 255.0f, 1.0f, 1.5f, 1.0e30f, std::nanf("")};
    constexpr int kValues = sizeof(values) / sizeof(values[0]);
    std::vector<Color> source;
    for (int i = 0; i < 40; ++i)
        source.emplace_back(values[i % kValues], values[(i * 5 + 1) % kValues], values[(i * 7 + 2) % kValues],
                            values[(i * 11 + 3) % kValues]);
    for (int count = 1; count <= 13; ++count) {
        std::vector<Color32> target(static_cast<std::size_t>(count) + 1, Color32(1, 2, 3, 4));
        WriteSpan(target.data(), source.data() + count, count, BlendMode::Opaque);
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(target[static_cast<std::size_t>(i)], PackColor(source[static_cast<std::size_t>(count + i)]))
                << "count " << count << " pixel " << i;
        EXPECT_EQ(target.back(), Color32(1, 2, 3, 4)) << "wrote past the span";
    }
}
