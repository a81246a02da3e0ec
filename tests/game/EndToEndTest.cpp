// End to end: the level scene played by the built-in player through the real pointer path
// (events into the input feed, the event system, StickInput, Game), headless.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/Progress.h"
#include "game/autoplay/AutoPlayer.h"
#include "runtime/Format.h"
#include "tests/game/GameSceneFixture.h"

namespace {

using Snowpaint::AutoPlayer;
using Snowpaint::Configuration::Config;

class EndToEndTest : public gametest::GameSceneFixture {
protected:
    // What the popup showed when the player saw it.
    struct Result {
        std::string percentage;
        int starsShown = 0;
        float progress = 0.0f;
    };

    AutoPlayer* AddPlayer(int levels) {
        engine::SceneObject* object = engine::SceneObject::Create("AutoPlayer");
        bot = object->AddComponent<AutoPlayer>();
        bot->snow = parts.snow;
        bot->crosshair = parts.crosshair.crosshair;
        bot->levelPanel = parts.levelPanel.panel;
        bot->resultPopup = parts.resultPopup.popup;
        bot->camera = parts.camera;
        bot->levelsToPlay = levels;
        bot->aimSpeed = 0.05f;
        bot->onMoment += [this](std::string moment) {
            if (moment == "playing") ++playingMoments;
            if (moment != "result") return;
            Result seen;
            seen.percentage = parts.resultPopup.percentage->GetText();
            for (engine::SceneObject* star : parts.resultPopup.stars) seen.starsShown += star->ActiveSelf() ? 1 : 0;
            seen.progress = parts.snow->Progress();
            results.push_back(seen);
        };
        return bot;
    }

    // Runs until the player has finished or failed (a generous frame limit per level).
    void Play(int levels) {
        ASSERT_TRUE(runner->RunUntil([&] { return bot->Finished() || bot->Failed(); }, levels * 3000));
        ASSERT_FALSE(bot->Failed()) << bot->Failure();
    }

    // Press and release over a control through the input feed.
    void ClickThroughFeed(const engine::Component& control) {
        const auto* rect = static_cast<const engine::RectTransform*>(control.transform());
        const engine::Rect area = rect->WorldRect();
        const engine::Vector2 at(area.x + area.width * 0.5f, area.y + area.height * 0.5f);
        engine::Input::Feed().MouseMove(at);
        engine::Input::Feed().MouseDown(engine::MouseButton::Left, at);
        Step(1);
        engine::Input::Feed().MouseUp(engine::MouseButton::Left, at);
        Step(1);
    }

