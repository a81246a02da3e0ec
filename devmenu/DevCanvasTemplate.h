// devmenu/DevCanvasTemplate.h - the "DevCanvas" template, built in code
//
// Register() puts the builder into the resources under "DevCanvas" (it also runs once when the
// program starts). Each Build() makes a new canvas tree in the active scene:
//   DevCanvas        screen overlay (sort order 1000, 1280 x 720 reference, width and height
//                    matched half and half), its ray-cast receiver and the DevCanvas component
//     EventSystem    inactive template of a UI event system
//     DevMenuButton  the floating "DEV" button (DraggableButton) at the right edge, shown
//     DevMenu        the window, closed: a clear backdrop that keeps the pointer off the game,
//                    a panel (DevMenuPanelFitter) with a header, "Developer menu" and a close
//                    button, a scroll view whose content stacks the controls, and its scrollbar
//     Templates      inactive: the seven control templates, copied by the window
// The Make* functions build one control template each under a parent (tests use them too).
// Canvas units: controls are full-width rows of the panel, labels on the left, the control on
// the right, texts shrink to fit their boxes. Main thread only.
#pragma once

#include "devmenu/DevCanvas.h"
#include "engine/core/SceneObject.h"

namespace DevMenu {

class DevCanvasTemplate {
public:
    static inline const std::string NAME = "DevCanvas";

    static void Register();                                       // the builder under NAME
    static engine::SceneObject* Build();                          // a new canvas tree

    // ---- Control templates (active rows under parent) ----------------------------------------
    static UIButtonWidget* MakeButtonWidget(engine::Transform* parent);
    static UIColorWidget* MakeColorWidget(engine::Transform* parent);
    static UIInputWidget* MakeInputWidget(engine::Transform* parent);
    static UISeparatorWidget* MakeSeparatorWidget(engine::Transform* parent);
    static UISliderWidget* MakeSliderWidget(engine::Transform* parent);
    static UISwitchWidget* MakeSwitchWidget(engine::Transform* parent);
    static UITumblerWidget* MakeTumblerWidget(engine::Transform* parent);
};

}  // namespace DevMenu
