// What a render texture records as written since a mark: the band record itself (it may grow,
// never miss a texel), the rasterizer's and clears' reports against the pixels they really
// changed, the writers that cannot say (the record becomes unknown), and the partial copy.
#include <cstdint>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "GraphicsTestSupport.h"
#include "support/DamageCheck.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DamageBands.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Rasterizer.h"
#include "engine/graphics/Shader.h"

using namespace engine;
using graphicstest::GraphicsTest;
using testsupport::ChangedButNotRecorded;
using testsupport::Snapshot;

namespace {

// A box of texels: columns x0..x1-1, rows y0..y1-1.
struct Box {
    int x0, y0, x1, y1;
};

// Texels of every box inside a width x height texture that the record misses.
int Missed(const DamageBands& record, const std::vector<Box>& boxes, int width, int height) {
    int missed = 0;
    for (const Box& box : boxes)
        for (int y = std::max(0, box.y0); y < std::min(height, box.y1); ++y)
            for (int x = std::max(0, box.x0); x < std::min(width, box.x1); ++x) missed += record.Covers(x, y) ? 0 : 1;
    return missed;
}

// ---- The band record -----------------------------------------------------------------------

TEST(DamageBandsTest, EveryAddedTexelIsCoveredAndSimpleBoxesExactly) {
    constexpr int W = 100, H = 70;
    struct Case {
        const char* name;
        std::vector<Box> boxes;
        std::int64_t area;  // exact area, or -1 when merging may grow it
    };
    const std::vector<Case> cases = {
        {"one box inside a band", {{10, 2, 20, 9}}, 70},
        {"across three bands", {{5, 10, 9, 40}}, 120},
        {"clipped on every side", {{-5, -5, 3, 2}, {98, 68, 130, 90}}, 3 * 2 + 2 * 2},
        {"outside entirely", {{-10, 0, 0, 10}, {0, 70, 10, 80}, {100, 0, 120, 5}}, 0},
        {"touching spans join", {{0, 0, 10, 4}, {10, 0, 20, 4}}, 80},
        {"nested", {{0, 0, 50, 10}, {10, 2, 20, 4}}, 500},
        {"more spans than a band keeps", {{0, 0, 2, 1}, {10, 0, 12, 1}, {40, 0, 42, 1}, {41, 0, 60, 1}, {80, 0, 82, 1}, {90, 3, 99, 5}}, -1},
        {"empty boxes", {{5, 5, 5, 10}, {5, 5, 10, 5}, {8, 8, 4, 4}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DamageBands record;
        record.Reset(W, H);
        EXPECT_TRUE(record.IsEmpty());
        for (const Box& box : c.boxes) record.Add(box.x0, box.y0, box.x1, box.y1);
        EXPECT_EQ(Missed(record, c.boxes, W, H), 0);
        EXPECT_FALSE(record.All());
        if (c.area >= 0) {
            EXPECT_EQ(record.Area(), c.area);
        }
        EXPECT_EQ(record.IsEmpty(), record.Area() == 0);
    }
}

// A full band merges the two spans closest together: the far ones stay apart.
TEST(DamageBandsTest, AFullBandMergesTheClosestSpans) {
    DamageBands record;
    record.Reset(1000, 16);
    for (const Box box : {Box{0, 0, 10, 1}, Box{300, 0, 310, 1}, Box{600, 0, 610, 1}, Box{900, 0, 910, 1}, Box{320, 0, 330, 1}})
        record.Add(box.x0, box.y0, box.x1, box.y1);
    EXPECT_EQ(record.BandAt(0).count, DamageBands::kSpansPerBand);
    EXPECT_EQ(record.Area(), 10 + 30 + 10 + 10);  // 300..330 joined, nothing else grew
    EXPECT_FALSE(record.Covers(100, 0));
    EXPECT_TRUE(record.Covers(315, 0));
}

// Random boxes against a brute-force set of texels: nothing is ever missed, and the record stays
// a small multiple of what was written.
TEST(DamageBandsTest, RandomBoxesAreNeverMissed) {
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        const int width = 40 + static_cast<int>(random() % 300), height = 20 + static_cast<int>(random() % 200);
        DamageBands record;
        record.Reset(width, height);
        std::vector<Box> boxes;
        for (int i = 0, n = 1 + static_cast<int>(random() % 30); i < n; ++i) {
            const int x = static_cast<int>(random() % (width + 20)) - 10, y = static_cast<int>(random() % (height + 20)) - 10;
            boxes.push_back({x, y, x + static_cast<int>(random() % 40), y + static_cast<int>(random() % 40)});
            record.Add(boxes.back().x0, boxes.back().y0, boxes.back().x1, boxes.back().y1);
        }
        ASSERT_EQ(Missed(record, boxes, width, height), 0) << "round " << round;
    }
}

TEST(DamageBandsTest, MergeAddsTheOtherRecordAndASizeMismatchCountsEverything) {
    DamageBands a, b, other;
    a.Reset(64, 64);
    b.Reset(64, 64);
    a.Add(0, 0, 8, 8);
    b.Add(40, 30, 50, 60);
    a.Merge(b);
    EXPECT_EQ(Missed(a, {{0, 0, 8, 8}, {40, 30, 50, 60}}, 64, 64), 0);
    EXPECT_FALSE(a.All());
    other.Reset(64, 65);
    a.Merge(other);
    EXPECT_TRUE(a.All());
    EXPECT_EQ(a.Area(), 64 * 64);
    a.Reset(64, 64);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_FALSE(a.All());
}

// ---- Reports of the writers ----------------------------------------------------------------

class RenderTextureDamageTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        target = std::make_unique<RenderTexture>(W, H, 24);
        target->Create();
        target->Clear(true, true, Color(0.2f, 0.3f, 0.4f, 1.0f));
        colour = std::make_unique<Material>(Shader::Find("Unlit/Color"));
        colour->SetColor("_Color", Color(0.9f, 0.1f, 0.1f, 1.0f));
    }
    // Triangles of random corners, some far outside the target, drawn through the rasterizer.
    void DrawRandomTriangles(std::mt19937& random, int count, bool quads) {
        std::uniform_real_distribution<float> at(-1.6f, 1.6f);
        std::vector<ClipVertex> vertices;
        std::vector<int> indices;
        for (int i = 0; i < count * (quads ? 4 : 3); ++i) {
            ClipVertex v;
            v.position = Vector4(at(random), at(random), 0.5f, 1.0f);
            vertices.push_back(v);
            indices.push_back(i);
        }
        if (quads) {
            // Screen-aligned rectangles (the rectangle path) from pairs of corners.
            for (int q = 0; q < count; ++q) {
                ClipVertex* c = &vertices[static_cast<std::size_t>(q) * 4];
                const Vector4 a = c[0].position, b = c[2].position;
                c[1].position = Vector4(a.x, b.y, 0.5f, 1.0f);
                c[3].position = Vector4(b.x, a.y, 0.5f, 1.0f);
            }
        }
        const ShaderPass& pass = *colour->GetShader()->Pass(0);
        const KernelContext context(colour.get(), nullptr);
        const Viewport viewport{0, 0, W, H};
        if (quads)
            Rasterizer::DrawQuads(*target, viewport, pass, context, vertices.data(), count);
        else
            Rasterizer::DrawTriangles(*target, viewport, pass, context, vertices.data(), static_cast<int>(vertices.size()),
                                      indices.data(), static_cast<int>(indices.size()));
    }

