// The rasterizer's integer paths for the built-in kernels against the same kernels run through
// the float kernel path, rectangles against their two triangles, and stable images across
// thread counts and texture changes.
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "GraphicsTestSupport.h"
#include "engine/graphics/BuiltinKernels.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/PixelSpan.h"
#include "engine/graphics/Rasterizer.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/SpanKernels.h"

using namespace engine;
using graphicstest::GraphicsTest;
using graphicstest::Near;
using graphicstest::PixelOf;
using spanfill::BestSimdLevel;
using spanfill::SimdLevel;
using spanfill::UseSimdLevel;

namespace {

// Vertex colour x _Color x _MainTex with its tiling, written out here so the rasterizer does
// not recognise it: the float reference of the built-in tinted kernel.
void ReferenceTintedKernel(const KernelContext& context, const FragmentSpan& span) {
    const Texture* texture = context.mainTexture;
    const Vector4 st = context.mainTextureST;
    for (int i = 0; i < span.count; ++i) {
        const Color sample = texture != nullptr && texture->HasPixels()
                                 ? texture->Sample(span.u[i] * st.x + st.z, span.v[i] * st.y + st.w)
                                 : Color::white();
        span.out[i] = context.mainColor * span.color[i] * sample;
    }
}

const ShaderRegistration referenceAlpha("Test/ReferenceAlpha",
                                        {{{ReferenceTintedKernel, BlendMode::Alpha, true, false, CullMode::Off}}, {}, 3000});
const ShaderRegistration referenceAdditive(
    "Test/ReferenceAdditive", {{{ReferenceTintedKernel, BlendMode::Additive, true, false, CullMode::Off}}, {}, 3000});
const ShaderRegistration referenceOpaque("Test/ReferenceOpaque",
                                         {{{ReferenceTintedKernel, BlendMode::Opaque, true, true, CullMode::Off}}, {}, 2000});

// A texture with a different colour and alpha in every texel.
std::unique_ptr<Texture2D> Pattern(int width, int height) {
    auto texture = std::make_unique<Texture2D>(width, height);
    std::vector<Color32> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.emplace_back(static_cast<std::uint8_t>(x * 37 + y * 11), static_cast<std::uint8_t>(200 - x * 13),
                                static_cast<std::uint8_t>(y * 29), static_cast<std::uint8_t>(90 + (x * y * 7) % 160));
    texture->SetPixels32(pixels);
    return texture;
}

// A target filled with a gradient, so blending shows.
std::unique_ptr<RenderTexture> Backdrop(int size) {
    auto target = std::make_unique<RenderTexture>(size, size, 24);
    target->Create();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            target->Row(y)[x] = Color32(static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 100, 255);
    return target;
}

// Clip-space corners of a quad over the pixels (x0, y0)..(x1, y1) of a size x size target at
// depth z and with the given w (w scales x, y and z so the projection stays put).
void QuadCorners(ClipVertex* quad, float size, float x0, float y0, float x1, float y1, float z, const float w[4],
                 Color colour) {
    const float xs[4] = {x0, x0, x1, x1}, ys[4] = {y0, y1, y1, y0};
    const float us[4] = {0, 0, 1, 1}, vs[4] = {0, 1, 1, 0};
    for (int k = 0; k < 4; ++k) {
        const float nx = xs[k] / size * 2.0f - 1.0f, ny = ys[k] / size * 2.0f - 1.0f;
        quad[k].position = Vector4(nx * w[k], ny * w[k], z * w[k], w[k]);
        quad[k].u = us[k] * 1.5f - 0.25f;  // reaches past the edges: wrap and clamp show
        quad[k].v = vs[k] * 1.5f - 0.25f;
        quad[k].color = colour;
    }
}

// Every pixel within `tolerance` byte steps.
::testing::AssertionResult SameImage(const RenderTexture& a, const RenderTexture& b, int tolerance) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const ::testing::AssertionResult near = Near(PixelOf(a, x, y), PixelOf(b, x, y), tolerance);
            if (!near) return ::testing::AssertionFailure() << "at " << x << "," << y << ": " << near.message();
        }
    return ::testing::AssertionSuccess();
}

const float kFlat[4] = {1, 1, 1, 1};

}  // namespace

