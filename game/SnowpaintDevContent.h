// game/SnowpaintDevContent.h - the game's page of the developer menu and its display switches
//
// Three static event slots through which the developer menu hides parts of the display. The
// game's components subscribe when they are created, whether or not a menu page exists, so the
// page and the components never refer to each other. Raising a slot runs its subscribers at once,
// in subscription order; a slot without subscribers does nothing. Main thread only.
//
// The page itself (a DevMenu::BaseDevContent) lists, after the common "UA button" switch,
// "Enable HUD" (on), "Enable UI cross" (on) and "Enable touch cross" (off); each flip raises
// its slot once with the new state. Nothing in the game makes a page: a development run passes
// one to DevMenu::DevMenuManager::Initialize at start-up.
#pragma once

#include "devmenu/BaseDevContent.h"
#include "runtime/Delegate.h"

namespace Snowpaint {

class SnowpaintDevContent : public DevMenu::BaseDevContent {
public:
    static inline runtime::Action<bool> OnChangeEnabledGUI;   // "Enable HUD": level panel and result popup
    static inline runtime::Action<bool> OnUICrossActivated;   // "Enable UI cross": the crosshair's marker
    static inline runtime::Action<bool> OnCrossActivated;     // "Enable touch cross": no listener in the game

    SnowpaintDevContent();

private:
    static void RaiseEnabledGUI(bool isOn);                   // shared by every page
    static void RaiseUICrossActivated(bool isOn);
    static void RaiseCrossActivated(bool isOn);
};

}  // namespace Snowpaint
