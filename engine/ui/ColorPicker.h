// engine/ui/ColorPicker.h - a control that shows a colour and lets the user pick another
//
// The picker draws itself in its rectangle: a saturation (left to right) by value (bottom to
// top) square of the current hue, a hue strip at the right (hue 0 at the bottom), and a swatch
// of the current colour along the bottom. A press in the square or the strip, and a drag that
// starts there, set saturation and value, or hue, from the pointer. Alpha is kept as set.
// Every change of the colour, by the user or by SetColor, raises onValueChanged(colour);
// SetColorWithoutNotify is silent.
#pragma once

#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "runtime/Delegate.h"

namespace engine {

class ColorPicker : public CopyableComponent<ColorPicker, Graphic>,
                    public PointerDownHandler,
                    public DragHandler {
public:
    runtime::Action<engine::Color> onValueChanged;           // raised with each new colour

    engine::Color CurrentColor() const { return current; }
    void SetColor(engine::Color value);
    void SetColorWithoutNotify(engine::Color value);
    float Hue() const { return hue; }                        // 0..1
    float Saturation() const { return saturation; }          // 0..1
    float Value() const { return value; }                    // 0..1
    void SetHsv(float hue, float saturation, float value);   // notifies when the colour changed

    // The parts, in screen pixels, for the current rectangle.
    Rect SaturationValueRect() const;
    Rect HueRect() const;
    Rect SwatchRect() const;

    void Draw(UiRenderer& renderer, const GraphicDrawContext& context) override;
    void OnPointerDown(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

private:
    enum class Part { None, SaturationValue, Hue };
    void Pick(Vector2 screenPoint);
    void Notify(engine::Color before);

    engine::Color current = engine::Color::white();
    float hue = 0.0f, saturation = 0.0f, value = 1.0f;
    Part dragging = Part::None;
};

}  // namespace engine
