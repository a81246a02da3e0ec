// devmenu/UITumblerWidget.cpp - the on/off switch control
#include "devmenu/UITumblerWidget.h"

#include "engine/core/CloneContext.h"

namespace DevMenu {

namespace {

constexpr engine::Color kOnColor{0.22f, 0.62f, 0.36f, 1.0f};    // green
constexpr engine::Color kOffColor{0.36f, 0.37f, 0.40f, 1.0f};   // grey

}  // namespace

// Shows the state and listens to the button.
void UITumblerWidget::Init(const std::string& labelText, bool enabled, runtime::Action<bool> callback) {
    label->SetText(labelText);
    isEnabled = enabled;
    onChange = std::move(callback);
    Show();
    button->onClick -= runtime::Bind(this, &UITumblerWidget::OnButtonClick);
    button->onClick += runtime::Bind(this, &UITumblerWidget::OnButtonClick);
}

// Each click flips the state and reports the new one.
void UITumblerWidget::OnButtonClick() {
    isEnabled = !isEnabled;
    Show();
    onChange(isEnabled);
}

// The caption and the button's colour.
void UITumblerWidget::Show() {
    text->SetText(isEnabled ? ON : OFF);
    if (auto* image = dynamic_cast<engine::Image*>(button->TargetGraphic())) image->SetColor(isEnabled ? kOnColor : kOffColor);
}

// The parts of a copied control are the copy's own.
void UITumblerWidget::RemapReferences(const engine::CloneContext& context) {
    context.RemapInPlace(button);
    context.RemapInPlace(label);
    context.RemapInPlace(text);
}

}  // namespace DevMenu
