// Touch: one finger on the screen as seen by the current frame. Positions are screen pixels
// with the origin at the bottom-left corner and y pointing up.
#pragma once

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Touch {
    int fingerId = 0;               // the backend's id, stable for the finger's whole touch
    Vector2 position;               // where the finger is, in pixels
    Vector2 deltaPosition;          // movement since the previous frame, in pixels
    TouchPhase phase = TouchPhase::Began;  // its phase in this frame
};

} // namespace engine
