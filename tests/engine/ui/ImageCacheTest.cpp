// Images kept at their on-screen size: every frame drawn through the cache (the first, the one
// that samples, the ones that reuse) gives the pixels drawing directly gives; a change of the
// texels, the rectangle, the uv region, the tint or the wrap mode shows at once; a whole-pixel
// move reuses the samples; the budget and idle frames bound what is kept; an appearing image is
// kept from its first frame, a moving one is not sampled again every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Texture2D.h"
#include "engine/ui/ImageCache.h"
#include "engine/ui/UiRenderer.h"

namespace engine {
namespace {

// A patterned target, the same for every draw.
struct Buffer {
    Buffer(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = Color32(static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i * 3), 90, static_cast<uint8_t>(128 + i % 128));
    }
    PixelTarget Target() { return {pixels.data(), width, height, width}; }
    int width, height;
    std::vector<Color32> pixels;
};

// A star-like texture: transparent corners, an opaque middle and a soft ring of noise between.
std::unique_ptr<Texture2D> StarTexture(int size, unsigned seed) {
    auto texture = std::make_unique<Texture2D>(size, size);
    std::mt19937 random(seed);
    const float centre = 0.5f * static_cast<float>(size - 1);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) - centre, dy = static_cast<float>(y) - centre;
            const float distance = std::sqrt(dx * dx + dy * dy) / centre;
            const float alpha = distance < 0.5f ? 1.0f : (distance < 0.9f ? static_cast<float>(random() % 256) / 255.0f : 0.0f);
            texture->SetPixel(x, y, Color(static_cast<float>(random() % 256) / 255.0f, static_cast<float>(x * 9 % 256) / 255.0f,
                                          static_cast<float>(y * 5 % 256) / 255.0f, alpha));
        }
    texture->Apply(false);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->SetFilterMode(FilterMode::Bilinear);
    return texture;
}

// One image drawn over a fresh target, through cache (or directly when null).
struct Draw {
    Rect rect;
    Rect uv{0, 0, 1, 1};
    Color tint = Color::white();
    Rect clip{0, 0, 0, 0};   // none when empty
};
std::vector<Color32> Drawn(const Texture& texture, const Draw& draw, ImageCache* cache, int threads = 1) {
    Buffer buffer(96, 72);
    UiRenderer renderer(buffer.Target());
    renderer.SetImageCache(cache);
    if (threads > 1) {
        Graphics::SetThreadCount(threads);
        renderer.BeginRecording();
    }
    if (draw.clip.width > 0.0f) renderer.SetClip(draw.clip);
    renderer.DrawTexture(draw.rect, texture, draw.uv, draw.tint);
    if (renderer.IsRecording()) {
        renderer.Replay();
        Graphics::SetThreadCount(1);
    }
    return buffer.pixels;
}

// A card's edge: every texel row one colour (soft from row to row), or with `columns` every
// texel column one colour instead, so stretched slices of it repeat along a row or a column.
std::unique_ptr<Texture2D> EdgeTexture(bool columns) {
    auto texture = std::make_unique<Texture2D>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int k = columns ? x : y;
            texture->SetPixel(x, y, Color(0.1f + 0.05f * k, 0.9f - 0.04f * k, 0.5f, k < 3 ? 0.2f * k : 1.0f));
        }
    texture->Apply(false);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->SetFilterMode(FilterMode::Bilinear);
    return texture;
}

