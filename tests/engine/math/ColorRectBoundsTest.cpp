// Color, Color32, Rect, Bounds and Ray: conversions with rounding, edge rules, ray entry.
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Checks the small value types for colours, rectangles, boxes and rays, mostly at the borders
// where a rule could go either way. Colours convert between float channels and bytes with rounding
// and clamping. Rect leaves its max edges out, while Bounds counts its faces in, so touching means
// different things for the two. Ray tests build on Bounds and rely on the ray normalising its
// direction.
TEST(Color32, ConvertsFromColorWithRoundingAndClamping) {
    struct Case {
        float channel;
        int byte;
    };
    // The channel is scaled by 255 and rounded to nearest: 0.5 gives 127.5 and so 128, 0.499 gives
    // 127.245 and so 127. Truncation would turn the 0.7 / 255 case into 0.
    const Case cases[] = {{0.0f, 0}, {1.0f, 255}, {0.5f, 128}, {0.499f, 127}, {1.0f / 255.0f, 1},
                          {0.7f / 255.0f, 1}, {0.4f / 255.0f, 0}, {-0.5f, 0}, {1.7f, 255}};
    for (const Case& c : cases) {
        EXPECT_EQ(Color32(Color(c.channel, 0, 0, 1)).r, c.byte) << c.channel;
        EXPECT_EQ(Color32::ToByte(c.channel), c.byte) << c.channel;
    }
    for (int byte = 0; byte < 256; ++byte) {  // bytes survive the round trip through floats
        // Red counts up while blue counts down, so each byte value passes through two different
        // channels.
        const Color32 original(static_cast<std::uint8_t>(byte), 0, static_cast<std::uint8_t>(255 - byte), 255);
        EXPECT_EQ(Color32(original.ToColor()), original) << byte;
    }
    const Color c = Color32(255, 0, 51, 255);
    EXPECT_FLOAT_EQ(c.b, 0.2f);
}

TEST(Color, LerpIsClampedAndConstantsAreOpaque) {
    const Color mid = Color::Lerp(Color::black(), Color::white(), 0.25f);
    EXPECT_FLOAT_EQ(mid.r, 0.25f);
    EXPECT_FLOAT_EQ(mid.a, 1.0f);
    EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 4.0f) == Color::white());
    // Alpha goes from 0 to 1, so a factor of 2 gives 2; the unclamped form may leave the 0 to 1
    // range.
    EXPECT_FLOAT_EQ(Color::LerpUnclamped(Color::clear(), Color::white(), 2.0f).a, 2.0f);
    EXPECT_EQ(Color::clear().a, 0.0f);
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
    EXPECT_TRUE(Color::red() * Color::white() == Color::red());
}

TEST(Rect, ContainsIncludesMinEdgesExcludesMaxEdges) {
    const Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_TRUE(r.Contains({39.9f, 59.9f}));
    EXPECT_FALSE(r.Contains({40, 30}));
    EXPECT_FALSE(r.Contains({20, 60}));
    EXPECT_FALSE(r.Contains({9.9f, 30}));
    EXPECT_TRUE(r.Center() == Vector2(25, 40));
    EXPECT_TRUE(r.Max() == Vector2(40, 60));
    EXPECT_TRUE(Rect::MinMaxRect(1, 2, 4, 6) == Rect(1, 2, 3, 4));
    // x runs from 40 back to 10 and y from 60 back to 20, so this covers the same area as r.
    const Rect flipped(40, 60, -30, -40);  // negative size: min and max swap
    EXPECT_TRUE(flipped.Min() == Vector2(10, 20));
    EXPECT_TRUE(flipped.Contains({15, 25}));
}

TEST(Rect, OverlapsNeedsPositiveArea) {
    const Rect a(0, 0, 10, 10);
    EXPECT_TRUE(a.Overlaps(Rect(5, 5, 10, 10)));
    EXPECT_TRUE(a.Overlaps(Rect(2, 2, 1, 1)));      // inside
    EXPECT_FALSE(a.Overlaps(Rect(10, 0, 5, 5)));    // touching edge
    EXPECT_FALSE(a.Overlaps(Rect(0, 11, 5, 5)));
}

TEST(Bounds, MinMaxContainsAndEncapsulate) {
    // The second argument is the full size, not the half size: half of (2, 4, 6) around (1, 1, 1)
    // gives a min of (0, -1, -2).
    Bounds b({1, 1, 1}, {2, 4, 6});
    EXPECT_TRUE(b.Min() == Vector3(0, -1, -2));
    EXPECT_TRUE(b.Max() == Vector3(2, 3, 4));
    EXPECT_TRUE(b.Contains({2, 3, 4}));  // faces included
    EXPECT_FALSE(b.Contains({2.01f, 0, 0}));
    b.Encapsulate(Vector3(5, 0, 0));
    EXPECT_TRUE(b.Max() == Vector3(5, 3, 4));
    EXPECT_TRUE(b.Min() == Vector3(0, -1, -2));
    b.Encapsulate(Bounds({0, 0, -10}, {2, 2, 2}));
    EXPECT_TRUE(b.Min() == Vector3(-1, -1, -11));
    // This box spans x from 5 to 7 and b ends at x = 5, so a shared face counts as intersecting.
    // The next one starts at 6.5 and misses.
    EXPECT_TRUE(b.Intersects(Bounds({6, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(b.Intersects(Bounds({7, 0, 0}, {1, 1, 1})));
}

TEST(Bounds, IntersectRayReportsEntryDistance) {
    const Bounds b({0, 0, 10}, {2, 2, 2});
    float distance = -1.0f;
    // The direction has length 5, yet the distance is 9, the gap to the near face at z = 9, and
    // not 9 / 5.
    ASSERT_TRUE(b.IntersectRay(Ray({0, 0, 0}, {0, 0, 5}), distance));
    EXPECT_FLOAT_EQ(distance, 9.0f);
    ASSERT_TRUE(b.IntersectRay(Ray({0, 0, 10}, {1, 0, 0}), distance));
    EXPECT_FLOAT_EQ(distance, 0.0f);                                 // starts inside
    EXPECT_FALSE(b.IntersectRay(Ray({0, 0, 0}, {0, 0, -1})));       // box behind
    EXPECT_FALSE(b.IntersectRay(Ray({0, 2, 0}, {0, 0, 1})));        // parallel, outside the slab
    // At the near face, z = 9, the ray has climbed to y = 1.8, above the box top at y = 1.
    EXPECT_FALSE(b.IntersectRay(Ray({0, 0, 0}, {0, 0.2f, 1})));     // passes above
    ASSERT_TRUE(b.IntersectRay(Ray({-5, 0, 10}, {1, 0, 0}), distance));
    EXPECT_FLOAT_EQ(distance, 4.0f);
}

TEST(Ray, NormalisesDirection) {
    // (0, 3, 4) has length 5, so five units along the normalised direction add exactly (0, 3, 4)
    // to the origin.
    const Ray r({1, 0, 0}, {0, 3, 4});
    EXPECT_NEAR(r.direction.Magnitude(), 1.0f, 1e-6f);
    EXPECT_TRUE(r.GetPoint(5) == Vector3(1, 3, 4));
}

} // namespace
} // namespace engine