TEST_F(GraphicsTest, IntegerPathsMatchTheFloatKernels) {
    struct Case {
        const char* fast;
        const char* reference;
        FilterMode filter;
        TextureWrapMode wrap;
        int textureSize;
        Color tint, vertex;
        Vector4 st;
        float w[4];
    };
    const Case cases[] = {
        {"Particles/Alpha Blended", "Test/ReferenceAlpha", FilterMode::Bilinear, TextureWrapMode::Clamp, 8,
         Color(1, 1, 1, 1), Color(1, 1, 1, 1), {1, 1, 0, 0}, {1, 1, 1, 1}},
        {"Particles/Alpha Blended", "Test/ReferenceAlpha", FilterMode::Bilinear, TextureWrapMode::Repeat, 8,
         Color(0.8f, 0.5f, 1, 0.7f), Color(1, 0.9f, 0.6f, 0.9f), {2, 1.5f, 0.1f, -0.3f}, {1, 1, 1, 1}},
        {"Particles/Alpha Blended", "Test/ReferenceAlpha", FilterMode::Point, TextureWrapMode::Repeat, 4,
         Color(1, 1, 1, 1), Color(0.5f, 1, 1, 1), {1, 1, 0, 0}, {1, 1, 1, 1}},
        {"Particles/Additive", "Test/ReferenceAdditive", FilterMode::Bilinear, TextureWrapMode::Clamp, 16,
         Color(1, 0.6f, 0.6f, 1), Color(1, 1, 1, 0.8f), {1, 1, 0, 0}, {1, 1, 1, 1}},
        // Perspective: w differs per corner.
        {"Particles/Alpha Blended", "Test/ReferenceAlpha", FilterMode::Bilinear, TextureWrapMode::Repeat, 8,
         Color(1, 1, 1, 1), Color(1, 1, 1, 1), {1, 1, 0, 0}, {1, 3, 3, 1}},
    };
    for (const Case& c : cases) {
        auto texture = Pattern(c.textureSize, c.textureSize);
        texture->SetFilterMode(c.filter);
        texture->SetWrapMode(c.wrap);
        auto fastTarget = Backdrop(48), referenceTarget = Backdrop(48);
        for (auto [shaderName, target] : {std::pair{c.fast, fastTarget.get()}, {c.reference, referenceTarget.get()}}) {
            Material material(Shader::Find(shaderName));
            material.SetMainTexture(texture.get());
            material.SetColor(c.tint);
            material.SetVector("_MainTex_ST", c.st);
            ClipVertex quad[4];
            QuadCorners(quad, 48.0f, 3.3f, 5.7f, 44.2f, 41.5f, 0.25f, c.w, c.vertex);
            const int indices[6] = {0, 1, 2, 0, 2, 3};
            const KernelContext context(&material, nullptr);
            Rasterizer::DrawTriangles(*target, Viewport{0, 0, 48, 48}, *material.GetShader()->Pass(0), context, quad, 4,
                                      indices, 6);
        }
        // The integer path rounds the sample, the tint and the blend to bytes one after the
        // other (and steps perspective in short straight runs): two steps at most.
        EXPECT_TRUE(SameImage(*fastTarget, *referenceTarget, 2)) << c.fast << " texture " << c.textureSize;
    }
}

