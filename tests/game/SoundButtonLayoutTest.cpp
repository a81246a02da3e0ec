// The speaker button in the level panel's layout: inside the screen, clear of the undo button,
// the caption and the done button, on landscape and portrait screens from 800 x 600 to 4K; and
// clear of the playing field in the whole scene.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "HudSceneFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Tween.h"
#include "game/ui/FitCanvasScaler.h"
#include "game/ui/HudBuilder.h"
#include "tests/game/GameSceneFixture.h"

namespace {

// The cast is static and unchecked, so the object must carry a RectTransform, as canvas elements
// do.
engine::Rect RectOf(const engine::SceneObject* object) {
    return static_cast<const engine::RectTransform*>(object->transform())->WorldRect();
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: with a at x
// 0 and width 10, and b at x 10, the test 10 < 10 fails.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    // A hundredth of a unit of slack absorbs float rounding in the layout, so a right edge at
    // 800.005 still counts as inside a screen 800 wide.
    constexpr float e = 0.01f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}

class SoundButtonLayoutTest : public gametest::HudSceneFixture,
                              public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(SoundButtonLayoutTest, TheSpeakerSitsInTheTopRightCornerClearOfThePanelsOtherControls) {
    const auto [width, height] = GetParam();
    const std::string where = std::to_string(width) + "x" + std::to_string(height);
    Snowpaint::LevelPanelParts panel = Snowpaint::BuildLevelPanel();
    panel.panel->SetDoneVisible(true);
    // Gives any tween started by showing the done button a full second to run before the
    // rectangles are read.
    engine::Tweens::Update(1.0f);
    SetScreen(width, height);
    // Each scaler is applied before its canvas is laid out again, so the rectangles come from the
    // scale for this screen and not for an earlier one.
    for (engine::Canvas* canvas : engine::Canvas::RootCanvases()) {
        if (auto* scaler = canvas->GetComponent<Snowpaint::FitCanvasScaler>()) scaler->Apply();
        canvas->RefreshLayout();
    }
    // Stops the test here, because the next line goes through this pointer.
    ASSERT_NE(panel.soundButton, nullptr);
    const engine::Rect speaker = RectOf(panel.soundButton->Owner());
    const engine::Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    EXPECT_TRUE(Inside(speaker, screen)) << where;
    // Compares the left edge, not the centre: on a screen 800 wide the whole button must lie
    // beyond x 400.
    EXPECT_GT(speaker.x, width * 0.5f) << where << ": right half";
    EXPECT_GT(speaker.y, height * 0.5f) << where << ": top half (y up)";
    for (const auto& [name, object] : {std::pair{"undo", panel.undoButton->Owner()},
                                       std::pair{"caption", panel.caption->Owner()},
                                       std::pair{"done", panel.doneButton->Owner()}})
        EXPECT_FALSE(Overlap(speaker, RectOf(object))) << where << ": speaker overlaps " << name;
}

INSTANTIATE_TEST_SUITE_P(Screens, SoundButtonLayoutTest,
                         ::testing::Values(std::pair{800, 600}, std::pair{1280, 720}, std::pair{720, 1280},
                                           std::pair{3840, 2160}, std::pair{600, 800}, std::pair{1080, 2400}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name, which rules out a separator such as a space or a dash.
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// The field's corners on the screen, counter-clockwise.
bool InsideQuad(const engine::Vector2 (&quad)[4], engine::Vector2 p) {
    // The cross product tells on which side of each edge the point lies; mixed signs mean outside.
    // For a square from (0, 0) to (10, 10), the point (5, 5) gives 50 on each edge, while (15, 5)
    // gives -50 on the right edge and 150 on the left one.
    bool positive = false, negative = false;
    for (int i = 0; i < 4; ++i) {
        const engine::Vector2 a = quad[i], b = quad[(i + 1) % 4];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        positive |= cross > 0;
        negative |= cross < 0;
    }
    // Works for either winding, but only for a convex quad. A point exactly on an edge gives zero,
    // sets neither flag and so counts as inside.
    return !(positive && negative);
}

class SoundButtonFieldTest : public gametest::GameSceneFixture,
                             public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(SoundButtonFieldTest, TheSpeakerIsNotOverThePlayingField) {
    const auto [width, height] = GetParam();
    Build();
    // The size is set in both places and before the frames are stepped, so that camera and layout
    // work with the same screen when the points are read.
    engine::Screen::SetSize(width, height);
    engine::Graphics::SetScreenSize(width, height);
    Step(2);
    engine::Vector2 field[4];
    // The corners go round the field in order; swapping two of them would make a crossed quad, for
    // which the sign test in InsideQuad means nothing.
    const float corners[4][2] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    for (int i = 0; i < 4; ++i) {
        const engine::Vector3 p = parts.camera->WorldToScreenPoint(engine::Vector3(corners[i][0], 0.05f, corners[i][1]));
        field[i] = engine::Vector2(p.x, p.y);
    }
    // Four corners and the centre stand for the button, since the field is a slanted quad on the
    // screen and Overlap handles only upright rectangles.
    const engine::Rect speaker = RectOf(parts.levelPanel.soundButton->Owner());
    const engine::Vector2 points[5] = {{speaker.x, speaker.y},
                                       {speaker.x + speaker.width, speaker.y},
                                       {speaker.x, speaker.y + speaker.height},
                                       {speaker.x + speaker.width, speaker.y + speaker.height},
                                       {speaker.x + speaker.width * 0.5f, speaker.y + speaker.height * 0.5f}};
    for (const engine::Vector2& p : points)
        EXPECT_FALSE(InsideQuad(field, p)) << width << "x" << height << ": (" << p.x << ", " << p.y << ")";
}

INSTANTIATE_TEST_SUITE_P(Screens, SoundButtonFieldTest,
                         ::testing::Values(std::pair{800, 600}, std::pair{1280, 720}, std::pair{720, 1280},
                                           std::pair{3840, 2160}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
