// engine/ui/Slider.cpp - value clamping, visuals and pointer dragging of sliders
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Scalar.h"

namespace engine {

// ---- Range and value -------------------------------------------------------------------------

void Slider::SetMinValue(float input) {
    minValue = input;
    // Storing the current value again fits it to the new bound and notifies if that moves it:
    // raising the minimum from 0 to 0.5 turns a value of 0.2 into 0.5.
    Store(value, true);
}

void Slider::SetMaxValue(float input) {
    maxValue = input;
    Store(value, true);
}

void Slider::SetWholeNumbers(bool input) {
    wholeNumbers = input;
    Store(value, true);
}

void Slider::SetValue(float input) { Store(input, true); }

void Slider::SetValueWithoutNotify(float input) { Store(input, false); }

// Where the value lies in the range, 0..1 (0 for an empty range).
float Slider::NormalizedValue() const {
    // Equal bounds would make the division below divide by zero.
    if (Approximately(minValue, maxValue)) return 0.0f;
    // Reversed bounds work too, as both signs flip: from 10 to 0, a value of 7 gives -3 / -10 =
    // 0.3.
    return Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float input) { SetValue(minValue + (maxValue - minValue) * Clamp01(input)); }

// Into the range (bounds in either order), rounded for whole numbers.
float Slider::ClampValue(float input) const {
    const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    // std::clamp would let NaN through, and NaN differs from itself, so every later Store would
    // count as a change.
    if (std::isnan(input)) input = low;
    float result = std::clamp(input, low, high);
    if (wholeNumbers) {
        result = std::round(result);
        // Rounding can leave a fractional range: with a maximum of 2.5, 2.5 rounds to 3 and is
        // brought back to 2.
        if (result > high) result = std::floor(high);
        if (result < low) result = std::ceil(low);
    }
    return result;
}

// Keeps the clamped value; notifies when it changed.
void Slider::Store(float input, bool notify) {
    const float clamped = ClampValue(input);
    const bool changed = clamped != value;
    value = clamped;
    // Runs even for an unchanged value, since a new bound shifts its normalized place, and before
    // the handlers, so they see current visuals.
    UpdateVisuals();
    if (changed && notify) {
        // The call runs on a local copy, so a handler may assign onValueChanged meanwhile.
        const runtime::Action<float> handlers = onValueChanged;
        handlers(value);
    }
}

// ---- Visuals ---------------------------------------------------------------------------------

void Slider::SetFillRect(RectTransform* input) {
    fillRect = input;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* input) {
    handleRect = input;
    UpdateVisuals();
}

// Fill from the left edge to the value; the handle at the value.
void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get())
        fill->SetAnchors(Vector2(0.0f, fill->AnchorMin().y), Vector2(t, fill->AnchorMax().y));
    if (RectTransform* handle = handleRect.Get())
        handle->SetAnchors(Vector2(t, handle->AnchorMin().y), Vector2(t, handle->AnchorMax().y));
}

// ---- Pointer ---------------------------------------------------------------------------------

// The value under the pointer's x.
void Slider::SetFromPointer(Vector2 screenPoint) {
    if (!IsInteractable()) return;
    const RectTransform* area = nullptr;
    // Fill and handle anchors are fractions of their parent's rectangle, so the pointer is
    // measured against that same rectangle.
    if (const RectTransform* fill = fillRect.Get()) area = fill->ParentRect();
    if (area == nullptr)
        if (const RectTransform* handle = handleRect.Get()) area = handle->ParentRect();
    if (area == nullptr) area = dynamic_cast<const RectTransform*>(transform());
    if (area == nullptr) return;
    const Rect rect = area->WorldRect();
    if (rect.width <= 0.0f) return;
    // With x = 100 and width 200, a pointer at 150 gives 0.25; positions beyond the edges clamp to
    // the ends.
    SetNormalizedValue((screenPoint.x - rect.x) / rect.width);
}

void Slider::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    SetFromPointer(event.position);
}

// Uses the absolute position, not the delta, so clamping and rounding never accumulate drift.
void Slider::OnDrag(PointerEventData& event) { SetFromPointer(event.position); }

void Slider::RemapReferences(const CloneContext& context) {
    Selectable::RemapReferences(context);
    context.RemapInPlace(fillRect);
    context.RemapInPlace(handleRect);
}

}  // namespace engine
