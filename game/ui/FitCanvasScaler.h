// game/ui/FitCanvasScaler.h - scales a canvas so a reference square always fits the screen
//
// The canvas's screen-size scaling blends between following the width and the height. This
// component picks the side that is short relative to the reference resolution each frame
// (height in wide windows, width in tall ones), so the canvas is never smaller than the
// reference in either direction: a layout made for the reference holds, without overlap or
// cut-off, in landscape and portrait windows of any size. Put it on the canvas object.
#pragma once

#include "engine/core/Component.h"

namespace Snowpaint {

class FitCanvasScaler : public engine::CopyableComponent<FitCanvasScaler> {
public:
    // Chooses the canvas's match for the current screen now.
    void Apply();

    void OnCreate() override { Apply(); }
    void OnUpdate() override { Apply(); }
};

}  // namespace Snowpaint
