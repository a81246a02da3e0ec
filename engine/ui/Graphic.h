// engine/ui/Graphic.h - the base of everything a canvas draws: colour, ray-cast target
//
// A graphic sits on a scene object with a RectTransform below a Canvas. The canvas draws its
// graphics in hierarchy order (parents before children, children in order), so a later one
// is drawn on top; the event system hits them in the opposite order. Enabling and disabling
// the component shows and hides it. The drawn colour is Color x Tint (the tint belongs to
// controls, which use it for their pressed and hover looks) with the alpha of the canvas
// groups above multiplied in.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class RectTransform;
class UiRenderer;

// What a graphic is drawn with.
struct GraphicDrawContext {
    float alpha = 1.0f;         // product of the canvas groups' alphas above it
    float scale = 1.0f;         // canvas units to screen pixels
};

class Graphic : public Component {
public:
    // ---- Look ------------------------------------------------------------------------------
    engine::Color GetColor() const { return color; }                 // base colour
    void SetColor(engine::Color value) { color = value; }
    engine::Color Tint() const { return tint; }                      // control state tint
    void SetTint(engine::Color value) { tint = value; }
    bool RaycastTarget() const { return raycastTarget; }             // can be hit by the pointer
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    // ---- Placement -------------------------------------------------------------------------
    RectTransform* GetRectTransform() const;                          // null without one
    Canvas* GetCanvas() const;                                        // the canvas above it
    Rect ScreenRect() const;                                          // its rectangle in pixels

    // ---- Drawing and hits ------------------------------------------------------------------
    // Draws the graphic; called by its canvas in draw order.
    virtual void Draw(UiRenderer& renderer, const GraphicDrawContext& context) = 0;
    // Whether a screen point hits it (its screen rectangle by default).
    virtual bool HitTest(Vector2 screenPoint) const;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    // Colour x tint with the alpha multiplied by groupAlpha.
    engine::Color DrawColor(float groupAlpha) const;

private:
    engine::Color color = engine::Color::white();
    engine::Color tint = engine::Color::white();
    bool raycastTarget = true;
};

}  // namespace engine
