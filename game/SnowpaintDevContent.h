// game/SnowpaintDevContent.h - the developer switches of the game's display
//
// Three static event slots through which the developer menu hides parts of the display. The
// game's components subscribe when they are created, whether or not a menu page exists, so the
// page and the components never refer to each other. Raising a slot runs its subscribers at once,
// in subscription order; a slot without subscribers does nothing. Main thread only.
#pragma once

#include "runtime/Delegate.h"

namespace Snowpaint {

class SnowpaintDevContent {
public:
    static inline runtime::Action<bool> OnChangeEnabledGUI;   // "Enable HUD": level panel and result popup
    static inline runtime::Action<bool> OnUICrossActivated;   // "Enable UI cross": the crosshair's marker
    static inline runtime::Action<bool> OnCrossActivated;     // "Enable touch cross": no listener in the game
};

}  // namespace Snowpaint
