// The snow canvas: level set-up, strokes into both paintings, the measuring loop every 0.5 s of
// game time, the pass and complete thresholds, the choice of drawing and the world-to-canvas
// mapping. Canvases are small (16 x 16) so every expected pixel can be listed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ConfigFixture.h"
#include "SnowTestSupport.h"
#include "engine/core/ErrorReport.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "game/Snow.h"
#include "game/SnowShaders.h"
#include "runtime/Errors.h"
#include "runtime/Random.h"

using engine::Vector3;
using gametest::Block;
using gametest::Intersection;
using gametest::PixelSet;
using gametest::RedPixels;
using gametest::TouchedPixels;
using Snowpaint::Snow;

namespace {

// Pixel coordinates in the tests run from 0 to 16 with the centre of pixel i at i + 0.5, so the
// stroke end points written below are pixel centres or edges in these units.
constexpr int kCanvas = 16;           // the normal map's size, so the canvas size
constexpr int kFramesBeforeMeasure = 29;  // 0.483 s at 60 frames a second: no new measure yet
constexpr int kFramesToMeasure = 31;      // past 0.5 s: the next measure has run

// Tests follow one order: AddDrawing for each pair, MakeSnow, Init to start a level, Stroke to
// paint, WaitForMeasure to refresh Progress. The pass and complete events come out of strokes and
// not out of the measure, so a test that expects one strokes again after waiting.
class SnowTest : public gametest::ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        runner = std::make_unique<engine::HeadlessRunner>();
        // A fixed seed makes random choices of drawing the same on each run.
        runtime::Random::InitState(11);
        normalMap = std::make_unique<engine::Texture2D>(kCanvas, kCanvas, engine::TextureFormat::RGBA32, false);
        surface = std::make_unique<engine::Material>(engine::Shader::Find(Snowpaint::SnowShaders::Surface));
        // The material gets a plain pointer while the fixture keeps ownership, so a test that
        // replaces normalMap has to set this texture again.
        surface->SetTexture("_NormalMap", normalMap.get());
        // Brush radii: 0.8 pixel for melting, 1.6 pixels for the coverage.
        LoadConfig(WithBrushes(""));
        // Brush sizes are diameters in uv units: 0.1 * 16 / 2 gives the 0.8 pixel radius and 0.2 *
        // 16 / 2 gives 1.6.
        SetBrushes(0.1f, 0.2f, "");
    }
    void TearDown() override {
        // The runner goes first, while the textures and the material still exist; those members
        // are destroyed only with the fixture, after TearDown has returned.
        runner.reset();
        engine::RenderTexture::ReleaseAllTemporary();
        ConfigFixture::TearDown();
    }

    // Reloads the tuning asset with brush sizes (uv units) and other members.
    void SetBrushes(float draw, float progress, const std::string& members) {
        // The members text is pasted in unchecked after a comma, so it must be bare JSON pairs
        // without the outer braces; when it is empty the comma is left out too. std::to_string
        // writes six decimals, so 0.1 becomes 0.100000.
        LoadConfig(R"({"drawBrushSize": )" + std::to_string(draw) + R"(, "progressBrushSize": )" +
                   std::to_string(progress) + (members.empty() ? "" : ", " + members) + "}");
    }

    // Adds a drawing pair whose solid shape has the given opaque pixels.
    void AddDrawing(const PixelSet& shape, int size = kCanvas) {
        // The two lists grow together, so equal indices form a pair. The dotted texture has the
        // same single opaque pixel whatever the shape, which is why tests tell dotted drawings
        // apart by pointer. Call this before MakeSnow, which copies the pointers into the
        // component.
        dotted.push_back(gametest::ShapeTexture(size, size, {{0, 0}}));
        solid.push_back(gametest::ShapeTexture(size, size, shape));
    }

    // The snow object as the scene builds it: a 2 x 2 field at the origin, references first.
    Snow* MakeSnow() {
        engine::SceneObject* object = engine::SceneObject::Create("Snow");
        // The object stays inactive until the shader, drawings and handlers are set, so start-up
        // work done on activation finds its references in place.
        object->SetActive(false);
        renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(surface.get());
        // With this size, world x and y from -1 to 1 span the whole canvas; AtPixel relies on it.
        object->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 1});
        Snow* made = object->AddComponent<Snow>();
        made->drawShader = engine::Shader::Find(Snowpaint::SnowShaders::Brush);
        for (auto& texture : dotted) made->dottedLinearts.emplace_back(texture.get());
        for (auto& texture : solid) made->solidLinearts.emplace_back(texture.get());
        // The counters add up over the whole test, across levels, unless the test clears them
        // itself.
        made->onLevelPassed += [this] { ++passed; };
        made->onLevelCompleted += [this] { ++completed; };
        object->SetActive(true);
        return made;
    }

    // The world point at continuous pixel coordinates of the canvas.
    static Vector3 AtPixel(double x, double y) {
        // Inverts the mapping of the 2 x 2 field: x = 4.5 gives 4.5 / 16 * 2 - 1 = -0.4375, and x
        // = 8 gives 0, the middle. It holds only while the field keeps the size and place MakeSnow
        // gave it.
        return {static_cast<float>(x / kCanvas * 2.0 - 1.0), static_cast<float>(y / kCanvas * 2.0 - 1.0), 0.0f};
    }
    // A stroke between pixel coordinates.
    static void Stroke(Snow& snow, double ax, double ay, double bx, double by) {
        // UpdateProgress takes the newest point first and the point the stroke came from second,
        // so a and b are swapped here. Equal end points paint a dot.
        snow.UpdateProgress(AtPixel(bx, by), AtPixel(ax, ay));
    }
    // 31 frames are about 0.517 s, longer than the interval, so at least one measure falls inside
    // the wait wherever the timer stood when it began.
    void WaitForMeasure() { runner->Step(kFramesToMeasure); }

    std::unique_ptr<engine::HeadlessRunner> runner;
    std::unique_ptr<engine::Texture2D> normalMap;
    std::unique_ptr<engine::Material> surface;
    // These own the textures, and the component receives only their addresses. Growing the vectors
    // moves the unique_ptrs but not the textures, so addresses already handed out stay valid.
    std::vector<std::unique_ptr<engine::Texture2D>> dotted, solid;
    // Not owned; null until MakeSnow runs, so a test that builds its object by hand can't use it.
    engine::MeshRenderer* renderer = nullptr;
    int passed = 0;
    int completed = 0;
};

