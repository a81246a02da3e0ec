// game/ui/DeveloperTools.h - the developer menu and the debug overlay of a development run
//
// InstallDeveloperTools(snow) creates the developer menu with the game's page
// (SnowpaintDevContent), the analytics test page and the device services' page (vibration,
// notifications, network; DeviceDevContent), and the debug overlay switch (CustomGUI,
// five quick taps in the top-right corner, a right click or F3) with its panel (DebugOverlay).
// The pages live until the program ends. Call it once after the scene is built, only in a
// development run; a plain run never calls it, so it shows no button and builds no menu.
#pragma once

#include "game/Snow.h"

namespace Snowpaint {

void InstallDeveloperTools(Snow* snow);

}  // namespace Snowpaint
