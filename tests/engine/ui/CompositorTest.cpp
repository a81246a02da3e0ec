// The compositor's integer paths against plain references: the blend of every source alpha over
// every destination byte, bilinear images against the float sampler, one-colour regions drawn
// as fills, and a recording replayed over row bands on several threads against drawing in place.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Texture2D.h"
#include "engine/ui/UiRenderer.h"

namespace engine {
namespace {

// A target buffer of one colour.
struct Buffer {
    Buffer(int w, int h, Color32 fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    PixelTarget Target() { return {pixels.data(), width, height, width}; }
    Color32 At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    int width, height;
    std::vector<Color32> pixels;
};

// Straight-alpha "over" in exact integer arithmetic, as the compositor documents it.
Color32 Over(Color32 dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 0) return dst;
    const uint32_t keep = 255 - a;
    auto mix = [&](uint32_t s, uint32_t d) { return static_cast<uint8_t>((s * a + d * keep + 127) / 255); };
    return Color32(mix(r, dst.r), mix(g, dst.g), mix(b, dst.b), static_cast<uint8_t>(a + (dst.a * keep + 127) / 255));
}

// A texture of random texels (seeded), bilinear and clamped unless told otherwise.
Texture2D* NoiseTexture(int w, int h, unsigned seed) {
    auto* texture = new Texture2D(w, h);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            texture->SetPixel(x, y, Color(static_cast<float>(random() % 256) / 255.0f, static_cast<float>(random() % 256) / 255.0f,
                                          static_cast<float>(random() % 256) / 255.0f, static_cast<float>(random() % 256) / 255.0f));
    texture->Apply(false);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->SetFilterMode(FilterMode::Bilinear);
    return texture;
}

TEST(CompositorTest, FillBlendsEveryAlphaOverEveryByteExactly) {
    // Rows are destination bytes, columns every fill alpha, through the 4-pixel and the tail path.
    for (int alpha = 0; alpha <= 255; ++alpha) {
        Buffer buffer(7, 256, Color32(0, 0, 0, 0));
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 7; ++x)
                buffer.pixels[static_cast<size_t>(y) * 7 + x] =
                    Color32(static_cast<uint8_t>(y), static_cast<uint8_t>(255 - y), static_cast<uint8_t>(y / 2), static_cast<uint8_t>(y));
        UiRenderer renderer(buffer.Target());
        const Color colour(200 / 255.0f, 13 / 255.0f, 1.0f, static_cast<float>(alpha) / 255.0f);
        renderer.FillRect(Rect(0, 0, 7, 256), colour);
        for (int y = 0; y < 256; ++y) {
            const Color32 before(static_cast<uint8_t>(y), static_cast<uint8_t>(255 - y), static_cast<uint8_t>(y / 2), static_cast<uint8_t>(y));
            const Color32 expected = Over(before, 200, 13, 255, static_cast<uint32_t>(alpha));
            ASSERT_EQ(buffer.At(0, y), expected) << "alpha " << alpha << " byte " << y;
            ASSERT_EQ(buffer.At(6, y), expected) << "alpha " << alpha << " byte " << y;
        }
    }
}

TEST(CompositorTest, BilinearImagesMatchTheFloatSamplerWithinTwoSteps) {
    std::unique_ptr<Texture2D> texture(NoiseTexture(13, 9, 7));
    struct Case {
        Rect rect, uv;
        Color tint;
        TextureWrapMode wrap;
    };
    const Case cases[] = {
        {Rect(3.3f, 2.7f, 41.0f, 29.0f), Rect(0, 0, 1, 1), Color::white(), TextureWrapMode::Clamp},        // magnified
        {Rect(0.0f, 0.0f, 7.0f, 5.0f), Rect(0, 0, 1, 1), Color(1, 0.5f, 0.25f, 0.8f), TextureWrapMode::Clamp},  // minified, tinted
        {Rect(-5.0f, 4.0f, 60.0f, 20.0f), Rect(-0.5f, 0.2f, 2.0f, 1.5f), Color::white(), TextureWrapMode::Repeat},  // wrapped
        {Rect(10.0f, 30.0f, -20.0f, -12.0f), Rect(0.1f, 0.1f, 0.6f, 0.7f), Color(0.3f, 1, 1, 1), TextureWrapMode::Clamp},  // flipped
    };
    for (const Case& c : cases) {
        texture->SetWrapMode(c.wrap);
        Buffer buffer(50, 40, Color32(10, 200, 30, 255));
        UiRenderer renderer(buffer.Target());
        renderer.DrawTexture(c.rect, *texture, c.uv, c.tint);
        const PixelBox box = renderer.Cover(c.rect);
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                const float u = c.uv.x + (x + 0.5f - c.rect.x) / c.rect.width * c.uv.width;
                const float v = c.uv.y + (y + 0.5f - c.rect.y) / c.rect.height * c.uv.height;
                const Color s = texture->SampleBilinear(u, v);
                auto byte = [](float value, float tint) {
                    return (static_cast<uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)) *
                            static_cast<uint32_t>(std::lround(tint * 256.0f))) >> 8;
                };
                const Color32 expected = Over(Color32(10, 200, 30, 255), byte(s.r, c.tint.r), byte(s.g, c.tint.g),
                                              byte(s.b, c.tint.b), byte(s.a, c.tint.a));
                const Color32 got = buffer.At(x, y);
                ASSERT_LE(std::abs(got.r - expected.r), 2) << x << "," << y;
                ASSERT_LE(std::abs(got.g - expected.g), 2) << x << "," << y;
                ASSERT_LE(std::abs(got.b - expected.b), 2) << x << "," << y;
                ASSERT_EQ(got.a, 255);
            }
    }
}

