// devmenu/UIInputWidget.h - the menu's text input control: a label, a field and a set button
//
// Every click of the set button calls the callback with the field's current text, an empty
// text included. Number inputs get their parsing from their descriptors (Widgets.h).
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "runtime/Delegate.h"

namespace DevMenu {

class UIInputWidget : public engine::CopyableComponent<UIInputWidget> {
public:
    void Init(const std::string& label, runtime::Action<const std::string&> setValue);

    engine::InputField* Field() const { return inputField.Get(); }   // for tests and pages
    engine::Button* SetButton() const { return buttonSet.Get(); }
    void RemapReferences(const engine::CloneContext& context) override;

private:
    friend class DevCanvasTemplate;
    void OnSetClick();                                    // calls setValue with the text

    engine::Ref<engine::Button> buttonSet;                // the set button
    engine::Ref<engine::Text> label;                      // the caption of the row
    engine::Ref<engine::InputField> inputField;           // the text
    runtime::Action<const std::string&> setValue;         // from Init
};

}  // namespace DevMenu
