// game/StickInput.cpp - per-frame stick logic over the primary pointer
#include "game/StickInput.h"

#include "engine/input/Input.h"
#include "game/ScenePointer.h"

namespace Snowpaint {

// A copy keeps the enabled flag only: no subscribers, no touch in progress.
StickInput::StickInput(const StickInput& other) : CopyableComponent(other) {}

// Release first, then the UI test, then the scene ray; see the header for the rules.
void StickInput::OnUpdate() {
    if (engine::Input::PointerReleased()) {
        isTouching = false;
        onTouchLifted();
        return;
    }
    if (ScenePointer::IsOverUi()) return;
    engine::Vector3 hitPoint;
    if (!ScenePointer::Raycast(hitPoint)) return;
    if (engine::Input::PointerPressed() && !isTouching) {
        startTouchPosition = hitPoint;
        isTouching = true;
        onTouch(hitPoint);
    } else if (engine::Input::PointerHeld() && isTouching) {
        onHold(hitPoint - startTouchPosition);
    }
}

// A release while switched off is never seen, so the touch ends here: the next press after
// switching on is a new touch. Nothing is raised; whoever switched the input off has already
// stopped what the touch drove.
void StickInput::OnDisable() {
    isTouching = false;
}

}  // namespace Snowpaint
