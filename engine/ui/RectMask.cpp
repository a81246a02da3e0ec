// engine/ui/RectMask.cpp - the clipping rectangle of a mask
#include "engine/ui/RectMask.h"

#include "engine/ui/RectTransform.h"

namespace engine {

// The object's rectangle on screen.
Rect RectMask::ClipRect() const {
    const RectTransform* rect = RectTransform::From(transform());
    return rect ? rect->WorldRect() : Rect();
}

}  // namespace engine
