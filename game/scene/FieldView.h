// game/scene/FieldView.h - keeps the snow field framed by the main camera on every screen shape
//
// The camera on this object looks down at the field's centre at `pitch` degrees from the
// horizontal. Fit() moves it back along its view direction just far enough that the whole field
// lies inside the viewport box [margin, 1 - margin] x [bottom, top], which leaves room for the
// caption above and the done button below in landscape and portrait alike, and puts the stream's
// origin (streamStart) just below the bottom of the view, `streamSide` right of its centre (so
// an arch aimed straight up the screen is not seen edge-on as a rod), `streamHeight` above the
// ground. Fit() runs at creation and whenever the screen size changes. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Snowpaint {

class FieldView : public engine::Component {
public:
    engine::Ref<engine::Transform> streamStart;   // moved just below the bottom of the view
    float fieldSize = 10.0f;                      // side of the square field at the world origin
    float pitch = 55.0f;                          // degrees below the horizontal
    float margin = 0.04f;                         // viewport share kept clear left and right
    float bottom = 0.17f;                         // lowest viewport y of the field
    float top = 0.81f;                            // highest viewport y of the field (under the meter)
    float streamHeight = 1.6f;                    // the origin's height above the ground
    float streamSide = 0.08f;                     // viewport share right of the centre

    void Fit();                                   // frames the field for the current screen

    void OnCreate() override { Fit(); }
    void OnUpdate() override;                     // refits after a screen size change

private:
    int fittedWidth = 0;                          // screen size of the last Fit
    int fittedHeight = 0;
};

}  // namespace Snowpaint
