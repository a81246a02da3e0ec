// game/StickInput.h - the primary pointer as a relative stick on the scene
//
// Each frame while enabled: a release raises onTouchLifted (whatever lies under the pointer);
// otherwise, when the pointer is not over UI and its ray hits the scene, a press that starts a
// touch raises onTouch(hit point) and a held frame of a touch raises onHold(hit point - start
// point). At most one event per frame. A touch that begins over UI or empty space starts
// nothing; held frames over UI or empty space raise nothing but keep the touch. The touch flag
// is cleared by a release seen while enabled and by switching the component off: the level
// controller switches it off when a level completes, and the finger lifted meanwhile is never
// seen, so the next press after it is switched on again starts a new touch (onTouch) instead
// of continuing the old one. A copy starts idle with no subscribers.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "runtime/Delegate.h"

namespace Snowpaint {

class StickInput : public engine::CopyableComponent<StickInput> {
public:
    StickInput() = default;
    StickInput(const StickInput& other);

    runtime::Action<engine::Vector3> onTouch;     // a touch began at this world point
    runtime::Action<engine::Vector3> onHold;      // held: world displacement from the touch's start
    runtime::Action<> onTouchLifted;              // the pointer was released

    void OnUpdate() override;
    void OnDisable() override;                    // ends any touch without raising an event

private:
    bool isTouching = false;                      // a touch began on the scene, no release since
    engine::Vector3 startTouchPosition;           // world point where the touch began
};

}  // namespace Snowpaint
