// devmenu/BaseDevContent.cpp - the page base: the common first switch and the builder calls
#include "devmenu/BaseDevContent.h"

#include "devmenu/DevCanvas.h"

namespace DevMenu {

// ---- Lifetime --------------------------------------------------------------------------------

// Starts with the "UA button" switch and listens to the menu opening and closing.
BaseDevContent::BaseDevContent() {
    AddTumblerWidget("UA button", true, runtime::Bind(this, &BaseDevContent::ChangeUaButtonVisibility));
    DevCanvas::OnDevContentEnable += runtime::Bind(this, &BaseDevContent::DevCanvas_OnDevContentEnable);
}

// Stops listening.
BaseDevContent::~BaseDevContent() {
    DevCanvas::OnDevContentEnable -= runtime::Bind(this, &BaseDevContent::DevCanvas_OnDevContentEnable);
}

// ---- Builder ---------------------------------------------------------------------------------

// Appends a push button.
BaseDevContent& BaseDevContent::AddButtonWidget(const std::string& label, const std::string& text,
                                                runtime::Action<> onClick) {
    return AddWidget(std::make_unique<ButtonWidget>(label, text, std::move(onClick)));
}

// Appends a colour choice.
BaseDevContent& BaseDevContent::AddColorWidget(const std::string& label, engine::Color currentColor,
                                               runtime::Action<engine::Color> onChange) {
    return AddWidget(std::make_unique<ColorWidget>(label, currentColor, std::move(onChange)));
}

// Appends a text input.
BaseDevContent& BaseDevContent::AddInputWidget(const std::string& label, runtime::Action<const std::string&> setValue) {
    return AddWidget(std::make_unique<InputWidget>(label, std::move(setValue)));
}

// Appends a whole-number input.
BaseDevContent& BaseDevContent::AddInputIntWidget(const std::string& label, runtime::Action<int> setValue) {
    return AddWidget(std::make_unique<InputIntWidget>(label, std::move(setValue)));
}

// Appends a number input.
BaseDevContent& BaseDevContent::AddInputFloatWidget(const std::string& label, runtime::Action<float> setValue) {
    return AddWidget(std::make_unique<InputFloatWidget>(label, std::move(setValue)));
}

// Appends a choice among texts.
BaseDevContent& BaseDevContent::AddSwitchWidget(const std::string& label, const std::vector<std::string>& items,
                                                int currentIndex, runtime::Action<const std::string&> onChange) {
    return AddWidget(std::make_unique<SwitchWidget>(label, items, currentIndex, std::move(onChange)));
}

// Appends an on/off switch.
BaseDevContent& BaseDevContent::AddTumblerWidget(const std::string& label, bool isOn, runtime::Action<bool> onChange) {
    return AddWidget(std::make_unique<TumblerWidget>(label, isOn, std::move(onChange)));
}

// Appends a heading.
BaseDevContent& BaseDevContent::AddSeparator(const std::string& label) {
    return AddWidget(std::make_unique<SeparatorWidget>(label));
}

// Appends a slider.
BaseDevContent& BaseDevContent::AddSlider(const std::string& label, float value, float minValue, float maxValue,
                                          runtime::Action<float> onChange) {
    return AddWidget(std::make_unique<SliderWidget>(label, value, minValue, maxValue, std::move(onChange)));
}

// Appends a descriptor as it is (an empty entry too, which the menu refuses).
BaseDevContent& BaseDevContent::AddWidget(std::unique_ptr<Widget> widget) {
    widgets.push_back(std::move(widget));
    return *this;
}

// ---- Overridable -----------------------------------------------------------------------------

// Tells the developer canvas to show or hide its button's image.
void BaseDevContent::ChangeUaButtonVisibility(bool isVisible) { OnChangeDebugButtonVisibility(isVisible); }

// A page overrides this to react to the menu.
void BaseDevContent::DevCanvas_OnDevContentEnable(bool isShowing) { (void)isShowing; }

}  // namespace DevMenu