// The corners are inclusive: x 4 to 7 and y 4 to 11 make 4 * 8 = 32 pixels.
const PixelSet kBlock = Block(4, 4, 7, 11);  // 32 pixels
const PixelSet kLonePixel = {{14, 14}};

PixelSet Union(PixelSet a, const PixelSet& b) {
    a.insert(b.begin(), b.end());
    return a;
}

}  // namespace

TEST_F(SnowTest, ProgressStaysZeroUntilTheFirstMeasureAfterTheStrokes) {
    AddDrawing(kBlock);
    Snow* snow = MakeSnow();
    snow->Init(0, false);
    EXPECT_EQ(snow->Progress(), 0.0f);
    // The line x = 6.0 lies 1.5 pixels from the outer column centres at 4.5 and 7.5, inside the
    // 1.6 radius, and its ends sit on the centres of the first and last rows.
    Stroke(*snow, 6.0, 4.5, 6.0, 11.5);  // covers the whole block with the 1.6 pixel brush
    Stroke(*snow, 6.0, 11.5, 6.0, 4.5);
    EXPECT_EQ(snow->Progress(), 0.0f);
    runner->Step(kFramesBeforeMeasure);
    // Painting again just before the measure is due shows that a stroke does not refresh Progress
    // by itself.
    Stroke(*snow, 6.0, 4.5, 6.0, 4.5);
    EXPECT_EQ(snow->Progress(), 0.0f);
    EXPECT_EQ(passed + completed, 0);
    // Two more frames bring the total to 31, past the half second.
    runner->Step(kFramesToMeasure - kFramesBeforeMeasure);
    EXPECT_EQ(snow->Progress(), 1.0f);
    // The measure has only updated Progress; this further stroke is what compares it with the
    // thresholds and raises the event.
    Stroke(*snow, 6.0, 4.5, 6.0, 4.5);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(snow->IsDone());
}