    AutoPlayer* bot = nullptr;
    std::vector<Result> results;
    int playingMoments = 0;
};

TEST_F(EndToEndTest, FreshFolderPlaysTheFirstLevelAndASecondRunResumesAtTheNext) {
    Build();
    ASSERT_EQ(parts.levelPanel.caption->GetText(), "LEVEL 1");
    ASSERT_EQ(parts.snow->CurrentLineartIndex(), 0);
    AddPlayer(1);
    Play(1);

    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(playingMoments, 1);
    const Result& seen = results[0];
    EXPECT_GT(seen.progress, Config::Instance()->ProgressToAutoCompleteLevel());
    EXPECT_EQ(seen.percentage, runtime::Format("{0:0}%", seen.progress * 100.0f));
    EXPECT_EQ(seen.starsShown, Config::Instance()->GetCollectedStars(seen.progress));
    EXPECT_GT(seen.starsShown, 0);

    // Continue was pressed: the next drawing is on and the stored level advanced.
    EXPECT_EQ(StoredLevel(), 1);
    EXPECT_EQ(parts.levelPanel.caption->GetText(), "LEVEL 2");
    EXPECT_EQ(parts.snow->CurrentLineartIndex(), 1);
    EXPECT_FALSE(parts.resultPopup.popup->IsPending());
    EXPECT_TRUE(parts.hint->ActiveSelf());

    // A second run on the same player folder: a new world, the store read back from disk.
    ASSERT_TRUE(engine::PreferencesStore::Save());
    runner.reset();
    engine::PreferencesStore::Open(player.Path());
    runner = std::make_unique<engine::HeadlessRunner>();
    runner->SetInputScript([](uint64_t) { engine::Input::BeginFrame(); });
    Build();
    EXPECT_EQ(parts.levelPanel.caption->GetText(), "LEVEL 2");
    EXPECT_EQ(parts.snow->CurrentLineartIndex(), 1);
}

// The level completes by itself while the button is held; the lift happens while the input is
// off. The first press of the next level must be a touch of its own: hint gone, crosshair
// placed under the finger, charge bar shown, and no melting before a full charge.
TEST_F(EndToEndTest, AfterACompletionWhileHeldTheNextPressIsANewTouch) {
    Build();
    AddPlayer(1);
    Play(1);
    ASSERT_EQ(results.size(), 1u);
    bot->SetEnabled(false);
    ASSERT_TRUE(parts.hint->ActiveSelf());
    ASSERT_FALSE(parts.crosshair.root->ActiveSelf());

    const engine::Vector3 world = FieldPoint(0.5f, 0.4f);
    const engine::Vector3 screen = parts.camera->WorldToScreenPoint(world);
    const engine::Vector2 at(screen.x, screen.y);
    engine::Input::Feed().MouseMove(at);
    engine::Input::Feed().MouseDown(engine::MouseButton::Left, at);
    Step(1);
    EXPECT_FALSE(parts.hint->ActiveSelf());
    EXPECT_TRUE(parts.crosshair.root->ActiveSelf());
    EXPECT_TRUE(parts.crosshair.chargeBar->ActiveInHierarchy());
    EXPECT_LT((parts.crosshair.root->transform()->Position() - world).Magnitude(), 0.2f);

    Step(20);  // a third of the charge time: no stream, nothing melted
    EXPECT_NE(parts.peeJet->GetState(), Snowpaint::PeeJet::State::Appearing);
    EXPECT_NE(parts.peeJet->GetState(), Snowpaint::PeeJet::State::Peeing);
    EXPECT_GT(parts.crosshair.crosshair->Progress(), 0.0f);
    engine::Input::Feed().MouseUp(engine::MouseButton::Left, at);
    Step(1);
}

TEST_F(EndToEndTest, UndoMidLevelKeepsTheDrawingAndTheStoredLevel) {
    StoreLevel(4);
    Build();
    AddPlayer(1);
    ASSERT_TRUE(runner->RunUntil([&] { return playingMoments > 0 || bot->Failed(); }, 3000));
    ASSERT_FALSE(bot->Failed()) << bot->Failure();
    bot->SetEnabled(false);
    engine::Input::Feed().MouseUp(engine::MouseButton::Left, engine::Input::PointerPosition());
    Step(2);
    ASSERT_GT(parts.snow->FilledLineartPixelsCount(), 0);
    parts.hint->SetActive(true);

    ClickThroughFeed(*parts.levelPanel.undoButton);
    Step(2);
    EXPECT_FALSE(parts.hint->ActiveSelf());
    EXPECT_EQ(parts.snow->CurrentLineartIndex(), 4);
    EXPECT_EQ(parts.levelPanel.caption->GetText(), "LEVEL 5");
    EXPECT_EQ(StoredLevel(), 4);
    EXPECT_EQ(parts.snow->Progress(), 0.0f);
    EXPECT_NE(parts.peeJet->GetState(), Snowpaint::PeeJet::State::Peeing);
    const engine::RenderTexture* mask = parts.snow->MaskTexture();
    int melted = 0;
    for (int i = 0; i < mask->Width() * mask->Height(); ++i) melted += mask->Data()[i].r > 0 ? 1 : 0;
    EXPECT_EQ(melted, 0);
}

TEST_F(EndToEndTest, StoredLevelPastTheLastDrawingPlaysARandomDrawingToTheEnd) {
    StoreLevel(40);
    Build();
    const int drawings = static_cast<int>(parts.dotted.size());
    ASSERT_LT(drawings, 40);
    EXPECT_EQ(parts.levelPanel.caption->GetText(), "LEVEL 41");
    AddPlayer(1);
    Play(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_GT(results[0].progress, Config::Instance()->ProgressToAutoCompleteLevel());
    EXPECT_EQ(StoredLevel(), 41);
    EXPECT_EQ(parts.levelPanel.caption->GetText(), "LEVEL 42");
    EXPECT_GE(parts.snow->CurrentLineartIndex(), 0);
    EXPECT_LT(parts.snow->CurrentLineartIndex(), drawings);
}

}  // namespace

// The game's only analytics are consent and start-up at the controller's creation: a whole level
// of play leaves exactly those two calls in the desktop plugin's log.
TEST_F(EndToEndTest, PlayingALevelLogsOnlyConsentAndStartUp) {
    Build();
    AddPlayer(1);
    Play(1);
    ASSERT_EQ(results.size(), 1u);
    plugin->WaitIdle();

    std::ifstream log(player.Path() / "analytics.jsonl");
    ASSERT_TRUE(log.is_open());
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"type\":\"consent\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"granted\":true"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"type\":\"init\""), std::string::npos) << lines[1];
}

// Every shipped drawing can be finished by a player holding the finger on the field: the path
// near the done button or the caption must not trap a touch. Fourteen levels take seconds in
// an optimised build and many minutes under the sanitizers, which the other tests here cover.
TEST_F(EndToEndTest, EveryShippedDrawingPlaysToCompletion) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "plays all drawings only in unsanitized builds (too slow under sanitizers)";
#endif
    Build();
    const int drawings = static_cast<int>(parts.dotted.size());
    AddPlayer(drawings);
    Play(drawings);
    ASSERT_EQ(static_cast<int>(results.size()), drawings);
    for (const Result& seen : results) EXPECT_GT(seen.progress, Config::Instance()->ProgressToAutoCompleteLevel());
    EXPECT_EQ(StoredLevel(), drawings);
}
