// game/LevelPanel.h - the in-level overlay: level caption, undo button, done button
//
// The panel only displays and forwards clicks: the undo button raises OnClickUndo, the done
// button OnClickDone (handlers are added on the first frame). The developer switch "Enable
// HUD" (SnowpaintDevContent::OnChangeEnabledGUI) shows and hides the panel's own scene object;
// the done button keeps its own visibility meanwhile.
//
// Configuration: the scene builder fills the public references before the object first
// becomes active (game/ui/HudBuilder.h builds a complete panel). Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "runtime/Delegate.h"

namespace Snowpaint {

class LevelPanel : public engine::Component {
public:
    // ---- References set by the scene -----------------------------------------------------------
    engine::Ref<engine::Text> levelText;        // the caption
    engine::Ref<engine::Button> undoButton;     // restart the drawing
    engine::Ref<engine::Button> doneButton;     // finish a passed level

    // ---- Events --------------------------------------------------------------------------------
    runtime::Action<> OnClickUndo;              // the undo button was clicked
    runtime::Action<> OnClickDone;              // the done button was clicked

    // ---- Display -------------------------------------------------------------------------------
    void SetLevel(int index);                   // caption "LEVEL {index}" (the number as shown)
    void SetDoneVisible(bool isVisible);        // shows or hides the done button's object

    // ---- Hooks ---------------------------------------------------------------------------------
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    static constexpr const char* LevelTextFormat = "LEVEL {0}";

    void OnChangeEnabledGUI(bool isEnabled);    // developer switch "Enable HUD"
    void UndoClicked();                         // forwards to OnClickUndo
    void DoneClicked();                         // forwards to OnClickDone

    bool subscribed = false;                    // listening to the developer switch
    bool buttonsWired = false;                  // click handlers added
};

}  // namespace Snowpaint
