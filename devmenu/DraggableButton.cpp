// devmenu/DraggableButton.cpp - dragging without clicking, hiding without disabling
#include "devmenu/DraggableButton.h"

#include "engine/core/CloneContext.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Vector3.h"

namespace DevMenu {

// ---- Hooks -----------------------------------------------------------------------------------

// Remembers the image's colour and listens to the button.
void DraggableButton::OnCreate() {
    if (engine::Image* own = Image()) imageStartColor = own->GetColor();
    button = GetComponent<engine::Button>();
    if (button) button->onClick += runtime::Bind(this, &DraggableButton::Click);
}

// Follows the pointer (the canvas is a screen overlay: world units are pixels) and makes sure
// the release ending this drag does not count as a tap.
void DraggableButton::OnDrag(engine::PointerEventData& event) {
    (void)event;
    const engine::Vector2 at = engine::Input::PointerPosition();
    transform()->SetPosition(engine::Vector3(at.x, at.y, 0.0f));
    if (button) button->onClick -= runtime::Bind(this, &DraggableButton::Click);
}

// Taps count again; removing first keeps a single handler whatever came before.
void DraggableButton::OnEndDrag(engine::PointerEventData& event) {
    (void)event;
    if (!button) return;
    button->onClick -= runtime::Bind(this, &DraggableButton::Click);
    button->onClick += runtime::Bind(this, &DraggableButton::Click);
}

// ---- Image -----------------------------------------------------------------------------------

// Back to the colour the image had at creation.
void DraggableButton::ShowImage() {
    if (engine::Image* own = Image()) own->SetColor(imageStartColor);
}

// Transparent black: invisible, yet the pointer still hits it.
void DraggableButton::HideImage() {
    if (engine::Image* own = Image()) own->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
}

// The image of this object, looked up once.
engine::Image* DraggableButton::Image() {
    if (!image) image = GetComponent<engine::Image>();
    return image.Get();
}

// ---- Click -----------------------------------------------------------------------------------

// Raises OnClick (nothing when empty).
void DraggableButton::Click() { OnClick(); }

// A copy finds its own button and image again.
void DraggableButton::RemapReferences(const engine::CloneContext& context) {
    context.RemapInPlace(button);
    context.RemapInPlace(image);
}

}  // namespace DevMenu
