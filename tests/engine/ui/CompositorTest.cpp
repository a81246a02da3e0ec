// The compositor's integer paths against plain references: the blend of every source alpha over
// every destination byte, bilinear images against the float sampler, one-colour regions drawn
// as fills, and a recording replayed over row bands on several threads against drawing in place.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Texture2D.h"
#include "engine/ui/UiRenderer.h"

namespace engine {
namespace {

// A target buffer of one colour.
struct Buffer {
    // Widens to size_t before multiplying, so the pixel count is not computed in int.
    Buffer(int w, int h, Color32 fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    // Lends out the pixels without copying. The buffer must outlive any renderer made from this,
    // and the vector must not be resized meanwhile.
    PixelTarget Target() { return {pixels.data(), width, height, width}; }
    // Rows are stored one after another from y = 0. Nothing is range-checked, so x and y must lie
    // inside the buffer.
    Color32 At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    int width, height;
    std::vector<Color32> pixels;
};

// Straight-alpha "over" in exact integer arithmetic, as the compositor documents it.
Color32 Over(Color32 dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    // A shortcut only: with a = 0 the formulas below also give back dst.
    if (a == 0) return dst;
    const uint32_t keep = 255 - a;
    // Adding 127 before dividing rounds to nearest. For s = 200, d = 10, a = 128: 25600 + 1270 +
    // 127 = 26997, and 26997 / 255 gives 105.
    auto mix = [&](uint32_t s, uint32_t d) { return static_cast<uint8_t>((s * a + d * keep + 127) / 255); };
    // Alpha cannot pass 255: over an opaque pixel the second term is exactly 255 - a, so the sum
    // is 255.
    return Color32(mix(r, dst.r), mix(g, dst.g), mix(b, dst.b), static_cast<uint8_t>(a + (dst.a * keep + 127) / 255));
}

// A texture of random texels (seeded), bilinear and clamped unless told otherwise.
Texture2D* NoiseTexture(int w, int h, unsigned seed) {
    // The caller owns the result; the tests put it straight into a unique_ptr.
    auto* texture = new Texture2D(w, h);
    // A fixed seed keeps the texels the same from run to run, so a failure can be repeated.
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
        // Seven pixels make one group of four and a tail of three. Column 0 checks the group and
        // column 6 the tail; the 256 rows give each destination byte its own row.
        Buffer buffer(7, 256, Color32(0, 0, 0, 0));
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 7; ++x)
                buffer.pixels[static_cast<size_t>(y) * 7 + x] =
                    Color32(static_cast<uint8_t>(y), static_cast<uint8_t>(255 - y), static_cast<uint8_t>(y / 2), static_cast<uint8_t>(y));
        UiRenderer renderer(buffer.Target());
        // Written as n / 255 so the channels convert back to exactly the bytes 200, 13 and 255
        // given to Over below.
        const Color colour(200 / 255.0f, 13 / 255.0f, 1.0f, static_cast<float>(alpha) / 255.0f);
        renderer.FillRect(Rect(0, 0, 7, 256), colour);
        for (int y = 0; y < 256; ++y) {
            // The fill has overwritten the buffer, so the starting pixel is worked out again from
            // y with the same formula as above.
            const Color32 before(static_cast<uint8_t>(y), static_cast<uint8_t>(255 - y), static_cast<uint8_t>(y / 2), static_cast<uint8_t>(y));
            const Color32 expected = Over(before, 200, 13, 255, static_cast<uint32_t>(alpha));
            ASSERT_EQ(buffer.At(0, y), expected) << "alpha " << alpha << " byte " << y;
            ASSERT_EQ(buffer.At(6, y), expected) << "alpha " << alpha << " byte " << y;
        }
    }
}

TEST(CompositorTest, CoverageBlendsEveryMaskValueExactly) {
    // One mask row of every coverage value (a width that leaves a tail after groups of four),
    // drawn in a few colour alphas over varied destination bytes.
    std::vector<uint8_t> mask(257);
    // 11 is odd, so i * 11 modulo 256 hits each byte value once in the first 256 entries; the last
    // entry wraps round to 0.
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<uint8_t>((i * 11) % 256);
    for (float alpha : {1.0f, 0.8f, 0.31f}) {
        Buffer buffer(257, 1, Color32(0, 0, 0, 0));
        for (int x = 0; x < 257; ++x)
            buffer.pixels[static_cast<size_t>(x)] =
                Color32(static_cast<uint8_t>(x), static_cast<uint8_t>(255 - x), 60, static_cast<uint8_t>(x * 3));
        // Kept because drawing overwrites the buffer and the blend has to be recomputed from the
        // old pixels.
        const std::vector<Color32> before = buffer.pixels;
        UiRenderer renderer(buffer.Target());
        renderer.DrawCoverage(0, 0, mask.data(), 257, 1, 257, Color(30 / 255.0f, 1.0f, 140 / 255.0f, alpha));
        // The colour's alpha becomes a factor of 256, rounded: 0.8 gives 205, so a mask value of
        // 255 blends with 255 * 205 >> 8 = 204. An alpha of 1 gives 256 and leaves the mask values
        // unchanged.
        const uint32_t factor = static_cast<uint32_t>(alpha * 256.0f + 0.5f);
        for (int x = 0; x < 257; ++x)
            ASSERT_EQ(buffer.At(x, 0), Over(before[static_cast<size_t>(x)], 30, 255, 140, (mask[static_cast<size_t>(x)] * factor) >> 8))
                << "alpha " << alpha << " column " << x;
    }
}

TEST(CompositorTest, DrawsUnderALaterOpaqueFillAreLeftOutWithoutChangingThePicture) {
    // Each scene replayed over bands equals drawing in place; what lies under the opaque fill
    // (partly, wholly, or only inside the fill's clip) is what the replay may leave out.
    std::unique_ptr<Texture2D> noise(NoiseTexture(12, 12, 8));
    // One opaque colour throughout, so drawing this image can hide what lies below it just as an
    // opaque fill does.
    auto* flat = new Texture2D(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) flat->SetPixel(x, y, Color(0.2f, 0.4f, 0.6f, 1.0f));
    flat->Apply(false);
    flat->SetFilterMode(FilterMode::Bilinear);
    std::unique_ptr<Texture2D> uniform(flat);
    std::vector<uint8_t> mask(20 * 10, 200);
    struct Scene {
        const char* name;
        // Called twice per round, once drawn directly and once recorded, so it must issue the same
        // calls each time.
        std::function<void(UiRenderer&)> draw;
    };
    const Scene scenes[] = {
        {"dim under a card", [&](UiRenderer& r) {
             r.FillRect(Rect(0, 0, 100, 80), Color(0.1f, 0.1f, 0.2f, 0.55f));
             r.FillRect(Rect(20.5f, 10.5f, 50, 40), Color(0.3f, 0.3f, 0.4f, 1.0f));
         }},
        {"image and text wholly under", [&](UiRenderer& r) {
             r.DrawTexture(Rect(30, 20, 20, 20), *noise, Rect(0, 0, 1, 1), Color::white());
             r.DrawCoverage(31, 35, mask.data(), 20, 10, 20, Color::red());
             r.FillRect(Rect(25, 15, 40, 40), Color(0.9f, 0.8f, 0.1f, 1.0f));
         }},
        {"a one-colour image as the cover", [&](UiRenderer& r) {
             r.FillRect(Rect(0, 0, 100, 80), Color(0.5f, 0.1f, 0.2f, 0.4f));
             r.DrawTexture(Rect(10, 10, 60, 50), *uniform, Rect(0, 0, 1, 1), Color::white());
         }},
        {"a clipped cover hides only its clip", [&](UiRenderer& r) {
             r.FillRect(Rect(0, 0, 100, 80), Color(0.0f, 0.6f, 0.2f, 0.5f));
             // The fill below spans the whole target but may only touch these 10 x 10 pixels.
             // Dropping the first fill because of the unclipped rectangle would lose it everywhere
             // else.
             r.SetClip(Rect(40, 30, 10, 10));
             r.FillRect(Rect(0, 0, 100, 80), Color::blue());
             r.ResetClip();
         }},
        {"a translucent cover hides nothing", [&](UiRenderer& r) {
             r.FillRect(Rect(0, 0, 100, 80), Color(0.1f, 0.1f, 0.2f, 0.55f));
             // At 0.99 a little of the fill below still shows, so that fill must be drawn even
             // though the image is opaque.
             r.DrawTexture(Rect(10, 10, 60, 50), *uniform, Rect(0, 0, 1, 1), Color(1, 1, 1, 0.99f));
         }},
        {"a cover drawn first hides nothing", [&](UiRenderer& r) {
             // Order decides: the opaque fill comes first, so the translucent one lies on top and
             // both are visible.
             r.FillRect(Rect(20, 10, 50, 40), Color::green());
             r.FillRect(Rect(0, 0, 100, 80), Color(0.1f, 0.1f, 0.2f, 0.55f));
         }},
    };
    for (const Scene& scene : scenes) {
        for (int threads : {1, 2}) {
            // Both buffers start from the same colour, so any difference afterwards comes from the
            // replay.
            Buffer direct(100, 80, Color32(40, 50, 60, 255)), banded(100, 80, Color32(40, 50, 60, 255));
            UiRenderer inPlace(direct.Target());
            scene.draw(inPlace);
            Graphics::SetThreadCount(threads);
            UiRenderer recorder(banded.Target());
            // Between here and Replay the calls are stored rather than drawn.
            recorder.BeginRecording();
            scene.draw(recorder);
            recorder.Replay();
            // The thread count is global. It is put back before the assertion, because a failing
            // ASSERT returns from the test at once.
            Graphics::SetThreadCount(1);
            ASSERT_EQ(banded.pixels, direct.pixels) << scene.name << ", " << threads << " threads";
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
        // The cases share one texture, so each must set its own wrap mode before drawing.
        texture->SetWrapMode(c.wrap);
        Buffer buffer(50, 40, Color32(10, 200, 30, 255));
        UiRenderer renderer(buffer.Target());
        renderer.DrawTexture(c.rect, *texture, c.uv, c.tint);
        // Asks the renderer which pixels the rectangle covers, so the loops also work for the case
        // with negative width and height.
        const PixelBox box = renderer.Cover(c.rect);
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                // Samples at the pixel's centre. A negative width flips the image by itself: with
                // rect.x = 10 and width = -20, pixel x = 0 gives (0.5 - 10) / -20 = 0.475 of the
                // way across uv.
                const float u = c.uv.x + (x + 0.5f - c.rect.x) / c.rect.width * c.uv.width;
                const float v = c.uv.y + (y + 0.5f - c.rect.y) / c.rect.height * c.uv.height;
                const Color s = texture->SampleBilinear(u, v);
                auto byte = [](float value, float tint) {
                    // Rounds the sample to a byte, then scales it by the tint as a factor of 256
                    // and drops the fraction: a tint of 0.5 is 128, so 255 becomes 127.
                    return (static_cast<uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)) *
                            static_cast<uint32_t>(std::lround(tint * 256.0f))) >> 8;
                };
                const Color32 expected = Over(Color32(10, 200, 30, 255), byte(s.r, c.tint.r), byte(s.g, c.tint.g),
                                              byte(s.b, c.tint.b), byte(s.a, c.tint.a));
                const Color32 got = buffer.At(x, y);
                // The float sampler and the integer path round differently, hence the margin of
                // two. The channels are promoted to int before subtracting, so a negative
                // difference does not wrap.
                ASSERT_LE(std::abs(got.r - expected.r), 2) << x << "," << y;
                ASSERT_LE(std::abs(got.g - expected.g), 2) << x << "," << y;
                ASSERT_LE(std::abs(got.b - expected.b), 2) << x << "," << y;
                // No margin for alpha, because blending over an opaque pixel gives exactly 255.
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
    // This uv spans texels 4 to 12. Bilinear sampling reaches half a texel further, to texel 3,
    // which is still clear of the red frame, so each sample is the same white.
    UiRenderer(drawn.Target()).DrawTexture(Rect(0, 0, 64, 64), texture, Rect(0.25f, 0.25f, 0.5f, 0.5f), Color(1, 1, 1, 0.5f));
    // The texel alpha 0.5 is stored as 128 and the tint 0.5 is the factor 128, so the matching
    // fill has alpha 128 * 128 >> 8 = 64.
    UiRenderer(filled.Target()).FillRect(Rect(0, 0, 64, 64), Color(1, 1, 1, (128 * 128 >> 8) / 255.0f));
    EXPECT_EQ(drawn.pixels, filled.pixels);
    Buffer edge(64, 64, Color32(0, 0, 255, 255));
    // Starting at u = 0, the leftmost pixel samples at 0.0039 * 16 - 0.5, about -0.44, and so
    // blends only frame texels: red. The rightmost lands near 7.44, among the white ones, and must
    // equal a plain blend with alpha 128.
    UiRenderer(edge.Target()).DrawTexture(Rect(0, 0, 64, 64), texture, Rect(0, 0.25f, 0.5f, 0.5f), Color::white());
    EXPECT_GT(edge.At(0, 32).r, 200);
    EXPECT_LT(edge.At(0, 32).g, 100);
    EXPECT_EQ(edge.At(63, 32), Over(Color32(0, 0, 255, 255), 255, 255, 255, 128));
}

// The integer bilinear path by its definition: 16.16 positions, a vertical then a horizontal lerp
// with 8-bit weights, the tint as a factor of 256, then the exact blend (clamped textures).
std::vector<Color32> IntegerReference(const Texture2D& texture, const Rect& rect, const Rect& uv, Color tint,
                                      const Buffer& under, const PixelBox& box) {
    // Starts from the target as it was and changes only pixels inside box. Comparing whole buffers
    // therefore also catches anything drawn outside it.
    std::vector<Color32> out = under.pixels;
    const int tw = texture.Width(), th = texture.Height();
    const double du = static_cast<double>(uv.width) / rect.width, dv = static_cast<double>(uv.height) / rect.height;
    const double u0 = uv.x + (box.x0 + 0.5 - rect.x) * du;
    // Positions are in texels with 16 fraction bits. The 0.5 is subtracted because texel centres
    // lie at half positions, so a whole number means exactly on a texel.
    const int64_t step = std::llround(du * tw * 65536.0), start = std::llround((u0 * tw - 0.5) * 65536.0);
    // Rounds to the nearest factor of 256: 0.6 gives 154, 0.75 gives 192 and 1 gives 256, which
    // leaves a channel unchanged.
    auto factor = [](float t) { return static_cast<uint32_t>(std::clamp(t, 0.0f, 1.0f) * 256.0f + 0.5f); };
    const uint32_t f[4] = {factor(tint.r), factor(tint.g), factor(tint.b), factor(tint.a)};
    const std::vector<Color32> texels = texture.GetPixels32();
    // Clamping is needed as well as being the wrap rule: near the edges the lerp asks for column
    // -1 or column tw, which would lie outside the array.
    auto texel = [&](int x, int y) {
        const Color32 c = texels[static_cast<size_t>(std::clamp(y, 0, th - 1)) * tw + std::clamp(x, 0, tw - 1)];
        return std::array<uint32_t, 4>{c.r, c.g, c.b, c.a};
    };
    for (int y = box.y0; y < box.y1; ++y) {
        const double fy = (uv.y + (y + 0.5 - rect.y) * dv) * th - 0.5;
        // Uses floor because a cast rounds towards zero: -0.3 must give row -1 with fraction 0.7,
        // not row 0.
        const int ya = static_cast<int>(std::floor(fy));
        // The cap matters when fy is a tiny negative number: the subtraction can then round to
        // 1.0, which would give a weight of 256.
        const uint32_t ty = std::min<uint32_t>(255, static_cast<uint32_t>((fy - std::floor(fy)) * 256.0));
        int64_t fx = start;
        // The column position grows by adding the rounded step, while the row position is computed
        // afresh for each row. Recomputing fx from x could round differently and break the exact
        // comparison.
        for (int x = box.x0; x < box.x1; ++x, fx += step) {
            // The shift rounds down for negative positions too. At -0.25, fx is -16384, which
            // gives xa = -1 and tx = 192, three quarters of the way to texel 0.
            const int xa = static_cast<int>(fx >> 16);
            const uint32_t tx = static_cast<uint32_t>(fx >> 8) & 0xFF;
            uint32_t c[4];
            for (int k = 0; k < 4; ++k) {
                // The two weights add up to 256 and the 128 rounds to nearest. Texels 100 and 200
                // with ty = 64 give (19200 + 12800 + 128) >> 8 = 125.
                const uint32_t left = (texel(xa, ya)[k] * (256 - ty) + texel(xa, ya + 1)[k] * ty + 128) >> 8;
                const uint32_t right = (texel(xa + 1, ya)[k] * (256 - ty) + texel(xa + 1, ya + 1)[k] * ty + 128) >> 8;
                // The horizontal lerp is rounded before the tint is applied, and the tint product
                // is then cut down, not rounded. Merging the two steps would change some results
                // by one.
                c[k] = (((left * (256 - tx) + right * tx + 128) >> 8) * f[k]) >> 8;
            }
            Color32& pixel = out[static_cast<size_t>(y) * under.width + x];
            pixel = Over(pixel, c[0], c[1], c[2], c[3]);
        }
    }
    return out;
}

TEST(CompositorTest, StretchedSlicesAndPlainImagesEqualTheIntegerBilinearDefinition) {
    // Texels that vary only across (x), only along (y), both, or not at all, each drawn
    // stretched, tinted and translucent over a patterned target.
    const int size = 16;
    auto make = [&](int kind) {
        auto* texture = new Texture2D(size, size);
        std::mt19937 random(11);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Kind 0 takes the key from x, kind 1 from y, kind 2 from the seeded generator and
                // kind 3 is constant. The channels, alpha included, all derive from this key, so
                // they vary in the same directions.
                const int key = kind == 0 ? x : (kind == 1 ? y : (kind == 2 ? static_cast<int>(random() % 97) : 5));
                texture->SetPixel(x, y, Color((key * 37 % 256) / 255.0f, (key * 91 % 256) / 255.0f, (key * 13 % 256) / 255.0f,
                                              (key * 53 % 256) / 255.0f));
            }
        texture->Apply(false);
        texture->SetWrapMode(TextureWrapMode::Clamp);
        texture->SetFilterMode(FilterMode::Bilinear);
        return std::unique_ptr<Texture2D>(texture);
    };
    // A large stretch at a fractional position, a wide flat strip and a tall narrow one, each
    // combined with the whole image, its middle and an off-centre part.
    const Rect rects[] = {Rect(2.3f, 1.6f, 90.0f, 70.0f), Rect(0.0f, 0.0f, 100.0f, 8.0f), Rect(5.0f, 0.0f, 6.0f, 80.0f)};
    const Rect uvs[] = {Rect(0, 0, 1, 1), Rect(0.25f, 0.25f, 0.5f, 0.5f), Rect(0.1f, 0.3f, 0.2f, 0.6f)};
    for (int kind = 0; kind < 4; ++kind) {
        std::unique_ptr<Texture2D> texture = make(kind);
        for (const Rect& rect : rects)
            for (const Rect& uv : uvs) {
                Buffer buffer(100, 80, Color32(0, 0, 0, 255));
                // The bytes wrap round to form a pattern, so blending with the wrong destination
                // pixel shows up as a difference.
                for (size_t i = 0; i < buffer.pixels.size(); ++i)
                    buffer.pixels[i] = Color32(static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i * 3), 90, 255);
                UiRenderer renderer(buffer.Target());
                const Color tint(1.0f, 0.6f, 0.9f, 0.75f);
                // Must run before DrawTexture, since it reads buffer as the picture underneath.
                const std::vector<Color32> expected = IntegerReference(*texture, rect, uv, tint, buffer, renderer.Cover(rect));
                renderer.DrawTexture(rect, *texture, uv, tint);
                ASSERT_EQ(buffer.pixels, expected) << "texture kind " << kind << " rect " << rect.x << "," << rect.width;
            }
    }
}