// Progress is the share of shape pixels whose centres the coverage brush came within its radius
// of; the melt mask gets the same strokes with its own, smaller brush.
TEST_F(SnowTest, CoverageCountsShapePixelsTheCoverageBrushTouched) {
    struct Segment {
        double ax, ay, bx, by;
    };
    struct Case {
        const char* name;
        std::vector<Segment> strokes;
        // -1 means no count was worked out by hand; the case is then checked only against the
        // computed set.
        int expectedCovered;  // of the 33 shape pixels
    };
    // The first dot reaches its own pixel and the eight around it, because the diagonal neighbours
    // are 1.414 away and the next column is 2 away: 3 * 3 = 9, all inside the block.
    const std::vector<Case> cases = {
        {"a dot inside the block", {{5.5, 5.5, 5.5, 5.5}}, 9},
        {"strokes beside the shape", {{1.0, 1.0, 1.0, 14.0}, {10.5, 1.0, 12.0, 9.0}, {1.0, 14.5, 11.5, 14.5}}, 0},
        {"the block but not the lone pixel", {{6.0, 4.5, 6.0, 11.5}}, 32},
        {"the block and the lone pixel", {{6.0, 4.5, 6.0, 11.5}, {14.5, 14.5, 14.5, 14.5}}, 33},
        {"a diagonal across the block", {{2.0, 2.0, 10.0, 13.0}}, -1},
        // Pixel (5, 5)'s centre lies 1.5995 pixels away: barely inside, it still counts.
        {"a dot that barely reaches a pixel", {{7.0995, 5.5, 7.0995, 5.5}}, -1},
    };
    const PixelSet shape = Union(kBlock, kLonePixel);
    AddDrawing(shape);
    Snow* snow = MakeSnow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting the level again gives each case empty paintings, so strokes of the case before
        // don't count.
        snow->Init(0, false);
        ASSERT_EQ(snow->FilledLineartPixelsCount(), 33);
        PixelSet coverage, melt;
        for (const Segment& s : c.strokes) {
            Stroke(*snow, s.ax, s.ay, s.bx, s.by);
            // The expected pixels are worked out per segment from the distance to the line and
            // then joined, since strokes add to a painting and overlaps count once.
            const PixelSet wide = TouchedPixels(kCanvas, kCanvas, s.ax, s.ay, s.bx, s.by, 1.6);
            const PixelSet narrow = TouchedPixels(kCanvas, kCanvas, s.ax, s.ay, s.bx, s.by, 0.8);
            coverage.insert(wide.begin(), wide.end());
            melt.insert(narrow.begin(), narrow.end());
        }
        // Whole sets are compared, so a stray pixel outside the brush fails as surely as a missed
        // one. No frame has to pass first: strokes paint at once, and only the measure waits.
        EXPECT_EQ(RedPixels(*snow->ProgressTexture()), coverage);
        EXPECT_EQ(RedPixels(*snow->MaskTexture()), melt);
        WaitForMeasure();
        const int covered = static_cast<int>(Intersection(coverage, shape).size());
        if (c.expectedCovered >= 0) {
            EXPECT_EQ(covered, c.expectedCovered);
        }
        EXPECT_EQ(snow->Progress(), static_cast<float>(covered) / 33.0f);
    }
}

