// game/SnowpaintDevContent.cpp - the game's three display switches
#include "game/SnowpaintDevContent.h"

namespace Snowpaint {

// The common switch, then the game's three, in this order.
SnowpaintDevContent::SnowpaintDevContent() {
    AddTumblerWidget("Enable HUD", true, &SnowpaintDevContent::RaiseEnabledGUI);
    AddTumblerWidget("Enable UI cross", true, &SnowpaintDevContent::RaiseUICrossActivated);
    AddTumblerWidget("Enable touch cross", false, &SnowpaintDevContent::RaiseCrossActivated);
}

// Each switch raises its slot with the new state (an empty slot does nothing).
void SnowpaintDevContent::RaiseEnabledGUI(bool isOn) { OnChangeEnabledGUI(isOn); }
void SnowpaintDevContent::RaiseUICrossActivated(bool isOn) { OnUICrossActivated(isOn); }
void SnowpaintDevContent::RaiseCrossActivated(bool isOn) { OnCrossActivated(isOn); }

}  // namespace Snowpaint
