// devmenu/UIInputWidget.cpp - the text input control
#include "devmenu/UIInputWidget.h"

#include "engine/core/CloneContext.h"

namespace DevMenu {

// Shows the label and hands the field's text over on each press of the set button.
void UIInputWidget::Init(const std::string& labelText, runtime::Action<const std::string&> callback) {
    label->SetText(labelText);
    setValue = std::move(callback);
    buttonSet->onClick -= runtime::Bind(this, &UIInputWidget::OnSetClick);
    buttonSet->onClick += runtime::Bind(this, &UIInputWidget::OnSetClick);
}

// The text as it stands, copied first: the callback may change the field.
void UIInputWidget::OnSetClick() {
    const std::string current = inputField->GetText();
    setValue(current);
}

// The parts of a copied control are the copy's own.
void UIInputWidget::RemapReferences(const engine::CloneContext& context) {
    context.RemapInPlace(buttonSet);
    context.RemapInPlace(label);
    context.RemapInPlace(inputField);
}

}  // namespace DevMenu