TEST(ImageCacheTest, EveryFrameThroughTheCacheDrawsWhatDrawingDirectlyDraws) {
    std::unique_ptr<Texture2D> star = StarTexture(32, 5);
    std::unique_ptr<Texture2D> tiled = StarTexture(16, 9);
    tiled->SetWrapMode(TextureWrapMode::Repeat);
    std::unique_ptr<Texture2D> rows = EdgeTexture(false), columns = EdgeTexture(true);
    struct Case {
        const char* name;
        const Texture* texture;
        Draw draw;
    };
    const Case cases[] = {
        {"upscaled, white", star.get(), {Rect(10.3f, 4.6f, 61.0f, 57.5f)}},
        {"downscaled, tinted", star.get(), {Rect(3.0f, 2.0f, 19.0f, 21.0f), Rect(0, 0, 1, 1), Color(0.3f, 0.7f, 0.9f, 1.0f)}},
        {"translucent tint", star.get(), {Rect(-7.5f, 8.25f, 70.0f, 50.0f), Rect(0, 0, 1, 1), Color(1, 0.8f, 0.6f, 0.45f)}},
        {"uv part, mirrored", star.get(), {Rect(80.0f, 10.0f, -40.0f, 40.0f), Rect(0.2f, 0.1f, 0.6f, 0.7f)}},
        {"clipped", star.get(), {Rect(0.5f, 0.5f, 90.0f, 70.0f), Rect(0, 0, 1, 1), Color(1, 1, 1, 0.8f), Rect(13.2f, 9.0f, 41.0f, 33.0f)}},
        {"repeating", tiled.get(), {Rect(4.0f, 3.0f, 88.0f, 60.0f), Rect(-0.5f, -0.25f, 2.5f, 1.75f), Color(0.9f, 0.9f, 1, 1)}},
        {"top edge stretched", rows.get(), {Rect(5.5f, 40.25f, 84.0f, 22.0f), Rect(0.25f, 0.0f, 0.5f, 1.0f)}},
        {"side edge stretched", columns.get(), {Rect(2.25f, 3.5f, 14.0f, 66.0f), Rect(0.0f, 0.3f, 1.0f, 0.4f), Color(1, 1, 1, 0.6f)}},
        {"side edge, rows of a star", star.get(), {Rect(30.0f, 1.5f, 60.0f, 68.0f), Rect(0.4f, 0.1f, 0.05f, 0.8f)}},
    };
    for (const Case& test : cases) {
        const std::vector<Color32> expected = Drawn(*test.texture, test.draw, nullptr);
        for (int threads : {1, 3}) {
            ImageCache cache;
            for (int frame = 0; frame < 4; ++frame) {
                cache.NextFrame();
                ASSERT_EQ(Drawn(*test.texture, test.draw, &cache, threads), expected)
                    << test.name << ", " << threads << " threads, frame " << frame;
            }
            EXPECT_GT(cache.KeptTexels(), 0u) << test.name << ": the image was never kept";
        }
    }
}

TEST(ImageCacheTest, AChangeOfTexelsRectUvTintOrWrapShowsAtOnce) {
    struct Change {
        const char* name;
        std::function<void(Texture2D&, Draw&)> apply;
    };
    const Change changes[] = {
        {"texels", [](Texture2D& t, Draw&) { t.SetPixel(12, 12, Color(0, 1, 0, 1)); t.SetPixel(13, 12, Color(1, 0, 1, 1)); t.Apply(false); }},
        {"texels through Data", [](Texture2D& t, Draw&) { t.Data()[12 * 32 + 14] = Color32(0, 0, 255, 255); }},
        {"rect size", [](Texture2D&, Draw& d) { d.rect.width += 3.0f; }},
        {"rect within a pixel", [](Texture2D&, Draw& d) { d.rect.x += 0.375f; }},
        {"uv", [](Texture2D&, Draw& d) { d.uv = Rect(0.1f, 0.0f, 0.8f, 1.0f); }},
        {"tint", [](Texture2D&, Draw& d) { d.tint = Color(0.2f, 1.0f, 0.5f, 0.6f); }},
        {"wrap mode", [](Texture2D& t, Draw& d) { t.SetWrapMode(TextureWrapMode::Repeat); d.uv = Rect(-0.3f, 0, 1.3f, 1); }},
    };
    for (const Change& change : changes) {
        std::unique_ptr<Texture2D> texture = StarTexture(32, 21);
        Draw draw{Rect(6.5f, 5.25f, 64.0f, 60.0f)};
        if (std::string(change.name) == "wrap mode") draw.uv = Rect(-0.3f, 0, 1.3f, 1);
        ImageCache cache;
        std::vector<Color32> before;
        for (int frame = 0; frame < 3; ++frame) {
            cache.NextFrame();
            before = Drawn(*texture, draw, &cache);
        }
        ASSERT_GT(cache.KeptTexels(), 0u);
        change.apply(*texture, draw);
        const std::vector<Color32> expected = Drawn(*texture, draw, nullptr);
        ASSERT_NE(expected, before) << change.name << ": the change shows no difference to test";
        for (int frame = 0; frame < 3; ++frame) {
            cache.NextFrame();
            ASSERT_EQ(Drawn(*texture, draw, &cache), expected) << change.name << ", frame " << frame << " after it";
        }
    }
}