TEST(CompositorTest, AOneColourRegionDrawsLikeItsFillAndItsEdgesStillSample) {
    // A 16 x 16 texture, white inside a red one-texel frame: its middle stretched wide is the
    // fill of white; a region reaching the frame is sampled (red shows at the edge).
    Texture2D texture(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            texture.SetPixel(x, y, (x == 0 || y == 0 || x == 15 || y == 15) ? Color::red() : Color(1, 1, 1, 0.5f));
    texture.Apply(false);
    texture.SetFilterMode(FilterMode::Bilinear);
    Buffer drawn(64, 64, Color32(0, 0, 255, 255)), filled(64, 64, Color32(0, 0, 255, 255));
    UiRenderer(drawn.Target()).DrawTexture(Rect(0, 0, 64, 64), texture, Rect(0.25f, 0.25f, 0.5f, 0.5f), Color(1, 1, 1, 0.5f));
    UiRenderer(filled.Target()).FillRect(Rect(0, 0, 64, 64), Color(1, 1, 1, (128 * 128 >> 8) / 255.0f));
    EXPECT_EQ(drawn.pixels, filled.pixels);
    Buffer edge(64, 64, Color32(0, 0, 255, 255));
    UiRenderer(edge.Target()).DrawTexture(Rect(0, 0, 64, 64), texture, Rect(0, 0.25f, 0.5f, 0.5f), Color::white());
    EXPECT_GT(edge.At(0, 32).r, 200);
    EXPECT_LT(edge.At(0, 32).g, 100);
    EXPECT_EQ(edge.At(63, 32), Over(Color32(0, 0, 255, 255), 255, 255, 255, 128));
}

TEST(CompositorTest, ARecordingReplayedOverBandsOnThreadsDrawsWhatDrawingInPlaceDraws) {
    std::unique_ptr<Texture2D> texture(NoiseTexture(20, 20, 3));
    std::vector<uint8_t> mask(30 * 12);
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<uint8_t>(i * 37);
    auto draw = [&](UiRenderer& renderer) {
        renderer.FillRect(Rect(0, 0, 120, 100), Color(0.2f, 0.3f, 0.4f, 0.6f));
        renderer.SetClip(Rect(10, 5, 90, 80));
        renderer.DrawTexture(Rect(-3.5f, 2.25f, 110, 70), *texture, Rect(0, 0, 1, 1), Color(1, 1, 1, 0.7f));
        renderer.DrawCoverage(40, 60, mask.data(), 30, 12, 30, Color(1, 0.9f, 0.2f, 1));
        renderer.ResetClip();
        renderer.DrawSliced(Rect(20, 20, 80, 70), *texture, Rect(0, 0, 1, 1), Vector4(4, 4, 4, 4), Color::white());
        renderer.FillSaturationValue(Rect(0, 70, 30, 30), 0.3f, 0.9f);
        renderer.FillHueStrip(Rect(100, 0, 20, 100), 1.0f);
    };
    Buffer direct(120, 100, Color32(9, 9, 9, 255)), banded(120, 100, Color32(9, 9, 9, 255));
    UiRenderer inPlace(direct.Target());
    draw(inPlace);
    Graphics::SetThreadCount(3);
    UiRenderer recorder(banded.Target());
    recorder.BeginRecording();
    draw(recorder);
    EXPECT_EQ(banded.pixels, std::vector<Color32>(banded.pixels.size(), Color32(9, 9, 9, 255)));  // nothing drawn yet
    mask.assign(mask.size(), 0);   // the recording holds its own copy of the coverage
    recorder.Replay();
    Graphics::SetThreadCount(1);
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_EQ(banded.pixels, direct.pixels);
}

}  // namespace
}  // namespace engine
