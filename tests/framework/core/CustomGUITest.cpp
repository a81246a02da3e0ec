// The debug overlay switch: gone outside development builds, its gestures, its GUI pass.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "framework/core/CustomGUI.h"
#include "support/ScopedDevelopmentBuild.h"

namespace coretest {
namespace {

using engine::InputFeed;
using engine::Vector2;

// Drives the debug overlay switch frame by frame with scripted input and checks whether the
// overlay is shown. A step stores one batch of events; the runner's input script posts the batch
// to the input feed, drops it and begins the input frame. The overlay state, the remembered
// platform, the input and the screen are static and outlive a test, so SetUp puts them in a known
// state before a switch is made. A counter subscribed to the GUI event tells whether the overlay
// was drawn.
class CustomGUITest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::Clear();
        engine::Screen::SetSize(1000, 500);
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxHeadless);
        // The remembered platform has to be dropped after a change of platform, or the switch
        // could go on using the earlier one.
        CustomGUI::ForgetPlatform();
        CustomGUI::ResetState();
        runner.SetInputScript([this](uint64_t) {
            if (post) post(engine::Input::Feed());
            // Without this, a step of several frames would post the same events again in each
            // frame.
            post = nullptr;
            engine::Input::BeginFrame();
        });
        CustomGUI::OnDebugGUI += drawn;
    }
    void TearDown() override {
        // The handler captures this fixture, so it must leave the static event before the fixture
        // is destroyed.
        CustomGUI::OnDebugGUI -= drawn;
        CustomGUI::ResetState();
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxHeadless);
        CustomGUI::ForgetPlatform();
        engine::Input::Clear();
    }

    // A switch whose tap area is the top-right tenth of the screen.
    CustomGUI* Make() {
        auto* gui = engine::SceneObject::Create("Debug")->AddComponent<CustomGUI>();
        // On the 1000 by 500 screen this covers x from 900 to 1000 and y from 450 to 500.
        gui->clicksRectMinRelativePosition = Vector2(0.9f, 0.9f);
        gui->clicksRectMaxRelativePosition = Vector2(1.0f, 1.0f);
        return gui;
    }

    void StepWith(std::function<void(InputFeed&)> events) {
        post = std::move(events);
        runner.Step(1);
    }
    // Press and release are posted in separate frames, so one click takes two frames.
    void Click(Vector2 at) {
        StepWith([at](InputFeed& f) { f.MouseDown(engine::MouseButton::Left, at); });
        StepWith([at](InputFeed& f) { f.MouseUp(engine::MouseButton::Left, at); });
    }

    testsupport::ScopedDevelopmentBuild development{true};
    engine::HeadlessRunner runner;
    std::function<void(InputFeed&)> post;
    int draws = 0;
    runtime::Action<> drawn{[this] { ++draws; }};
};

TEST_F(CustomGUITest, OutsideDevelopmentBuildsItRemovesItselfAndNeverDraws) {
    testsupport::ScopedDevelopmentBuild release(false);
    // A Ref tests false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<CustomGUI> gui = Make();
    runner.Step(1);
    EXPECT_FALSE(gui);
    StepWith([](InputFeed& f) { f.MouseDown(engine::MouseButton::Right, {10, 10}); });
    EXPECT_FALSE(CustomGUI::IsDebugGuiShown());
    EXPECT_EQ(draws, 0);
}

TEST_F(CustomGUITest, FiveQuickTapsInTheAreaShowTheOverlayAndASixthDoesNotHideIt) {
    Make();
    for (int i = 0; i < 4; ++i) Click({950, 480});
    EXPECT_FALSE(CustomGUI::IsDebugGuiShown());
    Click({1000, 500});   // the far corner is inside: bounds included
    EXPECT_TRUE(CustomGUI::IsDebugGuiShown());
    EXPECT_GT(draws, 0);
    Click({950, 480});    // the ring was cleared by the toggle
    EXPECT_TRUE(CustomGUI::IsDebugGuiShown());
}

