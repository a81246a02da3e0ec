// Game: the level controller in the real level scene - creation, the nine subscriptions and
// their removal, the held-frame step, completion, the next level and undo.
#include "game/Game.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/Progress.h"
#include "tests/game/GameSceneFixture.h"

namespace {

using Snowpaint::PeeJet;

class GameTest : public gametest::GameSceneFixture {
protected:
    // Pixels of the melt mask whose red is above zero.
    int MeltedPixels() const {
        const engine::RenderTexture* mask = parts.snow->MaskTexture();
        const engine::Color32* texels = mask->Data();
        int count = 0;
        for (int i = 0; i < mask->Width() * mask->Height(); ++i) count += texels[i].r > 0 ? 1 : 0;
        return count;
    }
    std::string Caption() const { return parts.levelPanel.caption->GetText(); }
    bool DoneShown() const { return parts.levelPanel.doneButton->Owner()->ActiveSelf(); }
    bool HintShown() const { return parts.hint->ActiveSelf(); }

    // A touch at the field's centre, then held frames with the given displacement until the
    // charge is complete (one second of frames).
    void TouchAndCharge(engine::Vector3 offset = engine::Vector3()) {
        parts.game->Game_OnTouch(FieldPoint(0.5f, 0.3f));
        for (int i = 0; i < 62 && !parts.crosshair.crosshair->IsReady(); ++i) {
            parts.game->Game_OnPeeing(offset);
            Step(1);
        }
    }
};

// ---- Creation ----------------------------------------------------------------------------------

TEST_F(GameTest, FreshStoreStartsTheFirstDrawingWithCaptionLevelOne) {
    Build();
    EXPECT_EQ(Caption(), "LEVEL 1");
    EXPECT_EQ(parts.snow->CurrentLineartIndex(), 0);
    EXPECT_TRUE(HintShown());
    EXPECT_FALSE(parts.confetti->ActiveSelf());
    EXPECT_FALSE(DoneShown());
    EXPECT_TRUE(parts.input->Enabled());
    EXPECT_FALSE(parts.crosshair.root->ActiveSelf());
    EXPECT_FALSE(parts.resultPopup.popup->IsPending());
    ASSERT_NE(parts.resultPopup.before->GetTexture(), nullptr);  // the "before" picture was taken
}

TEST_F(GameTest, StoredLevelPicksItsDrawing) {
    StoreLevel(3);
    Build();
    EXPECT_EQ(Caption(), "LEVEL 4");
    EXPECT_EQ(parts.snow->CurrentLineartIndex(), 3);
}

TEST_F(GameTest, StoredLevelPastTheLastDrawingPlaysARandomOneAndUndoKeepsIt) {
    StoreLevel(500);
    Build();
    const int drawings = static_cast<int>(parts.dotted.size());
    const int index = parts.snow->CurrentLineartIndex();
    EXPECT_GE(index, 0);
    EXPECT_LT(index, drawings);
    EXPECT_EQ(Caption(), "LEVEL 501");
    for (int i = 0; i < 5; ++i) {
        parts.game->Game_OnClickUndo();
        EXPECT_EQ(parts.snow->CurrentLineartIndex(), index);
    }
    EXPECT_EQ(StoredLevel(), 500);
}

// ---- Subscriptions -----------------------------------------------------------------------------

// Each of the nine slots, raised, must reach its handler while the controller lives and must
// not once it has been destroyed.
struct Slot {
    const char* name;
    std::function<void(Snowpaint::GameSceneParts&)> raise;
    std::function<bool(Snowpaint::GameSceneParts&)> reached;
};

// A stored level the game cannot count on from (negative, or near the largest int) plays a
// random drawing under the largest counted caption, and completing it overflows nothing.
TEST_F(GameTest, StoredLevelOutOfRangePlaysARandomDrawingWithoutANegativeOrWrappedCaption) {
    for (int stored : {-4, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                       Snowpaint::Data::Progress::MaxLevel + 1}) {
        // A new world for each stored value, as a new start of the program would have.
        runner = std::make_unique<engine::HeadlessRunner>();
        runner->SetInputScript([](uint64_t) { engine::Input::BeginFrame(); });
        StoreLevel(stored);
        Build();
        const int drawings = static_cast<int>(parts.dotted.size());
        EXPECT_EQ(Caption(), "LEVEL 1000000") << stored;
        EXPECT_GE(parts.snow->CurrentLineartIndex(), 0);
        EXPECT_LT(parts.snow->CurrentLineartIndex(), drawings);
        parts.game->Game_OnLevelCompleted();
        EXPECT_EQ(Caption(), "LEVEL 1000000") << stored;
        EXPECT_EQ(StoredLevel(), stored) << "the store is neither wrapped nor lowered";
        parts.game->StartLevel(-7, false);
        EXPECT_EQ(Caption(), "LEVEL 1000000");
        EXPECT_LT(parts.snow->CurrentLineartIndex(), drawings);
    }
    // The last counted level still advances the caption into it, then stays.
    StoreLevel(Snowpaint::Data::Progress::MaxLevel - 1);
    parts.game->Game_OnClickUndo();
    EXPECT_EQ(Caption(), "LEVEL 999999");
    parts.game->Game_OnLevelCompleted();
    EXPECT_EQ(Caption(), "LEVEL 1000000");
    EXPECT_EQ(StoredLevel(), Snowpaint::Data::Progress::MaxLevel);
}

TEST_F(GameTest, NineSubscriptionsReachTheirHandlersAndAreRemovedAtDestruction) {
    Build();
    const std::vector<Slot> slots = {
        {"input.onTouchLifted",
         [](auto& p) { p.crosshair.crosshair->ChangeProgress(); p.input->onTouchLifted(); },
         [](auto& p) { return p.crosshair.crosshair->Progress() == 0.0f; }},
        {"input.onHold", [](auto& p) { p.input->onHold(engine::Vector3()); },
         [](auto& p) { return p.crosshair.crosshair->PrevTargetPosition().has_value(); }},
        {"input.onTouch", [](auto& p) { p.hint->SetActive(true); p.input->onTouch(engine::Vector3(0, 0.05f, -1)); },
         [](auto& p) { return !p.hint->ActiveSelf(); }},
        {"snow.onLevelPassed", [](auto& p) { p.snow->onLevelPassed(); },
         [](auto& p) { return p.levelPanel.doneButton->Owner()->ActiveSelf(); }},
        {"snow.onLevelCompleted", [](auto& p) { p.snow->onLevelCompleted(); },
         [](auto& p) { return p.resultPopup.popup->IsPending(); }},
        {"levelPanel.OnClickUndo", [](auto& p) { p.hint->SetActive(true); p.levelPanel.panel->OnClickUndo(); },
         [](auto& p) { return !p.hint->ActiveSelf(); }},
        {"levelPanel.OnClickDone", [](auto& p) { p.levelPanel.panel->OnClickDone(); },
         [](auto& p) { return p.resultPopup.popup->IsPending(); }},
        {"peeJet.onJetAppeared", [](auto& p) { p.peeJet->onJetAppeared(); },
         [](auto& p) { return p.crosshair.steamVfx->ActiveSelf() && p.crosshair.splashVfx->ActiveSelf(); }},
        {"peeJet.onJetDispeared",
         [](auto& p) { p.crosshair.crosshair->ShowVfx(); p.peeJet->onJetDispeared(); },
         [](auto& p) { return !p.crosshair.steamVfx->ActiveSelf(); }},
    };

    auto reset = [this] {
        parts.game->Game_OnPeeStopped();
        parts.crosshair.crosshair->HideVfx();
        parts.levelPanel.panel->SetDoneVisible(false);
    };
    for (const Slot& slot : slots) {
        SCOPED_TRACE(slot.name);
        reset();
        slot.raise(parts);
        EXPECT_TRUE(slot.reached(parts));
        if (parts.resultPopup.popup->IsPending()) {
            // Close the popup again so the next slot starts from a playing level.
            parts.resultPopup.continueButton->Press();
            ASSERT_TRUE(runner->RunUntil([&] { return !parts.resultPopup.popup->IsPending(); }, 200));
        }
    }

    // Destroyed: the slots still exist (the collaborators live on), their handlers are gone.
    engine::Object::DestroyImmediate(parts.game->Owner());
    const int storedBefore = StoredLevel();
    for (const Slot& slot : slots) {
        SCOPED_TRACE(slot.name);
        parts.crosshair.crosshair->ChangeProgress();
        parts.crosshair.crosshair->OnPeeStopped();
        parts.crosshair.crosshair->HideVfx();
        parts.levelPanel.panel->SetDoneVisible(false);
        parts.hint->SetActive(true);
        // The jet's slots reach the crosshair only through the controller.
        if (std::string(slot.name) == "peeJet.onJetDispeared") {
            parts.crosshair.crosshair->ShowVfx();
            parts.peeJet->onJetDispeared();
            EXPECT_TRUE(parts.crosshair.steamVfx->ActiveSelf());
            continue;
        }
        if (std::string(slot.name) == "input.onTouchLifted") {
            parts.crosshair.crosshair->ChangeProgress();
            parts.input->onTouchLifted();
            EXPECT_GT(parts.crosshair.crosshair->Progress(), 0.0f);
            continue;
        }
        if (std::string(slot.name) == "input.onHold") {
            parts.input->onHold(engine::Vector3());
            EXPECT_FALSE(parts.crosshair.crosshair->PrevTargetPosition().has_value());
            continue;
        }
        slot.raise(parts);
        EXPECT_FALSE(slot.reached(parts));
    }
    EXPECT_EQ(StoredLevel(), storedBefore);
}

// ---- Held frames -------------------------------------------------------------------------------

TEST_F(GameTest, MeltingStartsInTheFrameTheChargeCompletes) {
    Build();
    parts.game->Game_OnTouch(FieldPoint(0.5f, 0.3f));
    EXPECT_FALSE(HintShown());
    EXPECT_TRUE(parts.crosshair.root->ActiveSelf());
    int frames = 0;
    while (!parts.crosshair.crosshair->IsReady()) {
        ASSERT_LT(frames, 100);
        EXPECT_EQ(MeltedPixels(), 0);
        EXPECT_NE(parts.peeJet->GetState(), PeeJet::State::Appearing);
        parts.game->Game_OnPeeing(engine::Vector3());
        ++frames;
        if (!parts.crosshair.crosshair->IsReady()) Step(1);
    }
    // The call that completed the charge also started the stream and painted the first dot.
    EXPECT_EQ(parts.peeJet->GetState(), PeeJet::State::Appearing);
    EXPECT_GT(MeltedPixels(), 0);
    EXPECT_NEAR(static_cast<float>(frames) * engine::Time::DeltaTime(), 1.0f, 0.02f);
}

TEST_F(GameTest, LeavingThePlayableAreaStopsTheStreamAndRestartsTheCharge) {
    Build();
    TouchAndCharge();
    ASSERT_TRUE(parts.crosshair.crosshair->IsReady());
    parts.game->Game_OnPeeing(engine::Vector3(0.1f, 0, 0.1f));
    ASSERT_EQ(parts.peeJet->GetState(), PeeJet::State::Appearing);
    // Far beyond the field: over the ground, which is not playable.
    parts.game->Game_OnPeeing(engine::Vector3(30.0f, 0, 0));
    EXPECT_EQ(parts.peeJet->GetState(), PeeJet::State::Disappearing);
    EXPECT_EQ(parts.crosshair.crosshair->Progress(), 0.0f);
    EXPECT_FALSE(parts.crosshair.crosshair->PrevTargetPosition().has_value());
    // Back over the field with the finger still down: charging again from zero.
    parts.game->Game_OnPeeing(engine::Vector3(0.2f, 0, 0));
    EXPECT_GT(parts.crosshair.crosshair->Progress(), 0.0f);
    EXPECT_FALSE(parts.crosshair.crosshair->IsReady());
}

// ---- Completion and the next level -------------------------------------------------------------

TEST_F(GameTest, CompletionShowsTheResultAndTheNextLevelStartsOnlyAfterContinue) {
    Build();
    TouchAndCharge();
    parts.game->Game_OnLevelPassed();
    ASSERT_TRUE(DoneShown());

    parts.levelPanel.panel->OnClickDone();
    EXPECT_FALSE(parts.input->Enabled());
    EXPECT_TRUE(parts.confetti->ActiveSelf());
    EXPECT_FALSE(DoneShown());
    EXPECT_EQ(parts.peeJet->GetState(), PeeJet::State::Disappearing);
    EXPECT_TRUE(parts.resultPopup.popup->IsPending());
    EXPECT_NE(parts.resultPopup.after->GetTexture(), nullptr);

    Step(60);  // the popup waits for its button
    EXPECT_EQ(StoredLevel(), 0);
    EXPECT_EQ(Caption(), "LEVEL 1");

    parts.resultPopup.continueButton->Press();
    EXPECT_EQ(StoredLevel(), 0);  // fading out
    ASSERT_TRUE(runner->RunUntil([&] { return !parts.resultPopup.popup->IsPending(); }, 200));
    EXPECT_EQ(StoredLevel(), 1);
    EXPECT_EQ(Caption(), "LEVEL 2");
    EXPECT_EQ(parts.snow->CurrentLineartIndex(), 1);
    EXPECT_TRUE(parts.input->Enabled());
    EXPECT_FALSE(parts.confetti->ActiveSelf());
    EXPECT_TRUE(HintShown());
    EXPECT_FALSE(DoneShown());
    EXPECT_EQ(parts.snow->Progress(), 0.0f);
    EXPECT_EQ(MeltedPixels(), 0);
}

TEST_F(GameTest, AutomaticCompletionAndDoneTakeTheSamePath) {
    // The snow's complete event and the panel's done event, each on a fresh scene.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "snow.onLevelCompleted" : "levelPanel.OnClickDone");
        TearDown();
        SetUp();
        Build();
        TouchAndCharge();
        parts.game->Game_OnLevelPassed();
        if (way == 0)
            parts.snow->onLevelCompleted();
        else
            parts.levelPanel.panel->OnClickDone();
        EXPECT_FALSE(parts.input->Enabled());
        EXPECT_TRUE(parts.confetti->ActiveSelf());
        EXPECT_FALSE(DoneShown());
        EXPECT_TRUE(parts.resultPopup.popup->IsPending());
        EXPECT_EQ(parts.resultPopup.percentage->GetText(), "0%");
    }
}

