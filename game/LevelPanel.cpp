// game/LevelPanel.cpp - caption text, button forwarding and the HUD switch
#include "game/LevelPanel.h"

#include "engine/core/SceneObject.h"
#include "game/SnowpaintDevContent.h"
#include "runtime/Format.h"

namespace Snowpaint {

// ---- Display -----------------------------------------------------------------------------------

// "LEVEL 12" for 12: the caller passes the number as the player reads it.
void LevelPanel::SetLevel(int index) {
    levelText->SetText(runtime::Format(LevelTextFormat, index));
}

// The done button's scene object follows isVisible.
void LevelPanel::SetDoneVisible(bool isVisible) {
    doneButton->Owner()->SetActive(isVisible);
}

// ---- Hooks -------------------------------------------------------------------------------------

// Listens to the developer switch.
void LevelPanel::OnCreate() {
    SnowpaintDevContent::OnChangeEnabledGUI += runtime::Bind(this, &LevelPanel::OnChangeEnabledGUI);
    subscribed = true;
}

// Both buttons forward their clicks from the first frame on.
void LevelPanel::OnStart() {
    undoButton->onClick += runtime::Bind(this, &LevelPanel::UndoClicked);
    doneButton->onClick += runtime::Bind(this, &LevelPanel::DoneClicked);
    buttonsWired = true;
}

// A destroyed panel leaves the static slot (which outlives scenes) and its buttons.
void LevelPanel::OnDestroy() {
    if (subscribed) SnowpaintDevContent::OnChangeEnabledGUI -= runtime::Bind(this, &LevelPanel::OnChangeEnabledGUI);
    subscribed = false;
    if (!buttonsWired) return;
    if (engine::Button* undo = undoButton.Get()) undo->onClick -= runtime::Bind(this, &LevelPanel::UndoClicked);
    if (engine::Button* done = doneButton.Get()) done->onClick -= runtime::Bind(this, &LevelPanel::DoneClicked);
    buttonsWired = false;
}

// ---- Private -----------------------------------------------------------------------------------

// Shows or hides the whole panel.
void LevelPanel::OnChangeEnabledGUI(bool isEnabled) {
    Owner()->SetActive(isEnabled);
}

// Raised inside the button's click handling.
void LevelPanel::UndoClicked() {
    OnClickUndo();
}

// Raised inside the button's click handling.
void LevelPanel::DoneClicked() {
    OnClickDone();
}

}  // namespace Snowpaint
