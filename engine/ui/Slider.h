// engine/ui/Slider.h - a horizontal slider: a value between a minimum and a maximum
//
// The value is always kept inside [MinValue, MaxValue] (rounded with WholeNumbers): setting
// it, or moving a bound past it, clamps it. Every change of the value raises
// onValueChanged(value); SetValueWithoutNotify changes it silently. The fill rectangle's
// right anchor and the handle's anchors follow the normalized value. Pressing or dragging on
// the slider sets the value from the pointer's x across the fill area (the fill rectangle's
// parent), or across the handle's parent, or the slider's own rectangle.
#pragma once

#include "engine/core/CloneContext.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "runtime/Delegate.h"

namespace engine {

class Slider : public CopyableComponent<Slider, Selectable>, public DragHandler {
public:
    runtime::Action<float> onValueChanged;             // raised with each new value

    float MinValue() const { return minValue; }
    void SetMinValue(float value);
    float MaxValue() const { return maxValue; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return wholeNumbers; }
    void SetWholeNumbers(bool value);
    float Value() const { return value; }
    void SetValue(float value);                         // clamps, then notifies if changed
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;                      // 0..1 across the range
    void SetNormalizedValue(float value);

    RectTransform* FillRect() const { return fillRect.Get(); }
    void SetFillRect(RectTransform* value);
    RectTransform* HandleRect() const { return handleRect.Get(); }
    void SetHandleRect(RectTransform* value);

    void OnPointerDown(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void RemapReferences(const CloneContext& context) override;

private:
    float ClampValue(float input) const;
    void Store(float input, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vector2 screenPoint);

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
};

}  // namespace engine
