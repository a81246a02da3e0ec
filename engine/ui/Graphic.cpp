// engine/ui/Graphic.cpp - shared parts of drawn UI elements
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The object's rectangle transform.
RectTransform* Graphic::GetRectTransform() const { return RectTransform::From(transform()); }

// The nearest canvas at or above the object.
Canvas* Graphic::GetCanvas() const { return GetComponentInParent<Canvas>(true); }

// The world rectangle (screen pixels on an overlay canvas); empty without a rectangle.
Rect Graphic::ScreenRect() const {
    const RectTransform* rect = GetRectTransform();
    return rect ? rect->WorldRect() : Rect();
}

// Inside the screen rectangle.
bool Graphic::HitTest(Vector2 screenPoint) const { return ScreenRect().Contains(screenPoint); }

// The colour to draw with.
engine::Color Graphic::DrawColor(float groupAlpha) const {
    engine::Color c = color * tint;
    c.a *= groupAlpha;
    return c;
}

}  // namespace engine
