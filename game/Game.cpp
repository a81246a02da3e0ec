// game/Game.cpp - level start, completion, undo and the per-frame play step
#include "game/Game.h"

#include "engine/java/JavaValues.h"
#include "engine/platform/Log.h"
#include "framework/device/ZuAppsflyerManager.h"
#include "game/Progress.h"
#include "runtime/Delegate.h"

namespace Snowpaint {

using Data::Progress;
using runtime::Bind;

// ---- Hooks -------------------------------------------------------------------------------------

// Analytics first, then the subscriptions, then the stored level.
void Game::OnCreate() {
    StartAnalytics();
    Subscribe();
    StartLevel(Progress::Level(), false);
}

// The collaborators may already be gone when the scene is torn down; their slots went with them.
void Game::OnDestroy() {
    Unsubscribe();
}

// ---- Level flow --------------------------------------------------------------------------------

// The done button is left as it is: hidden after a completion, as the scene has it at first.
// A level number outside what the game counts plays as one past every drawing (a random
// drawing), so the caption's number neither overflows nor goes negative.
void Game::StartLevel(int levelNumber, bool isUndo) {
    levelNumber = Progress::Playable(levelNumber);
    crosshair->ResetFirstTouch();
    input->SetEnabled(true);
    if (isUndo) StopPee();
    hint->SetActive(!isUndo);
    confetti->SetActive(false);
    levelPanel->SetLevel(levelNumber + 1);
    snow->Init(levelNumber, isUndo);
    resultPopup->RememberStartPainting();
}

// Automatic completion and the done button take this same path.
void Game::CompleteLevel() {
    input->SetEnabled(false);
    StopPee();
    confetti->SetActive(true);
    levelPanel->SetDoneVisible(false);
    resultPopup->Show(snow->Progress(), snow->GetCollectedStars(), Bind(this, &Game::Game_OnLevelCompleted));
}

// Stops the stream, then resets the crosshair's charge, effects and previous point.
void Game::StopPee() {
    peeJet->Stop();
    crosshair->OnPeeStopped();
}

// ---- Handlers ----------------------------------------------------------------------------------

// A touch hides the hint, places or re-anchors the crosshair and shows the charge bar.
void Game::Game_OnTouch(engine::Vector3 touchPosition) {
    hint->SetActive(false);
    crosshair->OnInputStarted(touchPosition);
    crosshair->SetProgressBarVisible(true);
}

// One held frame: aim, leave-the-area stop, charge, then stream and melt once charged. The
// snow may raise its complete event inside UpdateProgress, so CompleteLevel can run (and
// finish) from within this call.
void Game::Game_OnPeeing(engine::Vector3 offset) {
    crosshair->ChangeOffset(offset);
    if (!crosshair->IsInPlayableArea()) {
        StopPee();
        return;
    }
    crosshair->SetProgressBarVisible(true);
    crosshair->ChangeProgress();
    if (!crosshair->IsReady()) return;
    peeJet->Pee(crosshair->GetTargetPosition());
    snow->UpdateProgress(crosshair->GetTargetPosition(), crosshair->PrevTargetPosition());
}

// The finger was lifted: the aim point settles, the stream stops.
void Game::Game_OnPeeStopped() {
    crosshair->OnInputStopped();
    StopPee();
}

// Raised on every stroke above the pass threshold; showing the button again is harmless.
void Game::Game_OnLevelPassed() {
    levelPanel->SetDoneVisible(true);
}

// The stored level has not changed since the level started; it is read again.
void Game::Game_OnClickUndo() {
    StartLevel(Progress::Level(), true);
}

// The popup has faded out after its continue button.
void Game::Game_OnLevelCompleted() {
    Progress::LevelCompleted();
    StartLevel(Progress::Level(), false);
}

// ---- Private -----------------------------------------------------------------------------------

// Step 1 of the creation: the player's consent, then the attribution service's start. The
// game logs no events of its own. Analytics never stops play: a plugin call that fails is
// logged once here and the level starts all the same.
void Game::StartAnalytics() {
    try {
        ZuAppsflyerManager::SetUserConsent(true);
        ZuAppsflyerManager::Initialize();
    } catch (const engine::JavaError& failure) {
        engine::Log::Warning(std::string("Analytics could not start (") + failure.what() +
                             "); the game goes on without it.");
    }
}

// The nine subscriptions, in this order.
void Game::Subscribe() {
    input->onTouchLifted += Bind(this, &Game::Game_OnPeeStopped);
    input->onHold += Bind(this, &Game::Game_OnPeeing);
    input->onTouch += Bind(this, &Game::Game_OnTouch);
    snow->onLevelPassed += Bind(this, &Game::Game_OnLevelPassed);
    snow->onLevelCompleted += Bind(this, &Game::CompleteLevel);
    levelPanel->OnClickUndo += Bind(this, &Game::Game_OnClickUndo);
    levelPanel->OnClickDone += Bind(this, &Game::CompleteLevel);
    peeJet->onJetAppeared += Bind(crosshair.Get(), &Crosshair::ShowVfx);
    peeJet->onJetDispeared += Bind(crosshair.Get(), &Crosshair::HideVfx);
    subscribed = true;
}

// The same nine in the same order; a collaborator already destroyed is skipped. The crosshair
// handlers are matched by the crosshair's address, which stays valid as an identity.
void Game::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    if (StickInput* in = input.Get()) {
        in->onTouchLifted -= Bind(this, &Game::Game_OnPeeStopped);
        in->onHold -= Bind(this, &Game::Game_OnPeeing);
        in->onTouch -= Bind(this, &Game::Game_OnTouch);
    }
    if (Snow* field = snow.Get()) {
        field->onLevelPassed -= Bind(this, &Game::Game_OnLevelPassed);
        field->onLevelCompleted -= Bind(this, &Game::CompleteLevel);
    }
    if (LevelPanel* panel = levelPanel.Get()) {
        panel->OnClickUndo -= Bind(this, &Game::Game_OnClickUndo);
        panel->OnClickDone -= Bind(this, &Game::CompleteLevel);
    }
    if (PeeJet* jet = peeJet.Get()) {
        Crosshair* marker = crosshair.RawPointer();
        if (marker != nullptr) {
            jet->onJetAppeared -= Bind(marker, &Crosshair::ShowVfx);
            jet->onJetDispeared -= Bind(marker, &Crosshair::HideVfx);
        }
    }
}

}  // namespace Snowpaint
