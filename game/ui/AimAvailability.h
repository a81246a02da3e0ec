// game/ui/AimAvailability.h - shows on the crosshair when its aim point cannot stream
//
// The stream runs and the charge grows only while the aim point lies over the playable field;
// outside it the crosshair would show its ring and never charge, with no sign why. This
// listener asks the crosshair once per frame, just before the canvases draw (a render hook, so
// the look matches the frame shown whatever order the components updated in), and while the
// crosshair is placed and its aim is outside the playable area it tints the marker's graphics
// muted and, while the pointer is held and the real charge bar is hidden, shows a muted empty
// bar in its place. Back over the field, the graphics get their own colours again and the
// muted bar hides. It only reads the crosshair and changes its own objects' looks.
//
// Configuration: the builder sets the references; `graphics` get back the colours they had
// when the aim left the field. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "game/Crosshair.h"

namespace Snowpaint {

class AimAvailability : public engine::Component {
public:
    engine::Ref<Crosshair> crosshair;                    // whose aim is tested
    std::vector<engine::Ref<engine::Graphic>> graphics;  // the marker's ring and dot
    engine::Ref<engine::SceneObject> chargeBar;          // the real charge bar
    engine::Ref<engine::SceneObject> blockedBar;         // the muted bar shown instead
    engine::Color muted{0.50f, 0.54f, 0.60f, 0.45f};     // the marker's tint while blocked

    bool Blocked() const { return blocked; }             // as shown in the last frame
    void Refresh();                                      // tests the aim and sets the looks now

    void OnEnable() override;                            // hook on
    void OnDisable() override;                           // own colours back, hook off

private:
    void ShowBlocked(bool isBlocked);                    // tints and the muted bar

    std::vector<engine::Color> ownColors;                // graphics' colours before dimming
    engine::FrameLoop::HookId hook = 0;                  // 0: none
    bool blocked = false;
};

}  // namespace Snowpaint
