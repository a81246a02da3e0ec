// devmenu/DevMenuManager.cpp - descriptors to controls, by kind
#include "devmenu/DevMenuManager.h"

#include "devmenu/DevCanvas.h"
#include "runtime/Errors.h"

namespace DevMenu {

// Kinds are tested in a fixed order; the first match decides (number inputs are inputs).
void DevMenuManager::Initialize(const BaseDevContent& baseDevContent) {
    // This runs before the loop because each pass fetches the window through Instance(); a page
    // with no entries still gets its canvas.
    DevCanvas::Template.Instantiate();
    for (const auto& entry : baseDevContent.Widgets()) {
        ::DevMenu::DevMenu* menu = DevCanvas::Template.Instance()->DevMenu();
        const Widget* widget = entry.get();
        // A pointer dynamic_cast gives null on a mismatch and also for a null source, so an empty
        // entry fails each test and reaches the final else instead of being dereferenced.
        if (auto* button = dynamic_cast<const ButtonWidget*>(widget)) {
            menu->AddButton(*button);
        } else if (auto* color = dynamic_cast<const ColorWidget*>(widget)) {
            menu->AddColor(*color);
        } else if (auto* input = dynamic_cast<const InputWidget*>(widget)) {
            menu->AddInputField(*input);
        } else if (auto* choice = dynamic_cast<const SwitchWidget*>(widget)) {
            menu->AddSwitcher(*choice);
        } else if (auto* tumbler = dynamic_cast<const TumblerWidget*>(widget)) {
            menu->AddTumbler(*tumbler);
        } else if (auto* separator = dynamic_cast<const SeparatorWidget*>(widget)) {
            menu->AddSeparator(*separator);
        } else if (auto* slider = dynamic_cast<const SliderWidget*>(widget)) {
            menu->AddSlider(*slider);
        } else {
            // A new descriptor kind needs its own branch above, or its first entry lands here: if
            // entry 3 of 5 does, entries 4 and 5 get no control.
            throw runtime::NotImplementedError();
        }
    }
}

}  // namespace DevMenu