TEST(ImageCacheTest, AWholePixelMoveReusesTheSamples) {
    std::unique_ptr<Texture2D> texture = StarTexture(32, 2);
    ImageCache cache;
    Draw draw{Rect(3.25f, 2.5f, 40.0f, 36.0f), Rect(0, 0, 1, 1), Color(1, 0.9f, 0.8f, 0.9f)};
    for (int frame = 0; frame < 2; ++frame) {
        cache.NextFrame();
        Drawn(*texture, draw, &cache);
    }
    const size_t kept = cache.KeptTexels();
    ASSERT_GT(kept, 0u);
    for (int step = 1; step <= 5; ++step) {
        cache.NextFrame();
        draw.rect.x += 7.0f;
        draw.rect.y += 3.0f;
        ASSERT_EQ(Drawn(*texture, draw, &cache), Drawn(*texture, draw, nullptr)) << "step " << step;
        EXPECT_EQ(cache.KeptTexels(), kept) << "step " << step << " sampled again";
    }
}

TEST(ImageCacheTest, TheBudgetAndIdleFramesBoundWhatIsKept) {
    std::unique_ptr<Texture2D> texture = StarTexture(32, 4);
    const Draw small{Rect(2.0f, 2.0f, 20.0f, 20.0f)}, large{Rect(30.0f, 10.0f, 60.0f, 50.0f)};
    ImageCache cache;
    cache.SetBudget(1000);   // the small image (400 texels) fits, the large (3000) never does
    for (int frame = 0; frame < 3; ++frame) {
        cache.NextFrame();
        ASSERT_EQ(Drawn(*texture, small, &cache), Drawn(*texture, small, nullptr));
        ASSERT_EQ(Drawn(*texture, large, &cache), Drawn(*texture, large, nullptr));
    }
    EXPECT_EQ(cache.KeptTexels(), 400u);
    // Another small image in a later frame displaces the idle first one only when it must.
    const Draw other{Rect(40.0f, 40.0f, 25.0f, 25.0f)};
    for (int frame = 0; frame < 2; ++frame) {
        cache.NextFrame();
        ASSERT_EQ(Drawn(*texture, other, &cache), Drawn(*texture, other, nullptr));
    }
    EXPECT_EQ(cache.KeptTexels(), 625u);
    for (int frame = 0; frame <= ImageCache::kIdleFrames; ++frame) cache.NextFrame();
    EXPECT_EQ(cache.KeptTexels(), 0u);
    EXPECT_EQ(cache.EntryCount(), 0u);
}

TEST(ImageCacheTest, AnImageMovingOrChangingEveryFrameIsSampledOnlyWhenItAppears) {
    std::unique_ptr<Texture2D> texture = StarTexture(32, 8);
    ImageCache cache;
    Draw draw{Rect(1.0f, 1.0f, 30.0f, 30.0f)};
    for (int frame = 0; frame < 6; ++frame) {
        cache.NextFrame();
        draw.rect.x += 0.3f;   // a new place inside the pixel each frame
        ASSERT_EQ(Drawn(*texture, draw, &cache), Drawn(*texture, draw, nullptr));
        EXPECT_EQ(cache.KeptTexels(), 900u) << "frame " << frame;
        // The first frame's sampled entry and the remembered ones of the last frame and this
        // one: the places it left before are not carried along.
        EXPECT_LE(cache.EntryCount(), 3u) << "frame " << frame;
    }
    // Growing every frame: the region was on screen the frame before, so no new samples either.
    for (int frame = 0; frame < 4; ++frame) {
        cache.NextFrame();
        draw.rect.width += 1.0f;
        ASSERT_EQ(Drawn(*texture, draw, &cache), Drawn(*texture, draw, nullptr));
        EXPECT_EQ(cache.KeptTexels(), 900u) << "growing, frame " << frame;
    }
    // Still, with texels that change every frame.
    for (int frame = 0; frame < 4; ++frame) {
        cache.NextFrame();
        texture->SetPixel(16, 16, Color(0.1f * static_cast<float>(frame), 1, 0, 1));
        texture->Apply(false);
        ASSERT_EQ(Drawn(*texture, draw, &cache), Drawn(*texture, draw, nullptr));
        EXPECT_EQ(cache.KeptTexels(), 900u) << "changing, frame " << frame;
    }
}

// The entries a moving image leaves behind are made again for its new places; one that stops
// is kept the frame after its last move (the second frame it is drawn alike), however long it
// moved before.
TEST(ImageCacheTest, AnImageThatStopsMovingIsKeptOnItsSecondStillFrame) {
    std::unique_ptr<Texture2D> texture = StarTexture(32, 8);
    ImageCache cache;
    Draw draw{Rect(1.0f, 1.0f, 30.0f, 30.0f)};
    for (int frame = 0; frame < 40; ++frame) {
        cache.NextFrame();
        draw.rect.x += 0.3f;
        ASSERT_EQ(Drawn(*texture, draw, &cache), Drawn(*texture, draw, nullptr)) << "moving, frame " << frame;
        ASSERT_LE(cache.EntryCount(), 3u) << "moving, frame " << frame;
    }
    EXPECT_EQ(cache.KeptTexels(), 0u);   // the first frame's samples went idle long ago
    for (int frame = 0; frame < 3; ++frame) {
        cache.NextFrame();
        ASSERT_EQ(Drawn(*texture, draw, &cache), Drawn(*texture, draw, nullptr)) << "still, frame " << frame;
        EXPECT_EQ(cache.KeptTexels(), 900u) << "still, frame " << frame;
        EXPECT_EQ(cache.EntryCount(), 1u) << "still, frame " << frame;
    }
}

