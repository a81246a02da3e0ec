// Layout of the built level panel and result popup on landscape and portrait screens from
// 800 x 600 to 4K: every widget inside the screen (popup widgets inside their card), no two
// widgets overlapping, and every label fitting on one line inside its rectangle.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "HudSceneFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Tween.h"
#include "game/ui/FitCanvasScaler.h"
#include "game/ui/HudBuilder.h"

namespace {

// Builds HUD pieces at eight screen sizes and compares the rectangles and texts they end up with.
// Each case builds its parts, makes the hidden ones visible, calls LayOut for its size and only
// then reads rectangles; read earlier, they would belong to the fixture's 400 x 300 screen. The
// rectangles carry names so that a failure tells which widget broke and on which screen.
struct Widget {
    std::string name;
    engine::Rect rect;
};

engine::Rect RectOf(const engine::SceneObject* object) {
    return static_cast<const engine::RectTransform*>(object->transform())->WorldRect();
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float e = 0.01f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}

// The tolerance works the other way round here: the rectangles must cut into each other by more
// than 0.01 on both axes. With a from 0 to 100 and b starting at 100, 100.01 < 100 is false, so
// widgets that share an edge count as apart.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    constexpr float e = 0.01f;
    return a.x + e < b.x + b.width && b.x + e < a.x + a.width && a.y + e < b.y + b.height && b.y + e < a.y + a.height;
}

// Every widget inside area and apart from every other.
void ExpectLaidOut(const std::vector<Widget>& widgets, const engine::Rect& area, const std::string& where) {
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        EXPECT_TRUE(Inside(widgets[i].rect, area)) << where << ": " << widgets[i].name << " leaves its area";
        // A widget collapsed to zero width could sit in a gap and pass both other checks, so it is
        // caught here.
        EXPECT_GT(widgets[i].rect.width, 0.0f) << where << ": " << widgets[i].name;
        // Overlap gives the same answer in either order, so starting at i + 1 compares each pair
        // once and never a widget with itself.
        for (std::size_t j = i + 1; j < widgets.size(); ++j)
            EXPECT_FALSE(Overlap(widgets[i].rect, widgets[j].rect))
                << where << ": " << widgets[i].name << " overlaps " << widgets[j].name;
    }
}

// The label's text on one line inside its rectangle at the canvas scale.
void ExpectFits(engine::Text* text, const std::string& content, const std::string& where) {
    text->SetText(content);
    const float scale = text->GetCanvas()->ScaleFactor();
    // Laid out at the canvas scale, so that the text's size and the screen rectangle are in the
    // same pixels.
    const engine::TextLayoutResult& layout = text->Layout(scale);
    const engine::Rect box = text->ScreenRect();
    // Text that wraps gets narrower and could pass the width check below, so the line count is
    // checked as well.
    EXPECT_EQ(layout.lineCount, 1) << where << ": \"" << content << "\"";
    EXPECT_LE(layout.textWidth, box.width) << where << ": \"" << content << "\" too wide";
    EXPECT_LE(layout.textHeight, box.height) << where << ": \"" << content << "\" too tall";
}

// The parameter is {width, height} in pixels. The inherited SetUp still runs first with its own
// screen size, so a test has to call LayOut itself, after building its HUD.
class LevelPanelLayoutTest : public gametest::HudSceneFixture,
                             public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // Sizes the screen and lays every canvas out as a frame would.
    void LayOut(int width, int height) {
        // The order matters: the scaler reads the new screen size, and the refresh then uses the
        // new scale. No frame is stepped here, so both are called by hand; refreshing first would
        // place the widgets with the scale of the previous size.
        SetScreen(width, height);
        for (engine::Canvas* canvas : engine::Canvas::RootCanvases()) {
            if (auto* scaler = canvas->GetComponent<Snowpaint::FitCanvasScaler>()) scaler->Apply();
            canvas->RefreshLayout();
        }
    }
};