// Ten lone shape pixels, dotted one by one with a brush that reaches no neighbour.
TEST_F(SnowTest, ThresholdsAreStrictAndPassRepeatsWhileCompleteFiresOnce) {
    SetBrushes(0.1f, 0.1f, R"("progressForStar": [0.5, 0.65, 0.95])");  // defaults 0.6 and 0.99
    PixelSet lone;
    // Columns 1, 4, 7, 10 and 13 on rows 2 and 10 give ten pixels at least three apart. The 0.8
    // radius can't reach the next centre, so each dot adds exactly 0.1 to the progress.
    for (int i = 0; i < 10; ++i) lone.insert({1 + 3 * (i % 5), i < 5 ? 2 : 10});
    AddDrawing(lone);
    Snow* snow = MakeSnow();
    struct Case {
        int covered;
        int passEvents;     // over three drawing steps
        int completeEvents;
        int stars;
    };
    // 6 of 10 equals the 0.6 threshold and raises nothing, which shows that the comparison is
    // strict, yet it is above 0.5 and earns one star. 7 of 10 passes on each of the three steps.
    // 10 of 10 is above 0.99 and completes once, with no pass event beside it.
    const std::vector<Case> cases = {{6, 0, 0, 1}, {7, 3, 0, 2}, {10, 0, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.covered);
        snow->Init(0, false);
        // This counter hides the fixture's list of the same name within the loop body.
        int dotted = 0;
        for (const auto& [x, y] : lone)
            if (dotted++ < c.covered) Stroke(*snow, x + 0.5, y + 0.5, x + 0.5, y + 0.5);
        WaitForMeasure();
        ASSERT_EQ(snow->Progress(), static_cast<float>(c.covered) / 10.0f);
        // Clearing here leaves only the three steps below to be counted.
        passed = completed = 0;
        // The dot sits in a corner far from the lone pixels, so it triggers the threshold check
        // without changing the coverage.
        for (int step = 0; step < 3; ++step) Stroke(*snow, 0.5, 15.5, 0.5, 15.5);
        EXPECT_EQ(passed, c.passEvents);
        EXPECT_EQ(completed, c.completeEvents);
        EXPECT_EQ(snow->IsDone(), c.completeEvents > 0);
        EXPECT_EQ(snow->GetCollectedStars(), c.stars);
    }
}

TEST_F(SnowTest, CompletedLevelKeepsMeltingAndMeasuringButRaisesNothing) {
    AddDrawing(kBlock);
    Snow* snow = MakeSnow();
    snow->Init(0, false);
    Stroke(*snow, 6.0, 4.5, 6.0, 11.5);
    WaitForMeasure();
    Stroke(*snow, 6.0, 4.5, 6.0, 4.5);
    ASSERT_EQ(completed, 1);
    Stroke(*snow, 12.0, 2.0, 12.0, 2.0);
    // The centre of pixel (12, 2) is 0.707 from the dot at (12.0, 2.0), within the melt radius of
    // 0.8.
    EXPECT_GT(snow->MaskTexture()->Row(2)[12].r, 0);
    WaitForMeasure();
    // Progress has been measured again and is still full, so a second completion would show up
    // here.
    Stroke(*snow, 12.0, 2.0, 12.0, 2.0);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(passed, 0);
}

TEST_F(SnowTest, NewLevelStartsFromCleanPaintingsBoundOnTheRenderer) {
    AddDrawing(kBlock);
    AddDrawing(kLonePixel);
    Snow* snow = MakeSnow();
    snow->Init(0, false);
    Stroke(*snow, 6.0, 4.5, 6.0, 11.5);
    WaitForMeasure();
    ASSERT_EQ(snow->Progress(), 1.0f);
    // The reference does not keep the texture alive; it turns false once the texture is gone,
    // which is how the release is seen below.
    const engine::Ref<engine::RenderTexture> oldMask(snow->MaskTexture());

    snow->Init(1, false);
    EXPECT_EQ(snow->Progress(), 0.0f);
    EXPECT_FALSE(snow->IsDone());
    EXPECT_FALSE(oldMask);  // released when replaced
    EXPECT_TRUE(RedPixels(*snow->MaskTexture()).empty());
    EXPECT_TRUE(RedPixels(*snow->ProgressTexture()).empty());
    EXPECT_EQ(snow->MaskTexture()->Width(), kCanvas);
    engine::MaterialPropertyBlock overrides;
    renderer->GetPropertyBlock(overrides);
    // The mask is a new texture for each level, so the renderer's overrides must be pointed at it
    // again, or it would go on drawing with the released one.
    EXPECT_EQ(overrides.GetTexture(engine::Shader::PropertyToID("_DrawMaskTex")), snow->MaskTexture());
    EXPECT_EQ(renderer->Material()->MainTexture(), dotted[1].get());
    EXPECT_NE(renderer->SharedMaterial(), surface.get());  // the renderer's own copy was changed
    EXPECT_EQ(surface->MainTexture(), nullptr);
    WaitForMeasure();
    EXPECT_EQ(snow->Progress(), 0.0f);
}