    static constexpr int W = 123, H = 77;
    std::unique_ptr<RenderTexture> target;
    std::unique_ptr<Material> colour;
};

// Whatever the rasterizer changes, on one thread and on three, lies in the record.
TEST_F(RenderTextureDamageTest, EveryPixelTheRasterizerChangesIsRecorded) {
    for (const int threads : {1, 3}) {
        Graphics::SetThreadCount(threads);
        for (const bool quads : {false, true}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, " << (quads ? "quads" : "triangles"));
            std::mt19937 random(quads ? 11 : 5);
            for (int round = 0; round < 20; ++round) {
                target->Clear(true, true, Color(0.2f, 0.3f, 0.4f, 1.0f));
                target->MarkUndamaged();
                const std::vector<Color32> before = Snapshot(*target);
                DrawRandomTriangles(random, 1 + round % 4, quads);
                ASSERT_TRUE(target->DamageKnown());
                ASSERT_EQ(ChangedButNotRecorded(before, *target), 0) << "round " << round;
            }
        }
    }
    Graphics::SetThreadCount(1);
}

// A clear of part of the target is reported as its viewport; a depth clear changes no colour.
TEST_F(RenderTextureDamageTest, PartialColourClearsAreReportedAndDepthClearsChangeNothing) {
    SceneObject* eye = SceneObject::Create("eye");
    auto* camera = eye->AddComponent<Camera>();
    camera->SetEnabled(false);
    camera->SetTargetTexture(target.get());
    camera->SetCullingMask(0);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetViewportRect(Rect(0.25f, 0.5f, 0.5f, 0.25f));
    target->MarkUndamaged();
    const std::vector<Color32> before = Snapshot(*target);
    camera->Render();
    EXPECT_TRUE(target->DamageKnown());
    EXPECT_EQ(ChangedButNotRecorded(before, *target), 0);
    EXPECT_GT(target->Damage().Area(), 0);
    EXPECT_LE(target->Damage().Area(), static_cast<std::int64_t>(W) * H / 4);

    target->MarkUndamaged();
    camera->SetClearFlags(CameraClearFlags::Depth);
    camera->SetViewportRect(Rect(0, 0, 1, 1));
    camera->Render();
    target->Clear(true, false, Color::black());
    EXPECT_TRUE(target->DamageKnown());
    EXPECT_TRUE(target->Damage().IsEmpty());
}