TEST_F(GraphicsTest, RectanglesCoverExactlyThePixelsOfTheirTwoTriangles) {
    // Edges on pixel centres, between them, sub-pixel rectangles and ones past the viewport.
    const Rect rects[] = {{2.5f, 3.5f, 4.0f, 5.0f}, {2.0f, 3.0f, 7.25f, 1.75f}, {10.1f, 10.1f, 0.3f, 0.3f},
                          {10.4f, 10.4f, 0.3f, 0.3f}, {-3.0f, 20.0f, 9.0f, 30.0f}, {0.0f, 0.0f, 32.0f, 32.0f}};
    for (const Rect& r : rects) {
        RenderTexture asQuads(32, 32), asTriangles(32, 32);
        asQuads.Clear(false, true, Color(0, 0, 0, 1));
        asTriangles.Clear(false, true, Color(0, 0, 0, 1));
        Material material(Shader::Find("Particles/Additive"));
        const KernelContext context(&material, nullptr);
        const ShaderPass& pass = *material.GetShader()->Pass(0);
        ClipVertex quad[4];
        QuadCorners(quad, 32.0f, r.XMin(), r.YMin(), r.XMax(), r.YMax(), 0.5f, kFlat, Color(0.5f, 0.5f, 0.5f, 1));
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        Rasterizer::DrawQuads(asQuads, Viewport{0, 0, 32, 32}, pass, context, quad, 1);
        Rasterizer::DrawTriangles(asTriangles, Viewport{0, 0, 32, 32}, pass, context, quad, 4, indices, 6);
        EXPECT_TRUE(SameImage(asQuads, asTriangles, 0)) << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
}

TEST_F(GraphicsTest, SpritesAreFilledAsTheirRowsWouldBeOneByOne) {
    // A point-sampled, tinted sprite is filled whole by the sprite kernel, unless the depth
    // buffer hides part of a row: then that row goes the general way. An opaque column drawn in
    // front of the sprite's last pixel of every row sends every row the general way; drawn
    // behind, none. Every other pixel must be the same byte for byte, and the same at every
    // kernel level.
    auto texture = Pattern(16, 16);
    texture->SetFilterMode(FilterMode::Point);
    struct Case {
        const char* shader;
        TextureWrapMode wrap;
        float x0, y0, x1, y1;
    };
    const Case cases[] = {{"Particles/Alpha Blended", TextureWrapMode::Clamp, 3.3f, 5.7f, 44.2f, 41.5f},
                          {"Particles/Additive", TextureWrapMode::Repeat, 10.5f, 2.25f, 13.75f, 30.0f},
                          {"Particles/Alpha Blended", TextureWrapMode::Repeat, 7.0f, 7.0f, 9.5f, 9.0f}};
    const SimdLevel best = BestSimdLevel();
    for (const Case& c : cases) {
        texture->SetWrapMode(c.wrap);
        std::vector<std::unique_ptr<RenderTexture>> results;
        for (SimdLevel level : {SimdLevel::Portable, SimdLevel::Sse2, SimdLevel::Avx2}) {
            if (!UseSimdLevel(level)) continue;
            for (float occluderDepth : {0.9f, 0.1f}) {
                auto target = Backdrop(48);
                Material column(Shader::Find("Unlit/Color"));
                column.SetColor(Color(0.1f, 0.9f, 0.2f, 1));
                ClipVertex occluder[4];
                const float right = std::ceil(c.x1 - 0.5f) - 0.5f;  // the sprite's last pixel column, centre
                QuadCorners(occluder, 48.0f, right - 0.5f, 0.0f, right + 0.5f, 48.0f, occluderDepth, kFlat, Color::white());
                const int indices[6] = {0, 1, 2, 0, 2, 3};
                Rasterizer::DrawTriangles(*target, Viewport{0, 0, 48, 48}, *column.GetShader()->Pass(0),
                                          KernelContext(&column, nullptr), occluder, 4, indices, 6);
                Material material(Shader::Find(c.shader));
                material.SetMainTexture(texture.get());
                material.SetColor(Color(0.9f, 0.7f, 1.0f, 0.8f));
                material.SetVector("_MainTex_ST", Vector4(1.5f, 2.0f, 0.1f, -0.2f));
                ClipVertex quad[4];
                QuadCorners(quad, 48.0f, c.x0, c.y0, c.x1, c.y1, 0.5f, kFlat, Color(1.0f, 0.8f, 0.6f, 0.7f));
                Rasterizer::DrawQuads(*target, Viewport{0, 0, 48, 48}, *material.GetShader()->Pass(0),
                                      KernelContext(&material, nullptr), quad, 1);
                // The column itself differs: paint it over in both.
                for (int y = 0; y < 48; ++y) target->Row(y)[static_cast<int>(right)] = Color32(0, 0, 0, 255);
                results.push_back(std::move(target));
            }
        }
        UseSimdLevel(best);
        for (std::size_t k = 1; k < results.size(); ++k)
            EXPECT_TRUE(SameImage(*results[0], *results[k], 0)) << c.shader << " at " << c.x0 << "," << c.y0 << ", image " << k;
    }
}

// The built-in tinted kernel, alpha blended, writing depth: sprites of it write their depth.
const ShaderRegistration depthWritingParticles(
    "Test/DepthWritingParticles",
    {{{builtin::TintedTextureKernel, BlendMode::Alpha, true, true, CullMode::Off}},
     {{"_MainTex", PropertyType::Texture, {}},
      {"_Color", PropertyType::Vector, {1.0f, 1.0f, 1.0f, 1.0f}},
      {"_MainTex_ST", PropertyType::Vector, {1.0f, 1.0f, 0.0f, 0.0f}}},
     3000});

TEST_F(GraphicsTest, ASpriteWritesItsDepthOnlyWhereItIsSeen) {
    // An opaque column in front of the sprite's last pixel of every row: those rows go the
    // general way, and the column must keep its nearer depth; the rest takes the sprite's.
    auto texture = Pattern(16, 16);
    texture->SetFilterMode(FilterMode::Point);
    auto target = Backdrop(48);
    Material column(Shader::Find("Unlit/Color"));
    ClipVertex occluder[4];
    QuadCorners(occluder, 48.0f, 30.0f, 0.0f, 31.0f, 48.0f, 0.1f, kFlat, Color::white());
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    Rasterizer::DrawTriangles(*target, Viewport{0, 0, 48, 48}, *column.GetShader()->Pass(0), KernelContext(&column, nullptr),
                              occluder, 4, indices, 6);
    Material material(Shader::Find("Test/DepthWritingParticles"));
    material.SetMainTexture(texture.get());
    ClipVertex quad[4];
    QuadCorners(quad, 48.0f, 10.0f, 10.0f, 31.0f, 20.0f, 0.5f, kFlat, Color(1.0f, 0.8f, 0.6f, 0.7f));
    Rasterizer::DrawQuads(*target, Viewport{0, 0, 48, 48}, *material.GetShader()->Pass(0), KernelContext(&material, nullptr),
                          quad, 1);
    const float* depth = target->DepthData();
    for (int y = 10; y < 20; ++y) {
        EXPECT_FLOAT_EQ(depth[y * 48 + 30], 0.55f) << "the column at row " << y;
        EXPECT_FLOAT_EQ(depth[y * 48 + 12], 0.75f) << "the sprite at row " << y;
    }
}

TEST_F(GraphicsTest, ScreenAlignedTexturingIsTheSameOnAnyNumberOfThreads) {
    auto texture = Pattern(16, 16);
    Material material(Shader::Find("Unlit/Texture"));
    material.SetMainTexture(texture.get());
    auto draw = [&](RenderTexture& target) {
        const KernelContext context(&material, nullptr);
        ClipVertex quads[8];
        QuadCorners(quads, 96.0f, 1.3f, 2.2f, 94.6f, 93.1f, 0.5f, kFlat, Color::white());
        QuadCorners(quads + 4, 96.0f, 20.5f, 10.5f, 60.25f, 80.75f, 0.25f, kFlat, Color::white());
        Rasterizer::DrawQuads(target, Viewport{0, 0, 96, 96}, *material.GetShader()->Pass(0), context, quads, 2);
    };
    auto one = Backdrop(96), many = Backdrop(96);
    draw(*one);
    Graphics::SetThreadCount(4);
    draw(*many);
    Graphics::SetThreadCount(1);
    EXPECT_TRUE(SameImage(*one, *many, 0));
}

TEST_F(GraphicsTest, ATextureChangedBetweenDrawsIsSampledAfresh) {
    // Rows of the texture are cached while a draw runs; the next draw must see new texels.
    // (A pass without culling, so the quad is one rectangle and its rows stay cached.)
    auto texture = Pattern(8, 8);
    Material material(Shader::Find("Unlit/Transparent"));
    material.SetMainTexture(texture.get());
    RenderTexture target(32, 32, 24);
    auto draw = [&] {
        target.Clear(true, true, Color::black());
        const KernelContext context(&material, nullptr);
        ClipVertex quad[4];
        QuadCorners(quad, 32.0f, 0, 0, 32, 32, 0.5f, kFlat, Color::white());
        for (ClipVertex& corner : quad) corner.v = corner.v > 0.5f ? 0.55f : 0.45f;  // texel rows 3 and 4 only
        Rasterizer::DrawQuads(target, Viewport{0, 0, 32, 32}, *material.GetShader()->Pass(0), context, quad, 1);
    };
    draw();
    texture->SetPixels32(std::vector<Color32>(64, Color32(10, 20, 30, 255)));
    draw();
    EXPECT_EQ(PixelOf(target, 16, 16), Color32(10, 20, 30, 255));
    EXPECT_EQ(PixelOf(target, 3, 29), Color32(10, 20, 30, 255));
}

TEST_F(GraphicsTest, SampleSpanMatchesSampleWithinAByteStep) {
    struct Case {
        int width, height;
        FilterMode filter;
        TextureWrapMode wrap;
    };
    const Case cases[] = {{8, 8, FilterMode::Bilinear, TextureWrapMode::Repeat}, {8, 4, FilterMode::Bilinear, TextureWrapMode::Clamp},
                          {4, 4, FilterMode::Point, TextureWrapMode::Repeat},    {5, 3, FilterMode::Point, TextureWrapMode::Clamp},
                          {6, 5, FilterMode::Bilinear, TextureWrapMode::Repeat}};  // not a power of two: the fallback
    // Straight runs across both edges and beyond (stepped in fixed point), then a wobble
    // (sampled pixel by pixel).
    std::vector<float> u, v;
    for (int i = 0; i < 200; ++i) {
        u.push_back(-1.3f + 0.0173f * static_cast<float>(i));
        v.push_back(2.1f - 0.0231f * static_cast<float>(i));
    }
    for (int i = 0; i < 100; ++i) {
        u.push_back(0.5f + 0.3f * std::sin(static_cast<float>(i) * 0.7f));
        v.push_back(0.4f + 0.2f * std::cos(static_cast<float>(i) * 1.3f));
    }
    for (const Case& c : cases) {
        auto texture = Pattern(c.width, c.height);
        texture->SetFilterMode(c.filter);
        texture->SetWrapMode(c.wrap);
        std::vector<Color> out(u.size());
        SampleSpan(texture.get(), static_cast<int>(u.size()), u.data(), v.data(), out.data());
        for (std::size_t i = 0; i < u.size(); ++i)
            ASSERT_TRUE(Near(ToColor32(out[i]), ToColor32(texture->Sample(u[i], v[i])), 1)) << c.width << "x" << c.height << " at " << i;
    }
    Color none[2];
    SampleSpan(nullptr, 2, u.data(), v.data(), none);
    EXPECT_EQ(ToColor32(none[1]), Color32(255, 255, 255, 255));
}

TEST(PackColorTest, PacksExactlyAsToColor32) {
    // Every byte's own value and the rounding boundaries next to it, plus out-of-range and NaN.
    std::vector<float> values = {-1.0f, -0.0f, 1.5f, 1.0e30f, -1.0e30f, std::nanf("")};
    for (int b = 0; b < 256; ++b)
        for (float offset : {-0.5001f, -0.4999f, 0.0f, 0.4999f, 0.5001f}) values.push_back((static_cast<float>(b) + offset) / 255.0f);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Color c(values[i], values[(i + 1) % values.size()], values[(i + 7) % values.size()], values[(i + 13) % values.size()]);
        ASSERT_EQ(PackColor(c), ToColor32(c)) << i;
    }
}

