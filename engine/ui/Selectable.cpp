// engine/ui/Selectable.cpp - interactable state and tints of controls
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool value) {
    interactable = value;
    ApplyTint();
}

// Own flag and every canvas group above.
bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(Owner()); }

void Selectable::SetTargetGraphic(Graphic* value) {
    if (Graphic* old = targetGraphic.Get()) old->SetTint(Color::white());
    targetGraphic = value;
    ApplyTint();
}

void Selectable::SetColors(const ColorBlock& value) {
    colors = value;
    ApplyTint();
}

// ---- Pointer ---------------------------------------------------------------------------------

void Selectable::OnPointerDown(PointerEventData&) {
    pressed = IsInteractable();
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered = false;
    ApplyTint();
}

// ---- Hooks -----------------------------------------------------------------------------------

// Takes the object's graphic when none was set.
void Selectable::OnCreate() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

// Forgets the pointer state.
void Selectable::OnDisable() {
    pressed = hovered = false;
    ApplyTint();
}

// The state's colour onto the target.
void Selectable::ApplyTint() {
    Graphic* graphic = targetGraphic.Get();
    if (graphic == nullptr) return;
    if (!IsInteractable()) graphic->SetTint(colors.disabled);
    else if (pressed) graphic->SetTint(colors.pressed);
    else if (hovered) graphic->SetTint(colors.highlighted);
    else graphic->SetTint(colors.normal);
}

}  // namespace engine
