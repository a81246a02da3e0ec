// engine/ui/Toggle.cpp - on/off state of toggles
#include "engine/ui/Toggle.h"

namespace engine {

// Changes the state and notifies when it changed.
void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    isOn = value;
    UpdateVisuals();
    const runtime::Action<bool> handlers = onValueChanged;
    handlers(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    UpdateVisuals();
}

void Toggle::SetCheckmark(Graphic* value) {
    checkmark = value;
    UpdateVisuals();
}

// A click flips the state.
void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::RemapReferences(const CloneContext& context) {
    Selectable::RemapReferences(context);
    context.RemapInPlace(checkmark);
}

// The checkmark shows the state.
void Toggle::UpdateVisuals() {
    if (Graphic* mark = checkmark.Get()) mark->SetEnabled(isOn);
}

}  // namespace engine
