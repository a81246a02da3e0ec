// devmenu/UIButtonWidget.h - the menu's push button control: a label and a captioned button
//
// Init shows the label and the caption; every click of the button calls the callback given
// to Init. The parts are set by the developer canvas template (DevCanvasTemplate).
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "runtime/Delegate.h"

namespace DevMenu {

class UIButtonWidget : public engine::CopyableComponent<UIButtonWidget> {
public:
    void Init(const std::string& label, const std::string& text, runtime::Action<> onClick);

    void RemapReferences(const engine::CloneContext& context) override;

private:
    friend class DevCanvasTemplate;
    void OnButtonClick();                                // calls onClick

    engine::Ref<engine::Text> label;                     // the caption of the row
    engine::Ref<engine::Button> button;                  // the button
    engine::Ref<engine::Text> text;                      // the button's caption
    runtime::Action<> onClick;                           // from Init
};

}  // namespace DevMenu