TEST(CompositorTest, ARecordingReplayedOverBandsOnThreadsDrawsWhatDrawingInPlaceDraws) {
    std::unique_ptr<Texture2D> texture(NoiseTexture(20, 20, 3));
    std::vector<uint8_t> mask(30 * 12);
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<uint8_t>(i * 37);
    // 25 x 9 bytes, that is 225. The second shared draw below asks for 10 rows, which would need
    // 250.
    auto shared = std::make_shared<std::vector<uint8_t>>(25 * 9);
    for (size_t i = 0; i < shared->size(); ++i) (*shared)[i] = static_cast<uint8_t>(i * 53 + 7);
    // Captures mask and shared by reference, so both runs have to happen before those are cleared
    // below.
    auto draw = [&](UiRenderer& renderer) {
        renderer.FillRect(Rect(0, 0, 120, 100), Color(0.2f, 0.3f, 0.4f, 0.6f));
        renderer.SetClip(Rect(10, 5, 90, 80));
        renderer.DrawTexture(Rect(-3.5f, 2.25f, 110, 70), *texture, Rect(0, 0, 1, 1), Color(1, 1, 1, 0.7f));
        renderer.DrawCoverage(40, 60, mask.data(), 30, 12, 30, Color(1, 0.9f, 0.2f, 1));
        renderer.DrawSharedCoverage(70, 50, shared, 25, 9, Color(0.1f, 0.8f, 1, 0.8f));
        renderer.DrawSharedCoverage(0, 99, shared, 25, 10, Color::white());   // more rows than the mask has: nothing
        renderer.ResetClip();
        // Drawn after the clip is lifted, so the replay must also restore the clip state each call
        // was recorded under.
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
    // Were the replay to read the caller's mask, it would now find zero coverage and the text
    // would be missing from the banded picture.
    mask.assign(mask.size(), 0);   // the recording holds its own copy of the coverage
    shared.reset();                // ... and its own share of a shared one
    recorder.Replay();
    Graphics::SetThreadCount(1);
    // Replay also ends the recording, so the renderer is no longer storing calls.
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_EQ(banded.pixels, direct.pixels);
}

}  // namespace
}  // namespace engine