TEST_F(CustomGUITest, TapsOutsideTheAreaOrTooSlowDoNotCount) {
    Make();
    // Height 480 lies within the area but x 500 is left of 900, so the horizontal bound alone
    // rejects these taps.
    for (int i = 0; i < 5; ++i) Click({500, 480});
    EXPECT_FALSE(CustomGUI::IsDebugGuiShown());
    for (int i = 0; i < 5; ++i) {
        Click({950, 480});
        // A round is 2 click frames plus 40, and four rounds lie between the first tap and the
        // fifth: 168 frames, or 2.8 seconds at 60 frames per second.
        runner.Step(40);   // 5 taps spread over more than two seconds
    }
    EXPECT_FALSE(CustomGUI::IsDebugGuiShown());
}

TEST_F(CustomGUITest, RightClickAndF3EachToggleOnceOffADevice) {
    Make();
    StepWith([](InputFeed& f) { f.MouseDown(engine::MouseButton::Right, {10, 10}); });
    EXPECT_TRUE(CustomGUI::IsDebugGuiShown());
    runner.Step(3);   // held: no second flip
    EXPECT_TRUE(CustomGUI::IsDebugGuiShown());
    StepWith([](InputFeed& f) { f.MouseUp(engine::MouseButton::Right, {10, 10}); });
    StepWith([](InputFeed& f) { f.KeyDown(engine::KeyCode::F3); });
    EXPECT_FALSE(CustomGUI::IsDebugGuiShown());
    const int before = draws;
    runner.Step(2);
    EXPECT_EQ(draws, before);
}

TEST_F(CustomGUITest, FourFingersOnADeviceToggleOnceWhileHeld) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    // SetUp prepared for the headless platform, so the switch must look at the platform again.
    CustomGUI::ForgetPlatform();
    Make();
    for (int i = 0; i < 5; ++i) {
        StepWith([](InputFeed& f) { f.TouchBegan(1, {950, 480}); });
        StepWith([](InputFeed& f) { f.TouchEnded(1, {950, 480}); });
    }
    runner.Step(1);
    EXPECT_TRUE(CustomGUI::IsDebugGuiShown());
    StepWith([](InputFeed& f) {
        // The fingers land at x 100 to 400 and y 100, outside the tap area, so the toggle comes
        // from their number and not from taps.
        for (int finger = 1; finger <= 4; ++finger) f.TouchBegan(finger, {100.0f * finger, 100});
    });
    EXPECT_FALSE(CustomGUI::IsDebugGuiShown());
    // The fingers are still down: a held gesture must not flip the overlay back.
    runner.Step(5);
    EXPECT_FALSE(CustomGUI::IsDebugGuiShown());
    EXPECT_FALSE(CustomGUI::IsRightMouseButtonSwitchAvailable());
}

TEST_F(CustomGUITest, UnderTheOverlayTheGameCanBeKeptFromInput) {
    CustomGUI* gui = Make();
    gui->shouldStopTouches = true;
    StepWith([](InputFeed& f) { f.MouseDown(engine::MouseButton::Right, {10, 10}); });
    ASSERT_TRUE(CustomGUI::IsDebugGuiShown());
    StepWith([](InputFeed& f) {
        f.MouseUp(engine::MouseButton::Right, {10, 10});
        f.MouseDown(engine::MouseButton::Left, {400, 200});
    });
    // The press was posted while the overlay was up with shouldStopTouches set, so the game's own
    // query must not see it.
    EXPECT_FALSE(engine::Input::MouseButtonHeld(engine::MouseButton::Left));
}

TEST_F(CustomGUITest, NoTapsWantedMeansNoTapGesture) {
    CustomGUI* gui = engine::SceneObject::Create("Debug")->AddComponent<CustomGUI>();
    EXPECT_FALSE(gui->IsMultipleClicksSwitchAvailable());
    auto* none = engine::SceneObject::Create("None")->AddComponent<CustomGUI>();
    none->clicksCount = 0;
    // Called by hand after the count is set to zero, so that the setup code runs with that value.
    none->OnCreate();
    EXPECT_FALSE(none->IsMultipleClicksSwitchAvailable());
    EXPECT_NO_THROW(runner.Step(1));
}

}  // namespace
}  // namespace coretest