TEST_F(SnowTest, CanvasTakesTheNormalMapsSizeAndScalesTheSolidDrawing) {
    // 16 of 32 columns scale to 8 of 16, which gives the 8 * 16 = 128 filled pixels expected
    // below.
    AddDrawing(Block(0, 0, 15, 31), 32);  // the left half of a 32 x 32 drawing
    Snow* snow = MakeSnow();
    snow->Init(0, false);
    EXPECT_EQ(snow->MaskTexture()->Width(), kCanvas);
    EXPECT_EQ(snow->ProgressTexture()->Height(), kCanvas);
    EXPECT_EQ(snow->FilledLineartPixelsCount(), 8 * kCanvas);
}

TEST_F(SnowTest, LevelsPastTheLastDrawingPickAtRandomAndUndoKeepsThePick) {
    // The shapes have 1, 2 and 3 pixels, so the filled count is the index plus one and reveals
    // which solid drawing is in use.
    AddDrawing(Block(0, 0, 0, 0));
    AddDrawing(Block(0, 0, 1, 0));
    AddDrawing(Block(0, 0, 2, 0));
    Snow* snow = MakeSnow();
    snow->Init(1, false);
    EXPECT_EQ(snow->CurrentLineartIndex(), 1);
    EXPECT_EQ(snow->FilledLineartPixelsCount(), 2);

    std::set<int> picks;
    for (int seed = 0; seed < 20; ++seed) {
        runtime::Random::InitState(seed);
        // Level 3 is the first beyond the indices 0 to 2, so the drawing is picked at random.
        snow->Init(3, false);
        const int pick = snow->CurrentLineartIndex();
        ASSERT_GE(pick, 0);
        ASSERT_LT(pick, 3);
        picks.insert(pick);
        for (int undo = 0; undo < 3; ++undo) {
            // The level number changes on purpose: with the undo flag set, the earlier pick is
            // kept for 3, 4 and 5 alike.
            snow->Init(3 + undo, true);
            ASSERT_EQ(snow->CurrentLineartIndex(), pick);
            ASSERT_EQ(snow->FilledLineartPixelsCount(), pick + 1);  // the solid drawing follows
            ASSERT_EQ(renderer->Material()->MainTexture(), dotted[static_cast<std::size_t>(pick)].get());
        }
    }
    // Without this, a pick that ignored the seed and stuck to one drawing would pass the loop.
    EXPECT_GT(picks.size(), 1u);
}

TEST_F(SnowTest, WorldToUvFollowsTheFieldsTransformAndCollider) {
    AddDrawing(kBlock);
    Snow* snow = MakeSnow();
    engine::Transform* field = snow->transform();
    // Position, rotation and scale all differ from the identity, so a mapping that skipped one of
    // them would miss the expected values. No level is started, as the mapping does not need one.
    field->SetPosition({10, 0, 5});
    field->SetRotation(engine::Quaternion::Euler(90, 0, 0));
    field->SetLocalScale({2, 2, 2});
    snow->GetComponent<engine::BoxCollider>()->SetSize({4, 3, 1});
    struct Case {
        Vector3 local;
        float u, v;
    };
    // Each coordinate is local / size + 0.5 with the 4 x 3 collider: 1 / 4 + 0.5 = 0.75 and 0.75 /
    // 3 + 0.5 = 0.75. The scale of 2 cancels, because the points start in local space.
    const std::vector<Case> cases = {
        {{0, 0, 0}, 0.5f, 0.5f},
        {{1, 0.75f, 0.3f}, 0.75f, 0.75f},   // local z is ignored
        {{-2, -1.5f, -7}, 0.0f, 0.0f},
        {{4, -3, 0}, 1.5f, -0.5f},           // beyond the field: not clamped
    };
    for (const Case& c : cases) {
        const engine::Vector2 uv = snow->WorldToUv(field->TransformPoint(c.local));
        EXPECT_NEAR(uv.x, c.u, 1e-5f);
        EXPECT_NEAR(uv.y, c.v, 1e-5f);
    }
}

