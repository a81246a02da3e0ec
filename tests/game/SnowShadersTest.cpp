// The brush and snow-surface kernels, run the way the game runs them: full-texture blits
// through a material's pass 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "SnowTestSupport.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"
#include "game/SnowShaders.h"

using engine::Color;
using engine::Color32;
using engine::RenderTexture;
using gametest::PixelSet;
using gametest::RedPixels;
using gametest::TouchedPixels;
using Snowpaint::SnowShaders;

namespace {

class SnowShadersTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner = std::make_unique<engine::HeadlessRunner>();
        engine::Graphics::SetThreadCount(1);
        brush = std::make_unique<engine::Material>(engine::Shader::Find(SnowShaders::Brush));
        surface = std::make_unique<engine::Material>(engine::Shader::Find(SnowShaders::Surface));
    }
    void TearDown() override {
        engine::RenderTexture::SetActive(nullptr);
        engine::RenderTexture::ReleaseAllTemporary();
        runner.reset();
    }

    // A created render texture filled with one colour.
    static std::unique_ptr<RenderTexture> Filled(int size, Color32 fill) {
        auto texture = std::make_unique<RenderTexture>(size, size);
        texture->Create();
        for (int i = 0; i < size * size; ++i) texture->Data()[i] = fill;
        return texture;
    }
    // Sets the stroke from a to b in pixel units of a canvas of the given size.
    void SetStroke(int size, double ax, double ay, double bx, double by, double radiusPixels) {
        const float s = static_cast<float>(size);
        brush->SetVector("_BrushPos", {static_cast<float>(bx) / s, static_cast<float>(by) / s, static_cast<float>(ax) / s,
                                       static_cast<float>(ay) / s});
        brush->SetFloat("_BrushSize", static_cast<float>(2.0 * radiusPixels) / s);
    }
    // The surface colour of a 4 x 4 blit with the given mask red, dot and normal.
    Color32 SurfaceColour(float maskRed, Color dot, Color normal) {
        engine::Texture2D mask(4, 4, engine::TextureFormat::RGBA32, false), dots(4, 4, engine::TextureFormat::RGBA32, false),
            normals(4, 4, engine::TextureFormat::RGBA32, false);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                mask.SetPixel(x, y, Color(maskRed, 0, 0, maskRed));
                dots.SetPixel(x, y, dot);
                normals.SetPixel(x, y, normal);
            }
        surface->SetTexture("_DrawMaskTex", &mask);
        surface->SetTexture("_NormalMap", &normals);
        RenderTexture target(4, 4);
        target.Create();
        engine::Graphics::Blit(&dots, &target, surface.get(), 0);
        return target.Row(1)[1];
    }

    std::unique_ptr<engine::HeadlessRunner> runner;
    std::unique_ptr<engine::Material> brush;
    std::unique_ptr<engine::Material> surface;
};

const Color kFlat(0.5f, 0.5f, 1.0f, 1.0f);     // a normal facing straight out
const Color kNoDot(0, 0, 0, 0);
const Color kSlateDot(44 / 255.0f, 58 / 255.0f, 74 / 255.0f, 1.0f);

}  // namespace

// Red above zero exactly where a pixel's centre lies within the radius, whichever way the
// stroke runs, for blits texel for texel and for blits from a source of another size, on one
// thread and on several.
TEST_F(SnowShadersTest, StrokeTouchesExactlyThePixelsWithinItsRadius) {
    struct Case {
        const char* name;
        double ax, ay, bx, by, radius;
    };
    const std::vector<Case> cases = {
        {"dot", 10.5, 11.5, 10.5, 11.5, 2.3},
        {"horizontal", 3.0, 6.0, 20.0, 6.0, 1.7},
        {"diagonal", 2.2, 3.1, 19.4, 21.7, 2.6},
        {"diagonal the other way", 19.4, 21.7, 2.2, 3.1, 2.6},
        {"partly off the canvas", -5.0, 12.0, 4.0, 30.0, 3.1},
        {"wider than the canvas", 12.0, 12.0, 12.0, 12.0, 40.0},
    };
    for (const int threads : {1, 4}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(threads);
            engine::Graphics::SetThreadCount(threads);
            const PixelSet expected = TouchedPixels(24, 24, c.ax, c.ay, c.bx, c.by, c.radius);
            SetStroke(24, c.ax, c.ay, c.bx, c.by, c.radius);
            auto source = Filled(24, {0, 0, 0, 0});
            auto target = Filled(24, {9, 9, 9, 9});
            engine::Graphics::Blit(source.get(), target.get(), brush.get(), 0);
            EXPECT_EQ(RedPixels(*target), expected) << "aligned";

            auto smaller = Filled(12, {0, 0, 0, 0});  // sampled, not copied texel for texel
            engine::Graphics::Blit(smaller.get(), target.get(), brush.get(), 0);
            EXPECT_EQ(RedPixels(*target), expected) << "sampled";
        }
    }
}