// ---- Undo --------------------------------------------------------------------------------------

TEST_F(GameTest, UndoClearsTheSnowKeepsTheDrawingAndTheDoneButton) {
    StoreLevel(2);
    Build();
    TouchAndCharge();
    for (int i = 0; i < 10; ++i) {
        parts.game->Game_OnPeeing(engine::Vector3(0.1f * static_cast<float>(i), 0, 0));
        Step(1);
    }
    ASSERT_GT(MeltedPixels(), 0);
    parts.game->Game_OnLevelPassed();
    engine::Texture* before = parts.resultPopup.before->GetTexture();

    parts.levelPanel.panel->OnClickUndo();
    EXPECT_FALSE(HintShown());
    EXPECT_EQ(parts.peeJet->GetState(), PeeJet::State::Disappearing);
    EXPECT_EQ(parts.crosshair.crosshair->Progress(), 0.0f);
    EXPECT_FALSE(parts.crosshair.root->ActiveSelf());
    EXPECT_EQ(MeltedPixels(), 0);
    EXPECT_EQ(parts.snow->Progress(), 0.0f);
    EXPECT_EQ(parts.snow->CurrentLineartIndex(), 2);
    EXPECT_EQ(Caption(), "LEVEL 3");
    EXPECT_TRUE(DoneShown());
    EXPECT_EQ(StoredLevel(), 2);
    EXPECT_NE(parts.resultPopup.before->GetTexture(), before);  // taken again
}

}  // namespace