TEST_P(LevelPanelLayoutTest, PanelAndPopupHoldWithoutOverlap) {
    const auto [width, height] = GetParam();
    const std::string where = std::to_string(width) + "x" + std::to_string(height);
    Snowpaint::LevelPanelParts panel = Snowpaint::BuildLevelPanel();
    Snowpaint::ResultPopupParts popup = Snowpaint::BuildResultPopup({.pictureAspect = 4.0f / 3.0f});
    panel.panel->SetDoneVisible(true);
    // A shown done button starts below full scale; one second of tween time lets it reach its
    // final size before it is measured.
    engine::Tweens::Update(1.0f);                        // the done button's pop is over
    // The popup is built hidden, so it is shown before LayOut and measured in the state the player
    // sees.
    popup.root->SetActive(true);
    LayOut(width, height);

    const engine::Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    ExpectLaidOut({{"caption", RectOf(panel.caption->Owner())},
                   {"undo", RectOf(panel.undoButton->Owner())},
                   {"done", RectOf(panel.doneButton->Owner())}},
                  screen, where + " panel");

    // The card is held against the screen and its widgets against the card, which together keeps
    // the widgets on the screen too.
    EXPECT_TRUE(Inside(RectOf(popup.card), screen)) << where << ": card leaves the screen";
    std::vector<Widget> card = {{"percentage", RectOf(popup.percentage->Owner())},
                                {"bar", RectOf(popup.bar->Owner())},
                                {"before", RectOf(popup.before->Owner())},
                                {"after", RectOf(popup.after->Owner())},
                                {"before label", RectOf(popup.beforeLabel->Owner())},
                                {"after label", RectOf(popup.afterLabel->Owner())},
                                {"continue", RectOf(popup.continueButton->Owner())}};
    for (std::size_t i = 0; i < popup.stars.size(); ++i)
        card.push_back({"star " + std::to_string(i + 1), RectOf(popup.stars[i])});
    ExpectLaidOut(card, RectOf(popup.card), where + " popup");

    ExpectFits(panel.caption, "LEVEL 999", where);
    // The label is taken as the button's first child, so a child put in front of it by the builder
    // would break this line and the CONTINUE line below.
    ExpectFits(panel.doneButton->Owner()->GetChild(0)->GetComponent<engine::Text>(), "DONE", where);
    ExpectFits(popup.percentage, "100%", where);
    ExpectFits(popup.beforeLabel, "Before", where);
    ExpectFits(popup.afterLabel, "After", where);
    ExpectFits(popup.continueButton->Owner()->GetChild(0)->GetComponent<engine::Text>(), "CONTINUE", where);
}

TEST_P(LevelPanelLayoutTest, CrosshairMarkerKeepsItsSizeOnTheScreenShape) {
    const auto [width, height] = GetParam();
    Snowpaint::CrosshairParts crosshair = Snowpaint::BuildCrosshair();
    LayOut(width, height);
    const engine::Rect ring = RectOf(crosshair.ring);
    const float shortSide = static_cast<float>(std::min(width, height));
    // At 1280 x 720 the ring should be 72 pixels wide, at 2160 x 3840 it should be 216. The
    // tolerance is a fraction of the short side, about 0.7 pixel at 720.
    EXPECT_NEAR(ring.width / shortSide, 72.0f / 720.0f, 1e-3f) << "a tenth of the short side";
    EXPECT_FALSE(Overlap(ring, RectOf(crosshair.chargeBar))) << "the charge bar sits under the ring";
}

// Each landscape size comes with its portrait twin, except 800 x 600 style differences aside, so a
// layout that relies on one orientation fails in the other.
INSTANTIATE_TEST_SUITE_P(Screens, LevelPanelLayoutTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{720, 1280}, std::pair{800, 600},
                                           std::pair{600, 800}, std::pair{3840, 2160}, std::pair{2160, 3840},
                                           std::pair{1080, 2400}, std::pair{2400, 1080}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, hence a plain "x" between the numbers, as in 1280x720.
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
