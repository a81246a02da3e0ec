// devmenu/DevMenu.cpp - controls made from templates, and the close button
#include "devmenu/DevMenu.h"

#include "engine/core/CloneContext.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/VerticalLayout.h"

namespace DevMenu {

// ---- Controls --------------------------------------------------------------------------------

// Copies the template under the list and shows it; the list is laid out again at once.
template <class T>
T* DevMenu::AddCopy(const engine::Ref<T>& controlTemplate) {
    T* control = engine::Object::Instantiate(controlTemplate.Get(), widgetsParent.Get());
    control->Owner()->SetName(controlTemplate->Owner()->Name());
    control->Owner()->SetActive(true);
    if (auto* layout = widgetsParent->Owner()->GetComponent<engine::VerticalLayout>()) layout->Rebuild();
    return control;
}

// A push button.
UIButtonWidget* DevMenu::AddButton(const ButtonWidget& widget) {
    UIButtonWidget* control = AddCopy(buttonWidgetTemplate);
    control->Init(widget.Label, widget.Text, widget.OnClick);
    return control;
}

// A colour picker.
UIColorWidget* DevMenu::AddColor(const ColorWidget& widget) {
    UIColorWidget* control = AddCopy(colorWidgetTemplate);
    control->Init(widget.Label, widget.CurrentColor, widget.OnChange);
    return control;
}

// A text input (number inputs parse in their descriptor's SetValue).
UIInputWidget* DevMenu::AddInputField(const InputWidget& widget) {
    UIInputWidget* control = AddCopy(inputWidgetTemplate);
    control->Init(widget.Label, widget.SetValue);
    return control;
}

// A choice among texts.
UISwitchWidget* DevMenu::AddSwitcher(const SwitchWidget& widget) {
    UISwitchWidget* control = AddCopy(switchWidgetTemplate);
    control->Init(widget.Label, widget.Items, widget.CurrentIndex, widget.OnChange);
    return control;
}

// An on/off switch.
UITumblerWidget* DevMenu::AddTumbler(const TumblerWidget& widget) {
    UITumblerWidget* control = AddCopy(tumblerWidgetTemplate);
    control->Init(widget.Label, widget.IsOn, widget.OnChange);
    return control;
}

// A heading.
UISeparatorWidget* DevMenu::AddSeparator(const SeparatorWidget& widget) {
    UISeparatorWidget* control = AddCopy(separatorWidgetTemplate);
    control->Init(widget.Label);
    return control;
}

// A slider.
UISliderWidget* DevMenu::AddSlider(const SliderWidget& widget) {
    UISliderWidget* control = AddCopy(sliderWidgetTemplate);
    control->Init(widget.Label, widget.Value, widget.MinValue, widget.MaxValue, widget.OnChange);
    return control;
}

// ---- Close -----------------------------------------------------------------------------------

// Raises OnClose (nothing when empty).
void DevMenu::OnCloseButtonClick() { OnClose(); }

// The close button closes.
void DevMenu::OnCreate() {
    if (buttonClose) buttonClose->onClick += runtime::Bind(this, &DevMenu::OnCloseButtonClick);
}

// A copied window uses its own parts.
void DevMenu::RemapReferences(const engine::CloneContext& context) {
    context.RemapInPlace(buttonClose);
    context.RemapInPlace(widgetsParent);
    context.RemapInPlace(buttonWidgetTemplate);
    context.RemapInPlace(switchWidgetTemplate);
    context.RemapInPlace(colorWidgetTemplate);
    context.RemapInPlace(inputWidgetTemplate);
    context.RemapInPlace(tumblerWidgetTemplate);
    context.RemapInPlace(separatorWidgetTemplate);
    context.RemapInPlace(sliderWidgetTemplate);
}

}  // namespace DevMenu
