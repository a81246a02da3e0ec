// engine/ui/Toggle.h - an on/off control
//
// A click flips IsOn. Every change raises onValueChanged(isOn); SetIsOnWithoutNotify is
// silent. The checkmark graphic, when set, is shown only while the toggle is on.
#pragma once

#include "engine/core/CloneContext.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "runtime/Delegate.h"

namespace engine {

class Toggle : public CopyableComponent<Toggle, Selectable>, public PointerClickHandler {
public:
    runtime::Action<bool> onValueChanged;              // raised with each new state

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    Graphic* Checkmark() const { return checkmark.Get(); }
    void SetCheckmark(Graphic* value);

    void OnPointerClick(PointerEventData& event) override;
    void RemapReferences(const CloneContext& context) override;

private:
    void UpdateVisuals();

    bool isOn = true;
    Ref<Graphic> checkmark;
};

}  // namespace engine
