// devmenu/UITumblerWidget.h - the menu's on/off switch: a label and a button showing "ON"/"OFF"
//
// A click flips the state, shows "ON" or "OFF" and calls the callback with the new state. The
// button's image is green while on and grey while off, so the state reads at a glance.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "runtime/Delegate.h"

namespace DevMenu {

class UITumblerWidget : public engine::CopyableComponent<UITumblerWidget> {
public:
    static inline const std::string ON = "ON";
    static inline const std::string OFF = "OFF";

    void Init(const std::string& label, bool isEnabled, runtime::Action<bool> onChange);

    bool IsEnabled() const { return isEnabled; }
    engine::Button* GetButton() const { return button.Get(); }
    const engine::Text* StateText() const { return text.Get(); }
    const engine::Text* Label() const { return label.Get(); }
    void RemapReferences(const engine::CloneContext& context) override;

private:
    friend class DevCanvasTemplate;
    void OnButtonClick();                                 // flips, shows, reports
    void Show();                                          // "ON" or "OFF" and the colour

    engine::Ref<engine::Button> button;                   // the switch
    engine::Ref<engine::Text> label;                      // the caption of the row
    engine::Ref<engine::Text> text;                       // "ON" or "OFF"
    bool isEnabled = false;                               // the state
    runtime::Action<bool> onChange;                       // from Init
};

}  // namespace DevMenu