// Draws of more primitives than one set-up batch are set up in pieces on the worker pool: the
// pieces must come back in submission order (the last quad lies on top) and give the same
// bytes on any number of threads, for quads, rectangles, tilted and clipped ones, and for
// plain triangles.
TEST_F(GraphicsTest, LargeDrawsAreTheSameInSubmissionOrderOnAnyNumberOfThreads) {
    Material material(Shader::Find("Particles/Alpha Blended"));
    const ShaderPass& pass = *material.GetShader()->Pass(0);
    const int quadCount = 1100;
    std::vector<ClipVertex> quads(static_cast<std::size_t>(quadCount) * 4);
    for (int q = 0; q < quadCount; ++q) {
        ClipVertex* quad = &quads[static_cast<std::size_t>(q) * 4];
        const float x = static_cast<float>((q * 37) % 90) - 8.0f, y = static_cast<float>((q * 53) % 90) - 8.0f;
        const float tilted[4] = {1.0f, 1.25f, 1.0f, 0.8f};
        const Color colour(static_cast<float>(q % 7) / 6.0f, static_cast<float>(q % 5) / 4.0f, 0.5f,
                           q % 3 == 0 ? 1.0f : 0.6f);
        QuadCorners(quad, 96.0f, x, y, x + 6.5f + static_cast<float>(q % 9), y + 5.5f + static_cast<float>(q % 11), 0.5f,
                    q % 4 == 0 ? tilted : kFlat, colour);
    }
    // The first quad covers the whole target, the last one a patch, both opaque.
    QuadCorners(quads.data(), 96.0f, 0.0f, 0.0f, 96.0f, 96.0f, 0.5f, kFlat, Color::red());
    QuadCorners(&quads[static_cast<std::size_t>(quadCount - 1) * 4], 96.0f, 40.0f, 40.0f, 50.0f, 50.0f, 0.5f, kFlat,
                Color::blue());
    std::vector<int> indices;
    for (int q = 0; q < quadCount; ++q)
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(q * 4 + k);
    const KernelContext context(&material, nullptr);
    auto drawQuads = [&](RenderTexture& target) {
        Rasterizer::DrawQuads(target, Viewport{0, 0, 96, 96}, pass, context, quads.data(), quadCount);
    };
    auto drawTriangles = [&](RenderTexture& target) {
        Rasterizer::DrawTriangles(target, Viewport{0, 0, 96, 96}, pass, context, quads.data(), quadCount * 4,
                                  indices.data(), static_cast<int>(indices.size()));
    };
    for (const auto& draw : {std::function<void(RenderTexture&)>(drawQuads), std::function<void(RenderTexture&)>(drawTriangles)}) {
        auto one = Backdrop(96), many = Backdrop(96);
        Graphics::SetThreadCount(1);
        draw(*one);
        Graphics::SetThreadCount(3);
        draw(*many);
        Graphics::SetThreadCount(1);
        EXPECT_TRUE(SameImage(*one, *many, 0));
        EXPECT_TRUE(Near(PixelOf(*many, 45, 45), Color32(0, 0, 255, 255), 0));
    }
    // The large draw's bands, listed chunk by chunk, against the same quads drawn as small
    // draws one after the other (each listed whole on the calling thread).
    auto inPieces = Backdrop(96), whole = Backdrop(96);
    Graphics::SetThreadCount(3);
    drawQuads(*whole);
    for (int first = 0; first < quadCount; first += 100)
        Rasterizer::DrawQuads(*inPieces, Viewport{0, 0, 96, 96}, pass, context, &quads[static_cast<std::size_t>(first) * 4],
                              std::min(100, quadCount - first));
    Graphics::SetThreadCount(1);
    EXPECT_TRUE(SameImage(*inPieces, *whole, 0));
}

