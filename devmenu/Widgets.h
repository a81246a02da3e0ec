// devmenu/Widgets.h - the descriptors of a developer-menu page: label, value, callback
//
// A page (BaseDevContent) appends descriptors to its list; the menu window turns each into a
// control. Descriptors are plain data owned by the page's list. Callbacks are event slots, so
// a descriptor made without one calls nothing. InputIntWidget and InputFloatWidget parse the
// text of their field with the device's number format and call back only with a valid number.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "runtime/Delegate.h"

namespace DevMenu {

// ---- Base ------------------------------------------------------------------------------------

class Widget {
public:
    explicit Widget(std::string label) : Label(std::move(label)) {}
    virtual ~Widget() = default;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    std::string Label;                                   // the control's caption
};

// ---- Kinds -----------------------------------------------------------------------------------

class ButtonWidget : public Widget {
public:
    ButtonWidget(std::string label, std::string text, runtime::Action<> onClick)
        : Widget(std::move(label)), Text(std::move(text)), OnClick(std::move(onClick)) {}

    std::string Text;                                    // the button's caption
    runtime::Action<> OnClick;                           // the button was pressed
};

class ColorWidget : public Widget {
public:
    ColorWidget(std::string label, engine::Color currentColor, runtime::Action<engine::Color> onChange)
        : Widget(std::move(label)), CurrentColor(currentColor), OnChange(std::move(onChange)) {}

    engine::Color CurrentColor;                          // the colour shown at first
    runtime::Action<engine::Color> OnChange;             // each picked colour
};

class InputWidget : public Widget {
public:
    // Without a callback, SetValue leads to DefaultChangeValue of the most derived class.
    InputWidget(std::string label, runtime::Action<const std::string&> setValue = nullptr);

    runtime::Action<const std::string&> SetValue;        // the field's text, on the set button

protected:
    virtual void DefaultChangeValue(const std::string& s) { (void)s; }   // nothing here
};

class InputIntWidget : public InputWidget {
public:
    InputIntWidget(std::string label, runtime::Action<int> setValue);

    int LastValue() const { return value; }              // the last parsed number (0 at first)

protected:
    void DefaultChangeValue(const std::string& s) override;   // parses, then IntSetValue

private:
    runtime::Action<int> IntSetValue;                    // called with a parsed number
    int value = 0;                                       // last parsed number
};

class InputFloatWidget : public InputWidget {
public:
    InputFloatWidget(std::string label, runtime::Action<float> setValue);

    float LastValue() const { return value; }            // the last parsed number (0 at first)

protected:
    void DefaultChangeValue(const std::string& s) override;   // parses, then FloatSetValue

private:
    runtime::Action<float> FloatSetValue;                // called with a parsed number
    float value = 0.0f;                                  // last parsed number
};

class SeparatorWidget : public Widget {
public:
    explicit SeparatorWidget(std::string label) : Widget(std::move(label)) {}
};

class SliderWidget : public Widget {
public:
    SliderWidget(std::string label, float value, float minValue, float maxValue, runtime::Action<float> onChange)
        : Widget(std::move(label)), Value(value), MinValue(minValue), MaxValue(maxValue), OnChange(std::move(onChange)) {}

    float Value;                                         // initial value
    float MinValue;                                      // left end
    float MaxValue;                                      // right end
    runtime::Action<float> OnChange;                     // each moved value
};

class SwitchWidget : public Widget {
public:
    SwitchWidget(std::string label, std::vector<std::string> items, int currentIndex,
                 runtime::Action<const std::string&> onChange)
        : Widget(std::move(label)), Items(std::move(items)), CurrentIndex(currentIndex), OnChange(std::move(onChange)) {}

    std::vector<std::string> Items;                      // the choices, cycled through
    int CurrentIndex;                                    // the choice shown at first
    runtime::Action<const std::string&> OnChange;        // the chosen item's text
};

class TumblerWidget : public Widget {
public:
    TumblerWidget(std::string label, bool isOn, runtime::Action<bool> onChange)
        : Widget(std::move(label)), IsOn(isOn), OnChange(std::move(onChange)) {}

    bool IsOn;                                           // initial state
    runtime::Action<bool> OnChange;                      // each new state
};

}  // namespace DevMenu
