// CoverPath: the built-in player's waypoints must bring a brush of half a cell's diagonal over
// every opaque pixel of a drawing, for the shipped drawings and for awkward shapes.
#include "game/autoplay/CoverPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/graphics/Texture2D.h"

namespace {

using engine::Vector2;
using Snowpaint::CoverPath;

// Distance from p to the segment a-b.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float length = ab.SqrMagnitude();
    // Dividing by the squared length turns the dot product into a fraction along the segment,
    // clamped so that points past an end measure to that end: from (0,0) to (1,0), the point
    // (1.5,0) gives 1.5, clamped to 1, and a distance of 0.5. A zero-length segment takes t = 0,
    // which avoids dividing by zero and measures to a.
    const float t = length > 0.0f ? std::clamp(Vector2::Dot(p - a, ab) / length, 0.0f, 1.0f) : 0.0f;
    return Vector2::Distance(p, a + ab * t);
}

// Opaque pixels farther than radius from every stroke of the path.
int Uncovered(const std::vector<unsigned char>& alpha, int width, int height, const std::vector<Vector2>& path,
              float radius) {
    int missed = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (alpha[static_cast<size_t>(y) * width + x] == 0) continue;
            // Pixel centres, each axis scaled by its own size, so path and radius are in fractions
            // of the drawing and not in pixels, even when it is not square.
            const Vector2 p((x + 0.5f) / width, (y + 0.5f) / height);
            bool hit = false;
            // The first waypoint is paired with itself, a zero-length stroke, so a path of one
            // point still covers a disc. An empty path leaves every opaque pixel missed.
            for (size_t i = 0; i < path.size() && !hit; ++i)
                hit = SegmentDistance(p, path[i], path[i == 0 ? 0 : i - 1]) <= radius;
            missed += hit ? 0 : 1;
        }
    return missed;
}

// A drawing given as a rule: opaque is asked for each pixel, and the answer becomes alpha 255 or
// 0.
struct Shape {
    const char* name;
    int width, height;
    bool (*opaque)(int x, int y);
};

TEST(GameCoverPath, EveryOpaquePixelLiesUnderTheBrush) {
    const Shape shapes[] = {
        {"single pixel in a corner", 64, 64, [](int x, int y) { return x == 63 && y == 0; }},
        {"thin diagonal", 96, 96, [](int x, int y) { return x == y; }},
        {"ring", 128, 128,
         [](int x, int y) {
             const float d = std::hypot(x - 64.0f, y - 64.0f);
             return d > 40.0f && d < 46.0f;
         }},
        {"two far blobs", 100, 60, [](int x, int y) { return (x < 6 && y < 6) || (x > 92 && y > 52); }},
        {"wide rectangle, not square", 200, 50, [](int x, int y) { return y > 20 && y < 26 && x > 5; }},
    };
    const float cell = 0.03f;
    // Half the diagonal of a cell is the farthest a point of it can be from its centre: 0.03 *
    // 1.4142 / 2 is about 0.0212. The added 0.0001 absorbs float rounding.
    const float radius = cell * std::sqrt(2.0f) * 0.5f + 1e-4f;
    for (const Shape& shape : shapes) {
        // Each shape is planned with both shifts, since coverage must hold for either.
        for (float shift : {0.0f, 0.5f}) {
            SCOPED_TRACE(std::string(shape.name) + " shift " + std::to_string(shift));
            std::vector<unsigned char> alpha(static_cast<size_t>(shape.width) * shape.height);
            for (int y = 0; y < shape.height; ++y)
                for (int x = 0; x < shape.width; ++x) alpha[static_cast<size_t>(y) * shape.width + x] = shape.opaque(x, y) ? 255 : 0;
            const auto path = CoverPath::Plan(alpha, shape.width, shape.height, cell, Vector2(0.5f, 0.0f), shift);
            ASSERT_FALSE(path.empty());
            EXPECT_EQ(Uncovered(alpha, shape.width, shape.height, path, radius), 0);
        }
    }
}

TEST(GameCoverPath, EmptyDrawingsAndBadInputGiveNoPath) {
    EXPECT_TRUE(CoverPath::Plan(std::vector<unsigned char>(16 * 16, 0), 16, 16, 0.03f, Vector2()).empty());
    // Four alpha values cannot fill 16 x 16 pixels, so the size mismatch must give an empty path.
    EXPECT_TRUE(CoverPath::Plan(std::vector<unsigned char>(4, 255), 16, 16, 0.03f, Vector2()).empty());
    EXPECT_TRUE(CoverPath::Plan(std::vector<unsigned char>(16 * 16, 255), 16, 16, 0.0f, Vector2()).empty());
}

// The first waypoint is the one nearest the start; later ones follow nearest first, so the
// path along a line visits it in order instead of jumping back and forth.
TEST(GameCoverPath, StartsNearTheGivenPointAndWalksALineInOrder) {
    std::vector<unsigned char> alpha(100 * 100, 0);
    for (int x = 0; x < 100; ++x) alpha[50 * 100 + x] = 255;
    // Starting at the right edge, the walk must run leftwards. The line spans the full width, so
    // cells of 0.1 give ten waypoints, each with a strictly smaller x than the one before.
    const auto path = CoverPath::Plan(alpha, 100, 100, 0.1f, Vector2(1.0f, 0.5f));
    ASSERT_EQ(path.size(), 10u);
    for (size_t i = 1; i < path.size(); ++i) EXPECT_LT(path[i].x, path[i - 1].x);
}

TEST(GameCoverPath, ShippedDrawingsAreCoveredByTheCoverageBrush) {
    const std::filesystem::path folder = std::filesystem::path(SNOWPAINT_SOURCE_DIR) / "assets/drawings";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with("_shape.png")) continue;
        SCOPED_TRACE(name);
        engine::Texture2D* texture = engine::Texture2D::LoadFromFile(entry.path().string());
        std::vector<engine::Color32> pixels;
        texture->GetPixels32(pixels);
        std::vector<unsigned char> alpha(pixels.size());
        for (size_t i = 0; i < pixels.size(); ++i) alpha[i] = pixels[i].a;
        // A cell of 0.03 needs a reach of only about 0.0212, so the radius of 0.03 checked below
        // leaves some slack.
        const auto path = CoverPath::Plan(*texture, 0.03f, Vector2(0.5f, 0.0f));
        // The game's coverage brush is 0.06 across (radius 0.03).
        EXPECT_EQ(Uncovered(alpha, texture->Width(), texture->Height(), path, 0.03f), 0);
        ++checked;
    }
    // Without this, a folder holding no matching file would pass with nothing checked.
    EXPECT_GT(checked, 0);
}

}  // namespace
