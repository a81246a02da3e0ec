// devmenu/DevMenuPanelFitter.h - keeps the menu panel readable on every screen shape
//
// The panel spans the canvas height less the margin; its width is the canvas width less two
// margins, but never more than MaxWidth canvas units, so a wide screen gets a centred column
// and a narrow (portrait) one a panel edge to edge. Runs on enable and every frame.
#pragma once

#include "engine/core/Component.h"

namespace DevMenu {

class DevMenuPanelFitter : public engine::CopyableComponent<DevMenuPanelFitter> {
public:
    float maxWidth = 820.0f;                              // canvas units
    float margin = 16.0f;                                 // canvas units on each side

    void Fit();                                           // sizes the panel now

    void OnEnable() override { Fit(); }
    void OnUpdate() override { Fit(); }
};

}  // namespace DevMenu
