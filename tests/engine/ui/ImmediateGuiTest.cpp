// The immediate-mode GUI pass: y-down rectangles, clicks, drawing after the canvases.
#include "UiFixture.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/Image.h"

namespace engine::testing {
namespace {

// Draws one full-width button like the test components do, counting presses.
class TestButtons : public Component {
public:
    void OnGui() override {
        ImmediateGui::Skin().button.fontSize = static_cast<int>(Screen::Height() * 0.035f);
        const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
        for (int i = 0; i < 2; ++i)
            if (ImmediateGui::Button(Rect(0.1f * w, 0.03f * h + i * 0.06f * h, 0.8f * w, 0.05f * h), "- Pop"))
                ++pressed[i];
    }
    int pressed[2] = {0, 0};
};

using ImmediateGuiTest = UiFixture;

TEST_F(ImmediateGuiTest, ButtonsUseTopLeftCoordinatesAndClickOnRelease) {
    auto* buttons = SceneObject::Create("Tests")->AddComponent<TestButtons>();
    // 800 x 600: button 0 spans y 18..48 from the top, i.e. 552..582 from the bottom.
    Press({400, 565});
    EXPECT_EQ(buttons->pressed[0], 0);
    Release({400, 565});
    EXPECT_EQ(buttons->pressed[0], 1);
    EXPECT_EQ(buttons->pressed[1], 0);
    // Button 1 spans 54..84 from the top: 516..546 from the bottom.
    Tap({400, 530});
    EXPECT_EQ(buttons->pressed[1], 1);
    // Pressing one and releasing over the other clicks neither.
    Press({400, 565});
    Release({400, 530});
    EXPECT_EQ(buttons->pressed[0], 1);
    EXPECT_EQ(buttons->pressed[1], 1);
    EXPECT_EQ(ImmediateGui::Skin().button.fontSize, 21);
}

TEST_F(ImmediateGuiTest, ButtonsDrawOverTheCanvases) {
    SceneObject* canvas = MakeCanvas("Canvas");
    MakeRect("Cover", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Image>()->SetColor(Color::red());
    SceneObject::Create("Tests")->AddComponent<TestButtons>();
    Step();
    const GuiStyle& style = ImmediateGui::Skin().button;
    // Inside button 0 but away from its caption: the button's background over the red cover.
    const Color32 inside = PixelAt(90, 567);
    const Color expected = Color::Lerp(Color::red(), Color(style.normal.r, style.normal.g, style.normal.b), style.normal.a);
    EXPECT_NEAR(inside.r, expected.r * 255, 2);
    EXPECT_NEAR(inside.g, expected.g * 255, 2);
    EXPECT_EQ(PixelAt(40, 567), Color32(255, 0, 0, 255)) << "left of the buttons only the cover shows";
    // The caption puts white ink in the middle of the button.
    int white = 0;
    for (int y = 552; y < 582; ++y)
        for (int x = 300; x < 500; ++x) white += PixelAt(x, y).g > 200;
    EXPECT_GT(white, 20);
}

}  // namespace
}  // namespace engine::testing