TEST_F(SnowShadersTest, StrokeKeepsTheSourceAndOnlyRaisesRedAndAlpha) {
    auto source = Filled(16, {0, 90, 180, 30});
    source->Row(8)[8] = {200, 90, 180, 30};   // a strong earlier stroke under the new one's rim
    source->Row(3)[3] = {77, 1, 2, 3};        // away from the stroke
    SetStroke(16, 6.5, 8.5, 6.5, 8.5, 2.0);   // (8, 8)'s centre lies 1.5 pixels away, in the rim
    RenderTexture target(16, 16);
    target.Create();
    engine::Graphics::Blit(source.get(), &target, brush.get(), 0);
    const Color32 centre = target.Row(8)[6];
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.a, 255);
    EXPECT_EQ(centre.g, 90);
    EXPECT_EQ(centre.b, 180);
    EXPECT_EQ(target.Row(8)[8].r, 200);        // max, not replace: the rim is weaker than 200
    const Color32 away = target.Row(3)[3];
    EXPECT_EQ(away.r, 77);
    EXPECT_EQ(away.g, 1);
    EXPECT_EQ(away.b, 2);
    EXPECT_EQ(away.a, 3);
}

TEST_F(SnowShadersTest, StrokeIsSolidInsideAndFadesTowardsItsRim) {
    SetStroke(32, 16.0, 16.5, 16.0, 16.5, 8.0);
    auto source = Filled(32, {0, 0, 0, 0});
    RenderTexture target(32, 32);
    target.Create();
    engine::Graphics::Blit(source.get(), &target, brush.get(), 0);
    const Color32* row = target.Row(16);
    EXPECT_EQ(row[16].r, 255);
    EXPECT_EQ(row[18].r, 255);                 // 2.5 pixels out: inside the solid part
    EXPECT_GT(row[22].r, 0);                   // 6.5 pixels out: in the rim
    EXPECT_LT(row[22].r, 255);
    for (int x = 16; x < 31; ++x) EXPECT_GE(row[x].r, row[x + 1].r) << x;
    EXPECT_EQ(row[24].r, 0);                   // 8.5 pixels out
}

TEST_F(SnowShadersTest, ZeroBrushSizeCopiesTheSource) {
    auto source = Filled(8, {10, 20, 30, 40});
    SetStroke(8, 4.0, 4.0, 4.0, 4.0, 0.0);
    RenderTexture target(8, 8);
    target.Create();
    engine::Graphics::Blit(source.get(), &target, brush.get(), 0);
    for (int i = 0; i < 64; ++i) {
        const Color32 p = target.Data()[i];
        ASSERT_TRUE(p.r == 10 && p.g == 20 && p.b == 30 && p.a == 40) << i;
    }
}

TEST_F(SnowShadersTest, SnowIsNearWhiteAndCoolInTheShadeOfItsGrain) {
    const Color32 lit = SurfaceColour(0.0f, kNoDot, kFlat);
    EXPECT_GT(lit.r, 200);
    EXPECT_GT(lit.b, lit.r);                   // a faint cool blue
    EXPECT_EQ(lit.a, 255);
    const Color32 shaded = SurfaceColour(0.0f, kNoDot, Color(0.9f, 0.2f, 0.7f, 1.0f));  // tilted away
    EXPECT_LT(shaded.r + shaded.g + shaded.b, lit.r + lit.g + lit.b);
    EXPECT_GT(shaded.b - shaded.r, lit.b - lit.r);  // bluer in the shade
}

TEST_F(SnowShadersTest, MeltIsWarmYellowDarkerAtTheRimWithTheGrainShowing) {
    const Color32 melt = SurfaceColour(1.0f, kNoDot, kFlat);
    EXPECT_GT(melt.r, melt.g);
    EXPECT_GT(melt.g, melt.b + 80);            // warm yellow, not white
    const Color32 rim = SurfaceColour(0.5f, kNoDot, kFlat);
    EXPECT_LT(rim.r + rim.g, melt.r + melt.g);  // darker where the mask is half way
    EXPECT_GT(rim.g, rim.b);                    // still yellow
    const Color32 grainy = SurfaceColour(1.0f, kNoDot, Color(0.9f, 0.2f, 0.7f, 1.0f));
    EXPECT_LT(grainy.r + grainy.g, melt.r + melt.g);  // the normal map shows through the melt
}

