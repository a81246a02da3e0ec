// LevelPanel on a built panel: the caption text, clicks through the event system raising the
// two events, the done button's visibility and pop, and the "Enable HUD" switch.
#include "game/LevelPanel.h"

#include <gtest/gtest.h>

#include "HudSceneFixture.h"
#include "game/SnowpaintDevContent.h"
#include "game/ui/HudBuilder.h"

namespace {

// Drives a built level panel as a player would: clicks at screen points go through the scripted
// input and the event system to the buttons, and the panel's events raise the two counters. The
// subscriptions are made before the first frame, and that frame has to run before a click can
// count. The HUD switch is an event outside the panel, so the tests raise it directly and then
// look at the panel's root and buttons.
class LevelPanelTest : public gametest::HudSceneFixture {
protected:
    void SetUp() override {
        HudSceneFixture::SetUp();
        parts = Snowpaint::BuildLevelPanel();
        parts.panel->OnClickUndo += [this] { ++undoClicks; };
        parts.panel->OnClickDone += [this] { ++doneClicks; };
        runner->Step(1);   // first frame: the buttons get their handlers
    }

    engine::SceneObject* DoneObject() const { return parts.doneButton->Owner(); }

    Snowpaint::LevelPanelParts parts;
    int undoClicks = 0;
    int doneClicks = 0;
};

// The panel adds nothing to the number; counting from one is the caller's job. 1000 also shows
// that no thousands separator is put in.
TEST_F(LevelPanelTest, CaptionShowsTheNumberAsGiven) {
    const std::pair<int, const char*> cases[] = {{1, "LEVEL 1"}, {12, "LEVEL 12"}, {1000, "LEVEL 1000"}};
    for (const auto& [index, caption] : cases) {
        parts.panel->SetLevel(index);
        EXPECT_EQ(parts.caption->GetText(), caption);
    }
}

TEST_F(LevelPanelTest, ClickingUndoRaisesOnlyOnClickUndo) {
    Click(CentreOf(parts.undoButton->Owner()));
    EXPECT_EQ(undoClicks, 1);
    EXPECT_EQ(doneClicks, 0);
}

TEST_F(LevelPanelTest, ClickingDoneRaisesOnClickDoneOnlyWhileItIsShown) {
    // Taken once and used for both clicks, so the same point is first dead and then live, and only
    // the button's visibility differs.
    const engine::Vector2 done = CentreOf(DoneObject());
    Click(done);
    EXPECT_EQ(doneClicks, 0) << "hidden at the start";
    parts.panel->SetDoneVisible(true);
    EXPECT_TRUE(DoneObject()->ActiveSelf());
    Click(done);
    EXPECT_EQ(doneClicks, 1);
    EXPECT_EQ(undoClicks, 0);
    parts.panel->SetDoneVisible(false);
    EXPECT_FALSE(DoneObject()->ActiveSelf());
}

TEST_F(LevelPanelTest, ClickWithoutSubscribersIsHarmless) {
    // Assigning nullptr drops the handler added in SetUp, so the click raises an event with no
    // subscriber.
    parts.panel->OnClickUndo = nullptr;
    Click(CentreOf(parts.undoButton->Owner()));
    EXPECT_EQ(undoClicks, 0);
}

TEST_F(LevelPanelTest, DoneButtonPopsOnceWhenShownRepeatedly) {
    parts.panel->SetDoneVisible(true);
    // Read before any frame has run: showing the button sets the small starting scale at once.
    // That is why the last check needs no frame either; a restarted pop would already be below 1
    // there.
    EXPECT_LT(DoneObject()->transform()->LocalScale().x, 1.0f);
    runner->RunFor(0.5);
    EXPECT_FLOAT_EQ(DoneObject()->transform()->LocalScale().x, 1.0f);
    parts.panel->SetDoneVisible(true);     // every pass event shows it again
    EXPECT_FLOAT_EQ(DoneObject()->transform()->LocalScale().x, 1.0f);
}

TEST_F(LevelPanelTest, HudSwitchHidesThePanelAndRestoresItWithTheDoneButtonAsItWas) {
    for (bool doneShown : {false, true}) {
        parts.panel->SetDoneVisible(doneShown);
        Snowpaint::SnowpaintDevContent::OnChangeEnabledGUI(false);
        EXPECT_FALSE(parts.root->ActiveSelf());
        EXPECT_FALSE(parts.undoButton->Owner()->ActiveInHierarchy());
        // The switch acts on the root, so the buttons are asked whether they are active in the
        // hierarchy, not for their own flag.
        EXPECT_FALSE(DoneObject()->ActiveInHierarchy());
        Snowpaint::SnowpaintDevContent::OnChangeEnabledGUI(true);
        EXPECT_TRUE(parts.root->ActiveSelf());
        EXPECT_EQ(DoneObject()->ActiveInHierarchy(), doneShown);
    }
}

TEST_F(LevelPanelTest, HiddenPanelTakesNoClicks) {
    const engine::Vector2 undo = CentreOf(parts.undoButton->Owner());
    Snowpaint::SnowpaintDevContent::OnChangeEnabledGUI(false);
    Click(undo);
    EXPECT_EQ(undoClicks, 0);
    Snowpaint::SnowpaintDevContent::OnChangeEnabledGUI(true);
    // The same point now hits the button, which proves that the zero above came from the hidden
    // panel and not from a click that missed.
    Click(undo);
    EXPECT_EQ(undoClicks, 1);
}

TEST_F(LevelPanelTest, ADestroyedPanelLeavesTheHudSwitch) {
    // Other objects may be subscribed too, so the test compares counts before and after instead of
    // expecting zero.
    const int before = Snowpaint::SnowpaintDevContent::OnChangeEnabledGUI.Count();
    engine::Object::DestroyImmediate(parts.canvas);
    EXPECT_EQ(Snowpaint::SnowpaintDevContent::OnChangeEnabledGUI.Count(), before - 1);
    Snowpaint::SnowpaintDevContent::OnChangeEnabledGUI(true);   // must not reach freed memory
}

}  // namespace