// A large draw whose first set-up chunk keeps nothing (every quad of it off the target) draws
// what its visible quads drawn alone draw, after a small draw that banded from its own rows.
TEST_F(GraphicsTest, ALargeDrawWhoseFirstChunkIsEmptyDrawsItsVisibleQuads) {
    Material material(Shader::Find("Particles/Alpha Blended"));
    const ShaderPass& pass = *material.GetShader()->Pass(0);
    const int hidden = 300, shown = 200;
    std::vector<ClipVertex> quads(static_cast<std::size_t>(hidden + shown) * 4);
    for (int q = 0; q < hidden + shown; ++q) {
        const float x = q < hidden ? 200.0f : static_cast<float>((q * 29) % 80), y = static_cast<float>((q * 41) % 80) + 4.0f;
        QuadCorners(&quads[static_cast<std::size_t>(q) * 4], 96.0f, x, y, x + 9.0f, y + 7.0f, 0.5f, kFlat,
                    Color(static_cast<float>(q % 5) / 4.0f, 0.4f, 0.8f, 0.7f));
    }
    const KernelContext context(&material, nullptr);
    auto all = Backdrop(96), visible = Backdrop(96);
    Graphics::SetThreadCount(2);
    for (RenderTexture* target : {all.get(), visible.get()}) {
        // A one-chunk draw first, in rows far from the top.
        Rasterizer::DrawQuads(*target, Viewport{0, 0, 96, 96}, pass, context, &quads[static_cast<std::size_t>(hidden) * 4], 1);
    }
    Rasterizer::DrawQuads(*all, Viewport{0, 0, 96, 96}, pass, context, quads.data(), hidden + shown);
    Rasterizer::DrawQuads(*visible, Viewport{0, 0, 96, 96}, pass, context, &quads[static_cast<std::size_t>(hidden) * 4], shown);
    Graphics::SetThreadCount(1);
    EXPECT_TRUE(SameImage(*all, *visible, 0));
}