// A drawing that could never be passed is refused in every build, naming the drawing, and the
// level being played stays as it was; CheckDrawings finds the same faults in any pair.
TEST_F(SnowTest, DrawingsThatCouldNeverBePassedAreRefusedAndTheCurrentLevelKept) {
    AddDrawing(kBlock);
    struct Case {
        const char* what;
        std::unique_ptr<engine::Texture2D> dotted, solid;
        const char* fragment;
    };
    std::vector<Case> cases;
    cases.push_back({"no opaque pixel", gametest::ShapeTexture(kCanvas, kCanvas, {{0, 0}}),
                     gametest::ShapeTexture(kCanvas, kCanvas, {}), "no opaque pixel"});
    // One pixel of a 64 x 64 shape falls between the samples of the 16 x 16 canvas.
    cases.push_back({"a shape lost at canvas size", gametest::ShapeTexture(kCanvas, kCanvas, {{0, 0}}),
                     gametest::ShapeTexture(64, 64, {{3, 3}}), "no opaque pixel"});
    cases.push_back({"a 1 x 1 solid drawing", gametest::ShapeTexture(kCanvas, kCanvas, {{0, 0}}),
                     gametest::ShapeTexture(1, 1, {{0, 0}}), "1 x 1"});
    cases.push_back({"a 1 x 1 dotted drawing", gametest::ShapeTexture(1, 1, {{0, 0}}),
                     gametest::ShapeTexture(kCanvas, kCanvas, kBlock), "1 x 1"});
    cases.push_back({"a thin solid drawing", gametest::ShapeTexture(kCanvas, kCanvas, {{0, 0}}),
                     gametest::ShapeTexture(kCanvas, 4, Block(0, 0, 15, 3)), "16 x 4"});
    for (Case& c : cases) {
        // The name lets the test see that CheckDrawings quotes the texture and not only its index.
        c.solid->SetName("bad shape");
        // The textures move into the fixture's lists, so from here on only the texts of a case may
        // be used.
        dotted.push_back(std::move(c.dotted));
        solid.push_back(std::move(c.solid));
    }
    Snow* snow = MakeSnow();
    // Starting level 0 succeeds although later pairs are bad, as Init checks the pair it is about
    // to use and CheckDrawings goes through the lists.
    EXPECT_NO_THROW(snow->Init(0, false));
    Stroke(*snow, 6.0, 4.5, 6.0, 11.5);
    engine::RenderTexture* mask = snow->MaskTexture();
    const int filled = snow->FilledLineartPixelsCount();

    for (int level = 1; level <= static_cast<int>(cases.size()); ++level) {
        // Drawing 0 is the good one, so the case for a level sits one place lower. All these
        // levels are within the lists, so none is picked at random.
        const Case& c = cases[static_cast<std::size_t>(level - 1)];
        try {
            snow->Init(level, false);
            ADD_FAILURE() << "accepted " << c.what;
        } catch (const runtime::ArgumentError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.fragment), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find("Linearts[" + std::to_string(level) + "]"), std::string::npos) << message;
        }
        // Index, mask, count and bound drawing must all be as before, so Init has to finish its
        // checks before it replaces anything.
        EXPECT_EQ(snow->CurrentLineartIndex(), 0) << c.what;
        EXPECT_EQ(snow->MaskTexture(), mask) << c.what;
        EXPECT_EQ(snow->FilledLineartPixelsCount(), filled) << c.what;
        EXPECT_EQ(renderer->Material()->MainTexture(), dotted[0].get()) << c.what;
    }
    EXPECT_FALSE(RedPixels(*mask).empty());
    WaitForMeasure();
    EXPECT_GT(snow->Progress(), 0.0f) << "the kept level still measures";

    try {
        snow->CheckDrawings();
        ADD_FAILURE() << "CheckDrawings accepted the set";
    } catch (const runtime::ArgumentError& error) {
        // Several pairs are bad; the error names the first one, at index 1.
        EXPECT_NE(std::string(error.what()).find("solidLinearts[1] ('bad shape') has no opaque pixel"), std::string::npos)
            << error.what();
    }
    snow->dottedLinearts.resize(1);
    snow->solidLinearts.resize(1);
    EXPECT_NO_THROW(snow->CheckDrawings());
}

