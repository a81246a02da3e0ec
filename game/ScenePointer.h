// game/ScenePointer.h - the primary pointer seen from the scene: UI test and world point
//
// Shared by the input components. The world point is where a ray from the main camera through
// the pointer's screen position first hits a collider: every collider of the scene, no distance
// limit, the default ray-cast layers. Without a main camera nothing is hit; without a UI event
// system the pointer is over no UI. Main thread only.
#pragma once

#include "engine/math/Vector3.h"

namespace Snowpaint {

class ScenePointer {
public:
    // Whether the pointer is over a UI element (the current event system's test).
    static bool IsOverUi();
    // The first hit's world point into point; false (point untouched) on a miss.
    static bool Raycast(engine::Vector3& point);
};

}  // namespace Snowpaint
