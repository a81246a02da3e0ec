// devmenu/UIButtonWidget.cpp - the push button control
#include "devmenu/UIButtonWidget.h"

#include "engine/core/CloneContext.h"

namespace DevMenu {

// Shows both texts and forwards the button's clicks.
void UIButtonWidget::Init(const std::string& labelText, const std::string& caption, runtime::Action<> callback) {
    label->SetText(labelText);
    text->SetText(caption);
    onClick = std::move(callback);
    button->onClick -= runtime::Bind(this, &UIButtonWidget::OnButtonClick);
    button->onClick += runtime::Bind(this, &UIButtonWidget::OnButtonClick);
}

// One click, one call.
void UIButtonWidget::OnButtonClick() { onClick(); }

// The parts of a copied control are the copy's own.
void UIButtonWidget::RemapReferences(const engine::CloneContext& context) {
    context.RemapInPlace(label);
    context.RemapInPlace(button);
    context.RemapInPlace(text);
}

}  // namespace DevMenu