TEST_F(SnowShadersTest, DotsShowOnSnowAndTurnWarmWhereMeltCoversThem) {
    const Color32 dot = SurfaceColour(0.0f, kSlateDot, kFlat);
    EXPECT_LT(dot.r, 80);
    EXPECT_GE(dot.b, dot.r);                   // dark slate
    const Color32 filled = SurfaceColour(1.0f, kSlateDot, kFlat);
    EXPECT_GT(filled.r, filled.b + 60);        // warm
    const Color32 melt = SurfaceColour(1.0f, kNoDot, kFlat);
    EXPECT_LT(filled.r + filled.g, melt.r + melt.g);  // still readable as a dot on the melt
}

namespace {

// A size x size texture whose texels vary smoothly and differently in each channel.
std::unique_ptr<engine::Texture2D> Patterned(int size, int seed) {
    auto texture = std::make_unique<engine::Texture2D>(size, size, engine::TextureFormat::RGBA32, false);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            texture->SetPixel(x, y, Color(0.5f + 0.5f * std::sin(0.7f * x + seed), 0.5f + 0.5f * std::cos(0.45f * y + 2 * seed),
                                          0.6f + 0.4f * std::sin(0.3f * (x + y) + seed), (x * 7 + y * 3 + seed) % 4 == 0 ? 1.0f : 0.0f));
    texture->Apply();
    return texture;
}

// The largest difference of any channel between two texels.
int ChannelDistance(Color32 a, Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

}  // namespace

// The composed look is the kernel's own output at texel centres, inside the rectangle only,
// for rectangles inside, across the edge of and outside the canvas, on one thread and several.
TEST_F(SnowShadersTest, ComposeSurfaceWritesTheLookOnlyInsideItsRectangle) {
    constexpr int kSize = 24;
    auto mask = Patterned(kSize, 1), dots = Patterned(kSize, 2), normals = Patterned(kSize, 3), snow = Patterned(kSize, 4);
    surface->SetTexture("_DrawMaskTex", mask.get());
    surface->SetTexture("_NormalMap", normals.get());
    surface->SetTexture("_SnowTex", snow.get());
    RenderTexture reference(kSize, kSize);
    reference.Create();
    engine::Graphics::Blit(dots.get(), &reference, surface.get(), 0);  // main texture = the dots

    struct Case {
        const char* name;
        engine::PixelRect rect;
    };
    const std::vector<Case> cases = {
        {"whole canvas", engine::PixelRect::Whole(kSize, kSize)},
        {"a stroke's box", {5, 7, 13, 10}},
        {"across the corner", {-4, 18, 6, 40}},
        {"outside", {30, 30, 40, 40}},
        {"empty", {8, 8, 8, 12}},
    };
    const Color32 untouched(1, 2, 3, 4);
    for (const int threads : {1, 4}) {
        engine::Graphics::SetThreadCount(threads);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(threads);
            engine::Texture2D composed(kSize, kSize, engine::TextureFormat::RGBA32, false);
            for (int i = 0; i < kSize * kSize; ++i) composed.Data()[i] = untouched;
            SnowShaders::ComposeSurface(*surface, nullptr, composed, c.rect);
            const engine::PixelRect inside = c.rect.ClippedTo(kSize, kSize);
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    const Color32 got = composed.Row(y)[x];
                    if (!inside.IsEmpty() && x >= inside.x0 && x < inside.x1 && y >= inside.y0 && y < inside.y1)
                        ASSERT_LE(ChannelDistance(got, reference.Row(y)[x]), 1) << x << "," << y;
                    else
                        ASSERT_EQ(ChannelDistance(got, untouched), 0) << x << "," << y;
                }
        }
    }
}