// A small screen of several draws, recorded and replayed over bands like the canvases.
std::vector<Color32> Screen(const std::function<void(UiRenderer&)>& draws, ImageCache* cache, int threads) {
    Buffer buffer(96, 72);
    UiRenderer renderer(buffer.Target());
    renderer.SetImageCache(cache);
    Graphics::SetThreadCount(threads);
    renderer.BeginRecording();
    draws(renderer);
    renderer.Replay();
    Graphics::SetThreadCount(1);
    return buffer.pixels;
}

TEST(ImageCacheTest, AnAppearingImageIsKeptFromItsFirstFrame) {
    std::unique_ptr<Texture2D> star = StarTexture(32, 12);
    const Rect rect(4.25f, 3.5f, 70.0f, 64.0f);
    for (int threads : {1, 4}) {
        ImageCache cache;
        cache.NextFrame();
        const auto draw = [&](UiRenderer& r) { r.DrawTexture(rect, *star, Rect(0, 0, 1, 1), Color(1, 1, 1, 0.7f)); };
        ASSERT_EQ(Screen(draw, &cache, threads), Screen(draw, nullptr, threads)) << threads << " threads";
        EXPECT_EQ(cache.KeptTexels(), 70u * 64u) << threads << " threads";
    }
}

TEST(ImageCacheTest, TheFirstFrameDrawsWhatDrawingDirectlyDrawsWhenImagesRepeatOrHide) {
    std::unique_ptr<Texture2D> star = StarTexture(32, 14);
    std::unique_ptr<Texture2D> other = StarTexture(24, 15);
    struct Case {
        const char* name;
        std::function<void(UiRenderer&, int frame)> draws;
    };
    const Case cases[] = {
        // Three alike stars a whole number of pixels apart share one entry on the first frame.
        {"stars in a row", [&](UiRenderer& r, int) {
             for (int i = 0; i < 3; ++i) r.DrawTexture(Rect(2.5f + 30.0f * i, 20.25f, 26.0f, 26.0f), *star, Rect(0, 0, 1, 1), Color::white());
         }},
        // Alike stars one above the other: the lower band reads the entry before the upper fills it.
        {"stars in a column", [&](UiRenderer& r, int) {
             r.DrawTexture(Rect(30.5f, 40.25f, 26.0f, 26.0f), *star, Rect(0, 0, 1, 1), Color::white());
             r.DrawTexture(Rect(30.5f, 5.25f, 26.0f, 26.0f), *star, Rect(0, 0, 1, 1), Color::white());
         }},
        // Wholly under an opaque card on the first frame, uncovered on the next.
        {"under a card, then bare", [&](UiRenderer& r, int frame) {
             r.DrawTexture(Rect(10.0f, 8.0f, 40.0f, 30.0f), *other, Rect(0, 0, 1, 1), Color(1, 0.9f, 0.8f, 1));
             if (frame == 0) r.FillRect(Rect(5.0f, 5.0f, 60.0f, 40.0f), Color(0.2f, 0.3f, 0.4f, 1));
         }},
        // A clip that cuts the image differently in the next frame keys a new entry.
        {"clipped, then whole", [&](UiRenderer& r, int frame) {
             if (frame == 0) r.SetClip(Rect(0, 30.0f, 96.0f, 20.0f));
             r.DrawTexture(Rect(3.0f, 4.0f, 80.0f, 60.0f), *other, Rect(0, 0, 1, 1), Color(0.6f, 1, 1, 0.5f));
             r.ResetClip();
         }},
    };
    for (const Case& test : cases) {
        for (int threads : {1, 3}) {
            ImageCache cache;
            for (int frame = 0; frame < 3; ++frame) {
                cache.NextFrame();
                const auto draws = [&](UiRenderer& r) { test.draws(r, frame); };
                ASSERT_EQ(Screen(draws, &cache, threads), Screen(draws, nullptr, threads))
                    << test.name << ", " << threads << " threads, frame " << frame;
            }
        }
    }
}

}  // namespace
}  // namespace engine
