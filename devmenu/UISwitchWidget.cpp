// devmenu/UISwitchWidget.cpp - the choice control
#include "devmenu/UISwitchWidget.h"

#include "engine/core/CloneContext.h"
#include "runtime/Errors.h"

namespace DevMenu {

// Checks the choice, shows it and listens to both arrows.
void UISwitchWidget::Init(const std::string& labelText, const std::vector<std::string>& choices, int currentIndex,
                          runtime::Action<const std::string&> callback) {
    if (choices.empty()) throw runtime::ArgumentError("A switch needs at least one item");
    if (currentIndex < 0 || currentIndex >= static_cast<int>(choices.size()))
        throw runtime::ArgumentOutOfRangeError("currentIndex is not an index of the items");
    label->SetText(labelText);
    items = choices;
    current = currentIndex;
    onChange = std::move(callback);
    Show();
    leftButton->onClick -= runtime::Bind(this, &UISwitchWidget::OnLeft);
    rightButton->onClick -= runtime::Bind(this, &UISwitchWidget::OnRight);
    leftButton->onClick += runtime::Bind(this, &UISwitchWidget::OnLeft);
    rightButton->onClick += runtime::Bind(this, &UISwitchWidget::OnRight);
}

// Below the first item comes the last.
void UISwitchWidget::OnLeft() {
    current = current - 1 < 0 ? static_cast<int>(items.size()) - 1 : current - 1;
    Show();
    onChange(items[current]);
}

// After the last item comes the first.
void UISwitchWidget::OnRight() {
    current = current + 1 >= static_cast<int>(items.size()) ? 0 : current + 1;
    Show();
    onChange(items[current]);
}

// The shown item.
void UISwitchWidget::Show() { selectedText->SetText(items[current]); }

// The parts of a copied control are the copy's own.
void UISwitchWidget::RemapReferences(const engine::CloneContext& context) {
    context.RemapInPlace(leftButton);
    context.RemapInPlace(rightButton);
    context.RemapInPlace(label);
    context.RemapInPlace(selectedText);
}

}  // namespace DevMenu
