// devmenu/UISliderWidget.cpp - the slider control
#include "devmenu/UISliderWidget.h"

#include "engine/core/CloneContext.h"
#include "runtime/NumberFormat.h"

namespace DevMenu {

// One decimal digit, rounded, with the device's separator.
std::string UISliderWidget::FormatNumber(float value) { return runtime::ToString(value, "0.0"); }

// Range first, then the value (which the slider clamps), texts, and only then the listener.
void UISliderWidget::Init(const std::string& label, float value, float min, float max,
                          runtime::Action<float> callback) {
    slider->onValueChanged -= runtime::Bind(this, &UISliderWidget::OnSliderChanged);
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    slider->SetValue(value);
    labelText->SetText(label);
    minValue->SetText(FormatNumber(min));
    maxValue->SetText(FormatNumber(max));
    sliderValue->SetText(FormatNumber(slider->Value()));
    setValue = std::move(callback);
    slider->onValueChanged += runtime::Bind(this, &UISliderWidget::OnSliderChanged);
}

// The new value is shown, then reported.
void UISliderWidget::OnSliderChanged(float value) {
    sliderValue->SetText(FormatNumber(value));
    setValue(value);
}

// The parts of a copied control are the copy's own.
void UISliderWidget::RemapReferences(const engine::CloneContext& context) {
    context.RemapInPlace(slider);
    context.RemapInPlace(labelText);
    context.RemapInPlace(minValue);
    context.RemapInPlace(maxValue);
    context.RemapInPlace(sliderValue);
}

}  // namespace DevMenu
