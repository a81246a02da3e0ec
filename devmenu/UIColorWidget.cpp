// devmenu/UIColorWidget.cpp - the colour control
#include "devmenu/UIColorWidget.h"

#include "engine/core/CloneContext.h"

namespace DevMenu {

// The initial colour is set before subscribing, so it reports nothing.
void UIColorWidget::Init(const std::string& labelText, engine::Color currentColor,
                         runtime::Action<engine::Color> callback) {
    label->SetText(labelText);
    colorPicker->onValueChanged -= runtime::Bind(this, &UIColorWidget::OnPickerChanged);
    colorPicker->SetColor(currentColor);
    onChange = std::move(callback);
    colorPicker->onValueChanged += runtime::Bind(this, &UIColorWidget::OnPickerChanged);
}

// Each picked colour goes to the page.
void UIColorWidget::OnPickerChanged(engine::Color color) { onChange(color); }

// The parts of a copied control are the copy's own.
void UIColorWidget::RemapReferences(const engine::CloneContext& context) {
    context.RemapInPlace(colorPicker);
    context.RemapInPlace(label);
}

}  // namespace DevMenu
