// engine/ui/RectMask.h - clips a UI subtree to the rectangle of its object
//
// While enabled, every graphic at or below the object is drawn only inside the object's
// screen rectangle, and the pointer reaches those graphics only there. Masks nest by
// intersecting. Scroll views use one on their viewport. No settings.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Rect.h"

namespace engine {

class RectMask : public CopyableComponent<RectMask> {
public:
    // The clipping rectangle in screen pixels (empty without a rectangle transform).
    Rect ClipRect() const;
};

}  // namespace engine