// With the composed look bound the kernel draws it and nothing else: other inputs no longer
// change the picture.
TEST_F(SnowShadersTest, BoundSurfaceCacheIsDrawnInsteadOfTheLook) {
    constexpr int kSize = 8;
    auto cache = Patterned(kSize, 5), mask = Patterned(kSize, 6), dots = Patterned(kSize, 7), normals = Patterned(kSize, 8);
    for (int i = 0; i < kSize * kSize; ++i) cache->Data()[i].a = 255;
    surface->SetTexture("_DrawMaskTex", mask.get());
    surface->SetTexture("_NormalMap", normals.get());
    surface->SetTexture(SnowShaders::SurfaceCache, cache.get());
    RenderTexture target(kSize, kSize);
    target.Create();
    engine::Graphics::Blit(dots.get(), &target, surface.get(), 0);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) ASSERT_EQ(ChannelDistance(target.Row(y)[x], cache->Row(y)[x]), 0) << x << "," << y;

    surface->SetTexture(SnowShaders::SurfaceCache, nullptr);  // unbound: the look again
    engine::Graphics::Blit(dots.get(), &target, surface.get(), 0);
    int differing = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) differing += ChannelDistance(target.Row(y)[x], cache->Row(y)[x]) > 1 ? 1 : 0;
    EXPECT_GT(differing, kSize * kSize / 2);
}

// Composing keeps the lit snow from one call to the next and leaves rows without melt or ink
// as plain snow: with melt in a band and ink in a few spots (drawn stretched, offset or not),
// every rectangle still gets the look the kernel gives, and a change of the normal map, the
// snow texture or the drawing shows in the next composition.
TEST_F(SnowShadersTest, ComposeSurfaceMatchesTheLookWithSparseMeltAndInkAndFollowsChangedInputs) {
    constexpr int kSize = 32;
    auto normals = Patterned(kSize, 3), snow = Patterned(kSize, 4);
    engine::Texture2D mask(kSize, kSize, engine::TextureFormat::RGBA32, false);
    engine::Texture2D dots(kSize, kSize, engine::TextureFormat::RGBA32, false);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float melt = y >= 10 && y < 13 && x >= 5 && x < 20 ? 0.6f : 0.0f;
            mask.SetPixel(x, y, Color(melt, 0, 0, melt));
            const bool ink = (y == 20 && x >= 3 && x < 7) || (y == 25 && x == 28) || (y == 5 && x == 15);
            dots.SetPixel(x, y, ink ? kSlateDot : kNoDot);
        }
    mask.Apply();
    dots.Apply();
    surface->SetTexture("_DrawMaskTex", &mask);
    surface->SetTexture("_NormalMap", normals.get());
    surface->SetTexture("_SnowTex", snow.get());

    struct Tiling {
        const char* name;
        engine::Vector2 scale, offset;
        engine::TextureWrapMode wrap;
    };
    const Tiling tilings[] = {
        {"plain", {1, 1}, {0, 0}, engine::TextureWrapMode::Clamp},
        {"stretched and offset", {0.8f, 0.9f}, {0.1f, 0.05f}, engine::TextureWrapMode::Clamp},
        {"tiled past the edge", {1.3f, 1.0f}, {-0.2f, 0.0f}, engine::TextureWrapMode::Repeat},
    };
    const engine::PixelRect rects[] = {engine::PixelRect::Whole(kSize, kSize), {2, 8, 24, 27}};
    // The kernel's look of every texel, then each rectangle composed against it.
    auto check = [&](const char* stage) {
        for (const Tiling& tiling : tilings) {
            surface->SetMainTextureScale(tiling.scale);
            surface->SetMainTextureOffset(tiling.offset);
            dots.SetWrapMode(tiling.wrap);
            RenderTexture reference(kSize, kSize);
            reference.Create();
            engine::Graphics::Blit(&dots, &reference, surface.get(), 0);
            surface->SetMainTexture(&dots);
            for (const int threads : {1, 3}) {
                engine::Graphics::SetThreadCount(threads);
                for (const engine::PixelRect& rect : rects) {
                    engine::Texture2D composed(kSize, kSize, engine::TextureFormat::RGBA32, false);
                    SnowShaders::ComposeSurface(*surface, nullptr, composed, rect);
                    for (int y = rect.y0; y < rect.y1; ++y)
                        for (int x = rect.x0; x < rect.x1; ++x)
                            ASSERT_LE(ChannelDistance(composed.Row(y)[x], reference.Row(y)[x]), 1)
                                << stage << ", " << tiling.name << ", " << threads << " threads, at " << x << "," << y;
                }
            }
            engine::Graphics::SetThreadCount(1);
        }
    };
    check("first");
    // Another grain, another snow colour and new ink in a row that had none.
    for (int x = 0; x < kSize; ++x) {
        normals->SetPixel(x, 7, Color(0.9f, 0.2f, 0.6f, 1.0f));
        snow->SetPixel(x, 16, Color(0.3f, 0.9f, 0.4f, 1.0f));
    }
    normals->Apply();
    snow->Apply();
    dots.SetPixel(9, 14, kSlateDot);
    dots.Apply();
    check("after the inputs changed");
}
