// devmenu/UIColorWidget.h - the menu's colour control: a label and a colour picker
//
// Init shows the label and puts the colour into the picker before listening to it, so the
// first colour calls nothing; then every colour the user picks calls the callback.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Text.h"
#include "runtime/Delegate.h"

namespace DevMenu {

class UIColorWidget : public engine::CopyableComponent<UIColorWidget> {
public:
    void Init(const std::string& label, engine::Color currentColor, runtime::Action<engine::Color> onChange);

    engine::ColorPicker* Picker() const { return colorPicker.Get(); }   // for tests and pages
    void RemapReferences(const engine::CloneContext& context) override;

private:
    friend class DevCanvasTemplate;
    void OnPickerChanged(engine::Color color);            // calls onChange

    engine::Ref<engine::ColorPicker> colorPicker;         // the picker
    engine::Ref<engine::Text> label;                      // the caption of the row
    runtime::Action<engine::Color> onChange;              // from Init
};

}  // namespace DevMenu
