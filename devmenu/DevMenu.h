// devmenu/DevMenu.h - the developer menu's window: a list of controls and a close button
//
// The window holds one control per descriptor, under widgetsParent in creation order, each a
// copy of the matching control template, initialised from the descriptor. Its close button
// raises OnClose; the developer canvas opens and closes the window. Every field is set by the
// canvas template (DevCanvasTemplate). Main thread only.
#pragma once

#include "devmenu/UIButtonWidget.h"
#include "devmenu/UIColorWidget.h"
#include "devmenu/UIInputWidget.h"
#include "devmenu/UISeparatorWidget.h"
#include "devmenu/UISliderWidget.h"
#include "devmenu/UISwitchWidget.h"
#include "devmenu/UITumblerWidget.h"
#include "devmenu/Widgets.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "runtime/Delegate.h"

namespace DevMenu {

class DevMenu : public engine::CopyableComponent<DevMenu> {
public:
    runtime::Action<> OnClose;                            // the close button was clicked

    // ---- Controls ----------------------------------------------------------------------------
    UIButtonWidget* AddButton(const ButtonWidget& widget);
    UIColorWidget* AddColor(const ColorWidget& widget);
    UIInputWidget* AddInputField(const InputWidget& widget);
    UISwitchWidget* AddSwitcher(const SwitchWidget& widget);
    UITumblerWidget* AddTumbler(const TumblerWidget& widget);
    UISeparatorWidget* AddSeparator(const SeparatorWidget& widget);
    UISliderWidget* AddSlider(const SliderWidget& widget);

    engine::Transform* WidgetsParent() const { return widgetsParent.Get(); }
    engine::Button* CloseButton() const { return buttonClose.Get(); }
    void OnCloseButtonClick();                            // raises OnClose

    void OnCreate() override;
    void RemapReferences(const engine::CloneContext& context) override;

private:
    friend class DevCanvasTemplate;
    // A copy of a control template as the last child of widgetsParent, active.
    template <class T>
    T* AddCopy(const engine::Ref<T>& controlTemplate);

    engine::Ref<engine::Button> buttonClose;
    engine::Ref<engine::Transform> widgetsParent;
    engine::Ref<UIButtonWidget> buttonWidgetTemplate;
    engine::Ref<UISwitchWidget> switchWidgetTemplate;
    engine::Ref<UIColorWidget> colorWidgetTemplate;
    engine::Ref<UIInputWidget> inputWidgetTemplate;
    engine::Ref<UITumblerWidget> tumblerWidgetTemplate;
    engine::Ref<UISeparatorWidget> separatorWidgetTemplate;
    engine::Ref<UISliderWidget> sliderWidgetTemplate;
};

}  // namespace DevMenu