TEST_F(SnowTest, ACanvasTooSmallToMeasureOnIsRefused) {
    AddDrawing(kBlock);
    Snow* snow = MakeSnow();
    engine::Texture2D tiny(1, 1, engine::TextureFormat::RGBA32, false);
    // The small map goes on the renderer's own material, the one Init takes the canvas size from,
    // and not on the shared surface.
    renderer->Material()->SetTexture("_NormalMap", &tiny);
    EXPECT_THROW(snow->Init(0, false), runtime::ArgumentError);
    EXPECT_THROW(snow->CheckDrawings(), runtime::ArgumentError);
    EXPECT_EQ(snow->MaskTexture(), nullptr);
}

TEST_F(SnowTest, BadContentIsRefusedAndTheCurrentLevelKept) {
    AddDrawing(kBlock);
    Snow* snow = MakeSnow();
    snow->Init(0, false);
    Stroke(*snow, 6.0, 4.5, 6.0, 11.5);
    engine::RenderTexture* mask = snow->MaskTexture();

    // The lists now have one dotted and no solid drawing, so they no longer pair up; clearing the
    // other list below tests the case with no drawings at all.
    snow->solidLinearts.pop_back();
    EXPECT_THROW(snow->Init(0, false), runtime::ArgumentError);
    snow->dottedLinearts.clear();
    EXPECT_THROW(snow->Init(0, false), runtime::ArgumentError);
    EXPECT_EQ(snow->MaskTexture(), mask);
    EXPECT_FALSE(RedPixels(*mask).empty());

    // The pair is put back so that the missing normal map is the only thing left to refuse.
    snow->dottedLinearts.emplace_back(dotted[0].get());
    snow->solidLinearts.emplace_back(solid[0].get());
    renderer->Material()->SetTexture("_NormalMap", nullptr);
    EXPECT_THROW(snow->Init(0, false), runtime::ArgumentError);
    EXPECT_EQ(snow->MaskTexture(), mask);
}

TEST_F(SnowTest, StrokesBeforeTheFirstLevelPaintNothingAndRaiseNothing) {
    AddDrawing(kBlock);
    Snow* snow = MakeSnow();
    // The empty second argument stands for a touch with no earlier point.
    snow->UpdateProgress(AtPixel(5, 5), std::nullopt);
    EXPECT_EQ(snow->MaskTexture(), nullptr);
    EXPECT_EQ(passed + completed, 0);
}

TEST_F(SnowTest, MissingBrushShaderIsReportedAtCreationAndStrokesThenPaintNothing) {
    AddDrawing(kBlock);
    std::vector<std::string> reports;
    const engine::ErrorReporter previous = engine::SetErrorReporter([&](const std::string& m) { reports.push_back(m); });
    // Wired by hand, because MakeSnow sets the brush shader that has to be absent here.
    engine::SceneObject* object = engine::SceneObject::Create("Snow");
    object->SetActive(false);
    object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(surface.get());
    object->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 1});
    Snow* snow = object->AddComponent<Snow>();
    snow->dottedLinearts.emplace_back(dotted[0].get());
    snow->solidLinearts.emplace_back(solid[0].get());
    object->SetActive(true);
    // Put back before the first ASSERT, which may leave the test early while the reporter still
    // refers to the local vector.
    engine::SetErrorReporter(previous);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("drawShader"), std::string::npos);
    snow->Init(0, false);
    Stroke(*snow, 6.0, 4.5, 6.0, 11.5);
    EXPECT_TRUE(RedPixels(*snow->MaskTexture()).empty());
}

namespace {

// The largest channel difference between two textures of one size.
int LargestDifference(const engine::Texture& a, const engine::Texture& b) {
    int largest = 0;
    // The number of texels comes from the first texture alone, so the second must be at least as
    // large.
    for (int i = 0; i < a.Width() * a.Height(); ++i) {
        const engine::Color32 p = a.Data()[i], q = b.Data()[i];
        largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
    }
    return largest;
}

}  // namespace

