// devmenu/Widgets.cpp - the input descriptors' default handling of their text
#include "devmenu/Widgets.h"

#include "runtime/Parse.h"

namespace DevMenu {

// ---- InputWidget -----------------------------------------------------------------------------

// Stores the callback, or one that dispatches to this object's DefaultChangeValue.
InputWidget::InputWidget(std::string label, runtime::Action<const std::string&> setValue)
    : Widget(std::move(label)) {
    if (setValue) {
        SetValue = std::move(setValue);
    } else {
        SetValue += runtime::Bind(this, &InputWidget::DefaultChangeValue);
    }
}

// ---- InputIntWidget --------------------------------------------------------------------------

// The base gets no callback, so its text comes to DefaultChangeValue.
InputIntWidget::InputIntWidget(std::string label, runtime::Action<int> setValue)
    : InputWidget(std::move(label)), IntSetValue(std::move(setValue)) {}

// A whole number in the device's format is kept and reported; anything else changes nothing.
void InputIntWidget::DefaultChangeValue(const std::string& s) {
    int32_t parsed = 0;
    if (!runtime::TryParse(s, parsed)) return;
    value = parsed;
    IntSetValue(value);
}

// ---- InputFloatWidget ------------------------------------------------------------------------

// The base gets no callback, so its text comes to DefaultChangeValue.
InputFloatWidget::InputFloatWidget(std::string label, runtime::Action<float> setValue)
    : InputWidget(std::move(label)), FloatSetValue(std::move(setValue)) {}

// A number in the device's format is kept and reported; anything else changes nothing.
void InputFloatWidget::DefaultChangeValue(const std::string& s) {
    float parsed = 0.0f;
    if (!runtime::TryParse(s, parsed)) return;
    value = parsed;
    FloatSetValue(value);
}

}  // namespace DevMenu
