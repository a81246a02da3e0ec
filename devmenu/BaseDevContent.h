// devmenu/BaseDevContent.h - a page of the developer menu, declared by its constructor
//
// A page derives from BaseDevContent and, in its constructor, appends descriptors with the
// protected builder calls (chainable). Every page begins with the "UA button" switch, on, which
// raises OnChangeDebugButtonVisibility: the developer canvas shows the floating menu button or
// makes it fully transparent (it stays tappable). A page hears the menu open and close through
// DevCanvas_OnDevContentEnable, subscribed to DevCanvas::OnDevContentEnable for its lifetime.
// DevMenuManager::Initialize turns the list into controls. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "devmenu/Widgets.h"
#include "engine/math/Color.h"
#include "runtime/Delegate.h"

namespace DevMenu {

class BaseDevContent {
public:
    static inline runtime::Action<bool> OnChangeDebugButtonVisibility;   // the "UA button" switch

    BaseDevContent();
    virtual ~BaseDevContent();
    BaseDevContent(const BaseDevContent&) = delete;
    BaseDevContent& operator=(const BaseDevContent&) = delete;

    // The page's entries in declaration order.
    const std::vector<std::unique_ptr<Widget>>& Widgets() const { return widgets; }

    // ---- Builder ---------------------------------------------------------------------------
    // Public so that chains compile: C++ refuses a protected call through the returned base
    // reference inside a derived page's constructor.
    BaseDevContent& AddButtonWidget(const std::string& label, const std::string& text, runtime::Action<> onClick);
    BaseDevContent& AddColorWidget(const std::string& label, engine::Color currentColor,
                                   runtime::Action<engine::Color> onChange);
    BaseDevContent& AddInputWidget(const std::string& label, runtime::Action<const std::string&> setValue);
    BaseDevContent& AddInputIntWidget(const std::string& label, runtime::Action<int> setValue);
    BaseDevContent& AddInputFloatWidget(const std::string& label, runtime::Action<float> setValue);
    BaseDevContent& AddSwitchWidget(const std::string& label, const std::vector<std::string>& items, int currentIndex,
                                    runtime::Action<const std::string&> onChange);
    BaseDevContent& AddTumblerWidget(const std::string& label, bool isOn, runtime::Action<bool> onChange);
    BaseDevContent& AddSeparator(const std::string& label);
    BaseDevContent& AddSlider(const std::string& label, float value, float minValue, float maxValue,
                              runtime::Action<float> onChange);
    // Appends any descriptor (pages and tests that bring their own kinds).
    BaseDevContent& AddWidget(std::unique_ptr<Widget> widget);

protected:
    // ---- Overridable -----------------------------------------------------------------------
    virtual void ChangeUaButtonVisibility(bool isVisible);       // raises OnChangeDebugButtonVisibility
    virtual void DevCanvas_OnDevContentEnable(bool isShowing);   // nothing here

private:
    std::vector<std::unique_ptr<Widget>> widgets;                // entries in order
};

}  // namespace DevMenu
