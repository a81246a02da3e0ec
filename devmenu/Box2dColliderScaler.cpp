// devmenu/Box2dColliderScaler.cpp - fitting the collider to the rectangle
#include "devmenu/Box2dColliderScaler.h"

#include "engine/core/CloneContext.h"
#include "engine/core/SceneObject.h"

namespace DevMenu {

// The rectangle's local extent, relative to its pivot.
void Box2dColliderScaler::Fit() {
    if (!rootTransform || !rootCollider) return;
    const engine::Rect rect = rootTransform->LocalRect();
    rootCollider->SetSize(engine::Vector2(rect.width, rect.height));
    rootCollider->SetOffset(engine::Vector2(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f));
}

// Takes the object's own parts where none are set, then fits.
void Box2dColliderScaler::OnReset() {
    if (!rootTransform) rootTransform = dynamic_cast<engine::RectTransform*>(transform());
    if (!rootCollider) rootCollider = GetComponent<engine::BoxCollider2D>();
    Fit();
}

// A copy follows its own rectangle.
void Box2dColliderScaler::RemapReferences(const engine::CloneContext& context) {
    context.RemapInPlace(rootTransform);
    context.RemapInPlace(rootCollider);
}

}  // namespace DevMenu
