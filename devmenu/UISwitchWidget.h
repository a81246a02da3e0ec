// devmenu/UISwitchWidget.h - the menu's choice control: a label and an item between arrows
//
// The left and right buttons cycle through the items in both directions (wrapping at the
// ends), show the new item and call the callback with the item's text. Init refuses an empty
// item list and an index outside it (runtime::ArgumentError / ArgumentOutOfRangeError).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "runtime/Delegate.h"

namespace DevMenu {

class UISwitchWidget : public engine::CopyableComponent<UISwitchWidget> {
public:
    void Init(const std::string& label, const std::vector<std::string>& items, int currentIndex,
              runtime::Action<const std::string&> onChange);

    int Current() const { return current; }               // the shown item's index
    engine::Button* LeftButton() const { return leftButton.Get(); }
    engine::Button* RightButton() const { return rightButton.Get(); }
    const engine::Text* SelectedText() const { return selectedText.Get(); }
    void RemapReferences(const engine::CloneContext& context) override;

private:
    friend class DevCanvasTemplate;
    void OnLeft();                                        // previous item, wrapping
    void OnRight();                                       // next item, wrapping
    void Show();                                          // the current item's text

    engine::Ref<engine::Button> leftButton;               // previous
    engine::Ref<engine::Button> rightButton;              // next
    engine::Ref<engine::Text> label;                      // the caption of the row
    engine::Ref<engine::Text> selectedText;               // the shown item
    int current = 0;                                      // the shown item's index
    std::vector<std::string> items;                       // from Init
    runtime::Action<const std::string&> onChange;         // from Init
};

}  // namespace DevMenu