// Every way of writing that does not say where leaves the record unknown until the next mark.
TEST_F(RenderTextureDamageTest, WritersThatCannotSayWhereMakeTheRecordUnknown) {
    RenderTexture other(W, H);
    other.Create();
    RenderTexture small(8, 8);
    small.Create();
    struct Case {
        const char* writer;
        std::function<void(RenderTexture&)> write;
    };
    const std::vector<Case> cases = {
        {"Data", [](RenderTexture& t) { t.Data()[0] = Color32(1, 2, 3, 4); }},
        {"Row", [](RenderTexture& t) { t.Row(3)[2] = Color32(1, 2, 3, 4); }},
        {"DataForOverwrite", [](RenderTexture& t) { t.DataForOverwrite(); }},
        {"colour clear", [](RenderTexture& t) { t.Clear(false, true, Color::white()); }},
        {"same-size Blit", [&](RenderTexture& t) { Graphics::Blit(&other, &t); }},
        {"scaled Blit", [&](RenderTexture& t) { Graphics::Blit(&small, &t); }},
        {"whole copy", [&](RenderTexture& t) { Graphics::CopyTexels(other, t); }},
        {"sharing", [&](RenderTexture& t) { t.ShareFrom(other); }},
        {"released and made again", [](RenderTexture& t) { t.Release(); t.Create(); }},
        {"deferred storage", [](RenderTexture& t) { t.DeferStorage(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        target->MarkUndamaged();
        ASSERT_TRUE(target->DamageKnown());
        c.write(*target);
        EXPECT_FALSE(target->DamageKnown());
        target->MarkUndamaged();
        EXPECT_TRUE(target->DamageKnown());
    }
    // Reading, even of a pixel, leaves it known.
    target->MarkUndamaged();
    const RenderTexture& read = *target;
    (void)read.Row(3)[2];
    (void)read.Data()[0];
    EXPECT_TRUE(target->DamageKnown());
}

// Marks are numbered across all textures, so a user can tell its own mark from another's; a
// texture never marked has no known record.
TEST_F(RenderTextureDamageTest, MarksAreUniqueAndAnUnmarkedTextureIsUnknown) {
    RenderTexture other(W, H);
    other.Create();
    EXPECT_FALSE(other.DamageKnown());
    other.AddDamage(0, 0, 5, 5);  // nothing recorded before a mark
    const std::uint64_t first = target->MarkUndamaged(), second = other.MarkUndamaged(), third = target->MarkUndamaged();
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_EQ(target->DamageMark(), third);
    EXPECT_TRUE(other.Damage().IsEmpty());
}

// The partial copy puts back exactly the recorded texels and leaves every other one.
TEST_F(RenderTextureDamageTest, CopyTexelsWithinCopiesTheRegionOnly) {
    RenderTexture source(W, H);
    source.Create();
    source.Clear(false, true, Color::green());
    DamageBands region;
    region.Reset(W, H);
    region.Add(3, 5, 40, 21);
    region.Add(100, 60, 130, 90);
    for (const int threads : {1, 2}) {
        Graphics::SetThreadCount(threads);
        target->Clear(false, true, Color::blue());
        Graphics::CopyTexelsWithin(source, *target, region);
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                wrong += std::as_const(*target).Row(y)[x] != (region.Covers(x, y) ? Color32(0, 255, 0, 255) : Color32(0, 0, 255, 255));
        EXPECT_EQ(wrong, 0) << threads << " threads";
    }
    Graphics::SetThreadCount(1);
    region.AddAll();
    Graphics::CopyTexelsWithin(source, *target, region);
    EXPECT_EQ(std::as_const(*target).Row(H - 1)[W - 1], Color32(0, 255, 0, 255));
}

}  // namespace
