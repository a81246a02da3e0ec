// engine/ui/Button.cpp - clicks of buttons
#include "engine/ui/Button.h"

namespace engine {

// Raises the click handlers if the button can be used.
void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    const runtime::Action<> handlers = onClick;
    handlers();
}

// A click from the event system.
void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace engine
