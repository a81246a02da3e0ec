// The analytics debug buttons: where they are, what they send, and that the key stays masked.
#include "framework/device/TestAppsflyer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/UiSystem.h"

namespace {

using analyticstest::AnalyticsTest;
using analyticstest::ScopedEnvironment;
using Strings = std::vector<std::string>;

// Taps the debug buttons of TestAppsflyer in a headless 800 x 600 frame loop and checks which
// calls reach the plugin. TapRow turns a button's row into a screen point, Step hands one input
// event to the runner's input script, and the component reacts during that frame. Separate tests
// cover the captions and the masking of the key, which involve no taps.
TEST(TestAppsflyerMask, ShowsAtMostTwoCharactersAndNeverTheLength) {
    struct Case {
        std::string key;
        std::string shown;
    };
    // The limit lies between six and seven characters: "abcdef" shows just the ellipsis, "abcdefg"
    // shows "ab" before it. Four two-byte characters make eight bytes and still show nothing, and
    // so does a key that starts with a blank.
    for (const Case& c : std::vector<Case>{{"", ""},
                                           {"a", "\u2026"},
                                           {"abcdef", "\u2026"},
                                           {"abcdefg", "ab\u2026"},
                                           {"Xq9TLongDeveloperKey0123456789", "Xq\u2026"},
                                           {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\u2026"},
                                           {" leading-blank", "\u2026"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(TestAppsflyer::MaskKey(c.key), c.shown);
    }
}

// A headless frame loop with an 800 x 600 screen and a TestAppsflyer in the scene.
class TestAppsflyerTest : public AnalyticsTest {
protected:
    TestAppsflyerTest() {
        engine::Input::Clear();
        engine::Screen::SetSize(800, 600);
        pixels.assign(800u * 600u, engine::Color32(0, 0, 0, 255));
        // The target keeps the address of the pixel buffer, so pixels must not be resized while it
        // is set. The last 800 is the row length in pixels.
        engine::UiSystem::SetScreenTarget(engine::PixelTarget{pixels.data(), 800, 600, 800});
        runner = std::make_unique<engine::HeadlessRunner>();
        runner->SetInputScript([this](uint64_t) {
            if (post) post(engine::Input::Feed());
            // Emptied after one use, so an event given to Step is delivered in a single frame and
            // not repeated in later ones.
            post = nullptr;
            engine::Input::BeginFrame();
        });
        engine::SceneObject::Create("Analytics tests")->AddComponent<TestAppsflyer>();
    }
    ~TestAppsflyerTest() override {
        // The runner goes first so that no frame can draw any more. The target is then cleared
        // before pixels, a member, is freed after this body.
        runner.reset();
        engine::Input::Clear();
        engine::UiSystem::SetScreenTarget(engine::PixelTarget{});
    }

    // Presses and releases inside the button whose top edge is at fraction y of the screen
    // height (GUI rectangles run top-down, input bottom-up).
    void TapRow(float y) {
        // The extra 0.03 moves the point 18 pixels below the button's top edge. For y = 0.45 the
        // result is 600 - 0.48 * 600 = 312, measured from the bottom.
        const engine::Vector2 at{400.0f, 600.0f - (y + 0.03f) * 600.0f};
        // Press and release go into separate frames, so the button sees the mouse held down before
        // it is let go.
        Step([at](engine::InputFeed& feed) { feed.MouseDown(engine::MouseButton::Left, at); });
        Step([at](engine::InputFeed& feed) { feed.MouseUp(engine::MouseButton::Left, at); });
    }
    void Step(std::function<void(engine::InputFeed&)> events) {
        post = std::move(events);
        runner->Step(1);
    }

    std::vector<engine::Color32> pixels;
    std::unique_ptr<engine::HeadlessRunner> runner;
    std::function<void(engine::InputFeed&)> post;
};

TEST_F(TestAppsflyerTest, CaptionsShowTheAppIdAndOnlyAMaskedKey) {
    ScopedEnvironment key(ZuAppsflyerSettings::DEV_KEY_VARIABLE, "Pq7SuperSecretKey");
    EXPECT_EQ(TestAppsflyer::AppIdCaption(), "APP ID = com.snowpaint.game");
    EXPECT_EQ(TestAppsflyer::DevKeyCaption(), "DEV KEY = Pq\u2026");
    EXPECT_EQ(TestAppsflyer::DevKeyCaption().find("SuperSecret"), std::string::npos);
}

TEST_F(TestAppsflyerTest, InformationButtonsSendNothingAndTheFontFollowsTheScreen) {
    TapRow(0.21f);
    TapRow(0.29f);
    EXPECT_TRUE(plugin->Calls().empty());
    // The value belongs to the fixture's 800 x 600 screen and has to change along with that size.
    EXPECT_EQ(engine::ImmediateGui::Skin().button.fontSize, 21);
}

TEST_F(TestAppsflyerTest, InitializeButtonStartsAnalyticsOrRefusesWithoutConsent) {
    TapRow(0.45f);
    EXPECT_TRUE(plugin->Calls().empty());
    // Without consent the tap sends nothing and requests a quit instead. The same button is tapped
    // again below, with consent as the one difference.
    EXPECT_TRUE(engine::Application::IsQuitRequested());

    ZuAppsflyerManager::SetUserConsent(true);
    TapRow(0.45f);
    EXPECT_EQ(plugin->CallsTo("ZuAppsflyerInit").size(), 1u);
}

TEST_F(TestAppsflyerTest, EventButtonSendsTestWithItsValue) {
    TapRow(0.61f);
    const auto calls = plugin->Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "ZuAppsflyerLogRichEvent");
    EXPECT_EQ(calls[0].StringAt(0), "TEST");
    EXPECT_EQ(calls[0].IntAt(1), 1);
    EXPECT_EQ(calls[0].StringArrayAt(2), Strings{"af_param_1"});
    // Values travel as strings, so the leading zero of "080" has to survive.
    EXPECT_EQ(calls[0].StringArrayAt(3), Strings{"080"});
}

TEST_F(TestAppsflyerTest, PurchaseButtonSendsFourParametersInOrder) {
    TapRow(0.69f);
    const auto calls = plugin->Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "ZuAppsflyerLogRichEvent");
    EXPECT_EQ(calls[0].StringAt(0), "af_purchase");
    // The count matches the length of both arrays. Names and values are paired by index, so their
    // order is part of the check.
    EXPECT_EQ(calls[0].IntAt(1), 4);
    EXPECT_EQ(calls[0].StringArrayAt(2), (Strings{"af_content_id", "af_currency", "af_revenue", "af_quantity"}));
    EXPECT_EQ(calls[0].StringArrayAt(3), (Strings{"com.some.id", "USD", "0.99", "1"}));
}

TEST_F(TestAppsflyerTest, GapsBetweenButtonsDoNothing) {
    // With TapRow's offset the taps land at 0.40, 0.56 and 0.83 of the height. The quit check
    // matters too, because hitting the initialize button without consent sends no call but
    // requests a quit.
    for (float y : {0.37f, 0.53f, 0.80f}) TapRow(y);
    EXPECT_TRUE(plugin->Calls().empty());
    EXPECT_FALSE(engine::Application::IsQuitRequested());
}

}  // namespace