// The composed surface is what the surface kernel draws from the renderer's material and melt
// mask at every texel, after strokes (the look changes only in their boxes), after a new level
// and after an undo; the renderer draws it through its overrides.
TEST_F(SnowTest, ComposedSurfaceFollowsTheLookThroughStrokesLevelsAndUndo) {
    // A 48 x 48 canvas (strokes below stay in 16-pixel units): the melt brush's radius is 7.2
    // texels, so its rim reaches well beyond the box of the segment's end points.
    constexpr int kLarge = 48;
    SetBrushes(0.3f, 0.3f, "");
    normalMap = std::make_unique<engine::Texture2D>(kLarge, kLarge, engine::TextureFormat::RGBA32, false);
    for (int y = 0; y < kLarge; ++y)
        for (int x = 0; x < kLarge; ++x)
            normalMap->SetPixel(x, y, engine::Color(0.5f + 0.4f * std::sin(x * 0.5f), 0.5f + 0.4f * std::cos(y * 0.3f), 0.8f, 1.0f));
    normalMap->Apply();
    // The shared material still pointed at the map replaced above, so it needs the new one before
    // anything draws.
    surface->SetTexture("_NormalMap", normalMap.get());
    AddDrawing(kBlock);
    AddDrawing(kLonePixel);
    // Replaced before MakeSnow stores the addresses. The patches lie under the strokes below, so
    // melting over a dotted drawing is compared too.
    dotted[0] = gametest::ShapeTexture(kCanvas, kCanvas, Block(2, 2, 3, 3));
    dotted[1] = gametest::ShapeTexture(kCanvas, kCanvas, Block(10, 12, 12, 12));
    Snow* snow = MakeSnow();

    // The kernel's own look from the renderer's inputs, without the composed surface.
    auto reference = [&] {
        // A new material without the composed surface makes the kernel work out each texel from
        // its inputs. The mask is fetched on each call, since a new level replaces it.
        engine::Material look(engine::Shader::Find(Snowpaint::SnowShaders::Surface));
        look.SetTexture("_NormalMap", normalMap.get());
        look.SetTexture("_DrawMaskTex", snow->MaskTexture());
        auto target = std::make_unique<engine::RenderTexture>(kLarge, kLarge);
        target->Create();
        engine::Graphics::Blit(renderer->Material()->MainTexture(), target.get(), &look, 0);
        return target;
    };
    auto expectComposed = [&](const char* when) {
        SCOPED_TRACE(when);
        engine::MaterialPropertyBlock overrides;
        renderer->GetPropertyBlock(overrides);
        // Inside a lambda a failed ASSERT leaves only the lambda; the test itself goes on.
        ASSERT_NE(snow->SurfaceTexture(), nullptr);
        EXPECT_EQ(overrides.GetTexture(engine::Shader::PropertyToID(Snowpaint::SnowShaders::SurfaceCache)), snow->SurfaceTexture());
        // A difference of one step per channel is allowed for rounding.
        EXPECT_LE(LargestDifference(*snow->SurfaceTexture(), *reference()), 1);
    };

    snow->Init(0, false);
    expectComposed("a fresh level");
    // Keeps its own target, so later strokes don't change it and it can serve as the look before
    // melting.
    const auto fresh = reference();
    Stroke(*snow, 3.0, 3.0, 3.0, 3.0);                 // a dot over the dotted drawing
    expectComposed("a dot");
    Stroke(*snow, 4.0, 9.0, 12.5, 11.0);
    Stroke(*snow, 12.5, 11.0, 15.5, 0.5);              // runs off the canvas's edge
    expectComposed("strokes");
    // Guards against a comparison that holds only because neither side shows the strokes.
    EXPECT_GT(LargestDifference(*snow->SurfaceTexture(), *fresh), 60);  // the melt shows

    snow->Init(1, false);
    expectComposed("the next level");
    // Gives the undo something to clear; otherwise the empty mask below would prove nothing.
    Stroke(*snow, 11.0, 12.0, 6.0, 6.0);
    snow->Init(1, true);
    expectComposed("an undo");
    EXPECT_TRUE(RedPixels(*snow->MaskTexture()).empty());
}
