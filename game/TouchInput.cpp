// game/TouchInput.cpp - per-frame absolute pointer events
#include "game/TouchInput.h"

#include "engine/input/Input.h"
#include "game/ScenePointer.h"

namespace Snowpaint {

// A copy keeps the enabled flag only.
TouchInput::TouchInput(const TouchInput& other) : CopyableComponent(other) {}

// Release ends the frame; a press reports itself and, like any held frame, the point under it.
void TouchInput::OnUpdate() {
    if (engine::Input::PointerReleased()) {
        onTouchLifted();
        return;
    }
    if (engine::Input::PointerPressed()) onTouch();
    if (engine::Input::PointerHeld()) {
        engine::Vector3 hitPoint;
        if (ScenePointer::Raycast(hitPoint)) onHold(hitPoint);
    }
}

}  // namespace Snowpaint
