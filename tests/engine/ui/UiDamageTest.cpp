// The interface tells a render texture it draws into every box it draws: each kind of draw, in
// place and replayed over bands on threads, clipped and partly off the target, and a whole frame
// of canvases and the immediate GUI. Every pixel that changed lies in the texture's record.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "support/DamageCheck.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

namespace engine::testing {
namespace {

using testsupport::ChangedButNotRecorded;
using testsupport::Snapshot;

// Texels of random colours, bilinear or point, clamped.
std::unique_ptr<Texture2D> Noise(int w, int h, FilterMode filter) {
    // The fixed seed gives the same texels on every run, so a failure can be repeated.
    auto texture = std::make_unique<Texture2D>(w, h);
    std::mt19937 random(3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            texture->SetPixel(x, y, Color(static_cast<float>(random() % 256) / 255.0f, 0.5f, 0.25f, 1.0f));
    texture->Apply(false);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->SetFilterMode(filter);
    return texture;
}

// Runs each draw twice, directly on one thread and then recorded and replayed on three. Each run
// starts from a freshly cleared target with an empty record, and compares the pixels before and
// after the draw with what the record covers.
TEST(UiDamageTest, EveryKindOfDrawReportsWhatItChangesInPlaceAndReplayed) {
    RenderTexture target(120, 100);
    target.Create();
    const std::unique_ptr<Texture2D> smooth = Noise(20, 20, FilterMode::Bilinear), sharp = Noise(9, 7, FilterMode::Point);
    std::vector<uint8_t> mask(30 * 12);
    // The cast wraps at 256: the values go 40, 77, up to 225 at i = 5, then 262 becomes 6.
    // Neighbouring pixels therefore get clearly different coverage.
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<uint8_t>(40 + i * 37);
    struct Draw {
        const char* name;
        std::function<void(UiRenderer&)> draw;
    };
    const std::vector<Draw> draws = {
        {"fill", [](UiRenderer& r) { r.FillRect(Rect(10.4f, 20.6f, 30, 7), Color(1, 0, 0, 1)); }},
        {"fill off the edges", [](UiRenderer& r) { r.FillRect(Rect(-20, 90, 200, 40), Color(0, 1, 0, 0.5f)); }},
        {"clipped fill", [](UiRenderer& r) {
             r.SetClip(Rect(50, 10, 20, 20));
             r.FillRect(Rect(0, 0, 120, 100), Color(0, 0, 1, 1));
         }},
        {"bilinear image", [&](UiRenderer& r) { r.DrawTexture(Rect(-3.5f, 2.25f, 70, 50), *smooth, Rect(0, 0, 1, 1), Color(1, 1, 1, 0.7f)); }},
        {"point image", [&](UiRenderer& r) { r.DrawTexture(Rect(60, 40, 45, 33), *sharp, Rect(0, 0, 1, 1), Color::white()); }},
        {"sliced", [&](UiRenderer& r) { r.DrawSliced(Rect(20, 30, 80, 60), *smooth, Rect(0, 0, 1, 1), Vector4(4, 4, 4, 4), Color::white()); }},
        {"glyph", [&](UiRenderer& r) { r.DrawCoverage(40, 60, mask.data(), 30, 12, 30, Color(1, 0.9f, 0.2f, 1)); }},
        {"glyph off the corner", [&](UiRenderer& r) { r.DrawCoverage(105, 5, mask.data(), 30, 12, 30, Color(1, 1, 1, 1)); }},
        {"clipped glyph", [&](UiRenderer& r) {
             // The glyph's 12 rows run downwards from y 60 to 48, so this clip, y 52..57 and x
             // 45..55, cuts a piece out of its middle.
             r.SetClip(Rect(45, 52, 10, 5));
             r.DrawCoverage(40, 60, mask.data(), 30, 12, 30, Color(0, 0, 0, 1));
         }},
        {"saturation and value", [](UiRenderer& r) { r.FillSaturationValue(Rect(0, 70, 30, 30), 0.3f, 0.9f); }},
        {"hue strip", [](UiRenderer& r) { r.FillHueStrip(Rect(100, 0, 20, 100), 1.0f); }},
    };
    // The thread count is global state, so it is set back to 1 after the loops. The checks are
    // EXPECTs, which carry on after a failure, so that line is still reached.
    for (const bool banded : {false, true}) {
        Graphics::SetThreadCount(banded ? 3 : 1);
        for (const Draw& d : draws) {
            SCOPED_TRACE(::testing::Message() << d.name << (banded ? ", replayed over bands" : ", in place"));
            // Clear comes before MarkUndamaged so that the record holds the draw alone, and the
            // snapshot is taken last, from the cleared pixels. The grey is not black, so the black
            // glyph shows up as a change too.
            target.Clear(false, true, Color(0.1f, 0.1f, 0.1f, 1.0f));
            target.MarkUndamaged();
            const std::vector<Color32> before = Snapshot(target);
            // A new renderer for each draw keeps the clip set by one case from reaching the next.
            UiRenderer renderer(PixelTargetOf(target));
            // Recording has to begin before the draw, and Replay has to run before the checks,
            // which read the target's pixels.
            if (banded) renderer.BeginRecording();
            d.draw(renderer);
            if (banded) renderer.Replay();
            EXPECT_TRUE(target.DamageKnown());
            EXPECT_EQ(ChangedButNotRecorded(before, target), 0);
            // A draw that did nothing would pass the two checks above, so this one makes sure they
            // had something to test.
            EXPECT_NE(Snapshot(target), before);  // the draw did draw
        }
    }
    Graphics::SetThreadCount(1);
}

// A frame of the interface into a render texture: a canvas's image and text, then an immediate
// GUI button, reported box by box (the record stays known and far smaller than the screen).
class UiFrameDamageTest : public UiFixture {};

class OneButton : public Component {
public:
    // GUI rectangles count y from the top: on the 600 pixel high screen this button covers y
    // 540..580 from the bottom.
    void OnGui() override { ImmediateGui::Button(Rect(600, 20, 150, 40), "Pause"); }
};

TEST_F(UiFrameDamageTest, CanvasesAndTheImmediateGuiReportTheirBoxes) {
    RenderTexture screen(800, 600);
    screen.Create();
    UiSystem::SetScreenTarget(&screen);
    SceneObject* canvas = MakeCanvas("Canvas");
    MakeRect("Badge", canvas, {0, 0}, {0, 0}, {60, 60}, {80, 50})->AddComponent<Image>()->SetColor(Color(1, 0.5f, 0, 1));
    auto* text = MakeRect("Caption", canvas, {0.5f, 1}, {0.5f, 1}, {0, -40}, {300, 60})->AddComponent<Text>();
    text->SetText("LEVEL 1");
    text->SetFontSize(40);
    SceneObject::Create("Gui")->AddComponent<OneButton>();
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << threads << " threads");
        Graphics::SetThreadCount(threads);
        // Without this clear the second pass would draw the same picture over itself and no pixel
        // would change, leaving the comparison nothing to find.
        screen.Clear(false, true, Color(0.2f, 0.4f, 0.6f, 1.0f));
        screen.MarkUndamaged();
        const std::vector<Color32> before = Snapshot(screen);
        Step();
        EXPECT_TRUE(screen.DamageKnown());
        EXPECT_EQ(ChangedButNotRecorded(before, screen), 0);
        // The lower bound is 4000 for the badge's size plus 6000 for the button, 10000 in all; the
        // upper one is a quarter of the screen, 120000, which a record of the whole screen would
        // break.
        EXPECT_GT(screen.Damage().Area(), 80 * 50 + 150 * 40);
        EXPECT_LT(screen.Damage().Area(), 800 * 600 / 4);
    }
    Graphics::SetThreadCount(1);
    // The screen texture is local to this test, so the interface must stop drawing into it before
    // it is destroyed.
    UiSystem::SetScreenTarget(PixelTarget{});
}

}  // namespace
}  // namespace engine::testing
