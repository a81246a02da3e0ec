// devmenu/UISliderWidget.h - the menu's slider control: label, slider, range and value texts
//
// Init sets the slider's minimum, maximum and value (clamped) in that order, writes the label,
// both ends and the value with the pattern "0.0" (device's decimal separator), and only then
// listens: every later change writes the value and calls the callback with it.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "runtime/Delegate.h"

namespace DevMenu {

class UISliderWidget : public engine::CopyableComponent<UISliderWidget> {
public:
    void Init(const std::string& label, float value, float minValue, float maxValue, runtime::Action<float> setValue);

    engine::Slider* GetSlider() const { return slider.Get(); }      // for tests and pages
    const engine::Text* ValueText() const { return sliderValue.Get(); }
    void RemapReferences(const engine::CloneContext& context) override;

    static std::string FormatNumber(float value);         // "0.0" in the device's format

private:
    friend class DevCanvasTemplate;
    void OnSliderChanged(float value);                    // shows, then calls setValue

    engine::Ref<engine::Slider> slider;                   // the slider
    engine::Ref<engine::Text> labelText;                  // the caption of the row
    engine::Ref<engine::Text> minValue;                   // the left end
    engine::Ref<engine::Text> maxValue;                   // the right end
    engine::Ref<engine::Text> sliderValue;                // the current value
    runtime::Action<float> setValue;                      // from Init
};

}  // namespace DevMenu
