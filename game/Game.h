// game/Game.h - the level controller: wires the gameplay components and runs a level's flow
//
// One Game sits in the level scene. At its creation it starts analytics, makes nine
// subscriptions (input lift, hold and touch; snow pass and complete; panel undo and done; the
// stream's appear and disappear to the crosshair's effects) and starts the stored level. It
// turns the three pointer events into calls on the crosshair, the stream and the snow canvas,
// shows the result popup when a level completes (automatically or by the done button) and,
// when the popup has faded out, advances the stored level and starts the next drawing in the
// same scene. Undo restarts the current drawing. At its destruction it removes the nine
// subscriptions again (from the collaborators that still exist). It keeps no level state of its
// own: the state follows from its collaborators.
//
// Configuration: the scene builder fills the references below while the object is inactive
// and then activates it (that is when the component is created, see game/scene/GameScene.h).
// A missing reference raises runtime::NullReferenceError when it is used. Main thread only.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "game/Crosshair.h"
#include "game/LevelPanel.h"
#include "game/LevelResultPopup.h"
#include "game/PeeJet.h"
#include "game/Snow.h"
#include "game/StickInput.h"

namespace Snowpaint {

class Game : public engine::Component {
public:
    // ---- References set by the scene -----------------------------------------------------------
    engine::Ref<StickInput> input;                  // pointer input, off while completing
    engine::Ref<Crosshair> crosshair;               // aim marker, playable area, charge
    engine::Ref<PeeJet> peeJet;                     // the stream
    engine::Ref<Snow> snow;                         // snow canvas and coverage
    engine::Ref<LevelPanel> levelPanel;             // caption, undo and done
    engine::Ref<LevelResultPopup> resultPopup;      // result screen
    engine::Ref<engine::SceneObject> confetti;      // shown from completion to the next start
    engine::Ref<engine::SceneObject> hint;          // first-touch hint

    // ---- Level flow ----------------------------------------------------------------------------
    void StartLevel(int levelNumber, bool isUndo);  // prepares a level or restarts the drawing
    void CompleteLevel();                           // ends the level and shows the result
    void StopPee();                                 // stream off, charge reset

    // ---- Handlers ------------------------------------------------------------------------------
    void Game_OnTouch(engine::Vector3 touchPosition);  // a touch began at a world point
    void Game_OnPeeing(engine::Vector3 offset);        // held: displacement since the touch began
    void Game_OnPeeStopped();                          // the touch ended
    void Game_OnLevelPassed();                         // coverage above the pass threshold
    void Game_OnClickUndo();                           // restart the current drawing
    void Game_OnLevelCompleted();                      // popup faded out: next level

    // ---- Hooks ---------------------------------------------------------------------------------
    void OnCreate() override;                       // analytics, subscriptions, stored level
    void OnDestroy() override;                      // subscriptions removed

private:
    void StartAnalytics();                          // step 1 of the creation
    void Subscribe();                               // the nine subscriptions, in order
    void Unsubscribe();                             // the same nine, removed in the same order

    bool subscribed = false;                        // Subscribe ran and Unsubscribe has not
};

}  // namespace Snowpaint
