// game/ui/ScreenPointFollower.h - keeps a UI rectangle over a point of the world
//
// The crosshair lives on the snow, but its marker and charge bar are screen-space UI: this
// component, on a rectangle directly below a screen-space canvas root, moves that rectangle so
// that its pivot sits on the screen position of `target` as `camera` (the main camera when
// none is set) sees it. It follows once per frame just before the canvases draw (a render hook
// ordered before them), so the marker matches the aim point of the frame being shown whatever
// order the components updated in; Follow() does it at once. A target behind the camera, or
// gone, leaves the rectangle where it is. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/math/Vector2.h"

namespace Snowpaint {

class ScreenPointFollower : public engine::CopyableComponent<ScreenPointFollower> {
public:
    engine::Ref<engine::Transform> target;       // the world point to sit on
    engine::Ref<engine::Camera> camera;          // the viewing camera (empty: the main camera)

    // Moves the rectangle onto the target's screen point now; false when it could not.
    bool Follow();

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneContext& context) override;
};

}  // namespace Snowpaint
