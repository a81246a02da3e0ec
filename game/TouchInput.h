// game/TouchInput.h - the primary pointer as absolute points on the scene
//
// Each frame while enabled: a release raises onTouchLifted and ends the frame; a press raises
// onTouch; while held (the frame of the press included) a ray that hits the scene raises
// onHold(hit point). No UI test. The game wires StickInput instead; this one stays available.
// A copy starts with no subscribers.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "runtime/Delegate.h"

namespace Snowpaint {

class TouchInput : public engine::CopyableComponent<TouchInput> {
public:
    TouchInput() = default;
    TouchInput(const TouchInput& other);

    runtime::Action<> onTouch;                    // the pointer was pressed
    runtime::Action<engine::Vector3> onHold;      // held: the world point under the pointer
    runtime::Action<> onTouchLifted;              // the pointer was released

    void OnUpdate() override;
};

}  // namespace Snowpaint
