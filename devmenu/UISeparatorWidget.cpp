// devmenu/UISeparatorWidget.cpp - the heading control
#include "devmenu/UISeparatorWidget.h"

#include "engine/core/CloneContext.h"

namespace DevMenu {

// Shows the heading.
void UISeparatorWidget::Init(const std::string& labelText) { label->SetText(labelText); }

// The label of a copied control is the copy's own.
void UISeparatorWidget::RemapReferences(const engine::CloneContext& context) { context.RemapInPlace(label); }

}  // namespace DevMenu
