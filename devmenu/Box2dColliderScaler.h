// devmenu/Box2dColliderScaler.h - keeps a 2D box collider the size and place of a UI rectangle
//
// Whenever the rectangle of its object changes size (and when the component is reset by a
// tool), the collider's size becomes the rectangle's size and its offset the rectangle's centre
// relative to the pivot, in the rectangle's local units. Reset fills a missing rectangle or
// collider with the object's own. Without either reference it does nothing.
#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/RectTransform.h"

namespace DevMenu {

class Box2dColliderScaler : public engine::CopyableComponent<Box2dColliderScaler>,
                            public engine::RectDimensionsListener {
public:
    engine::Ref<engine::RectTransform> rootTransform;    // the rectangle to follow
    engine::Ref<engine::BoxCollider2D> rootCollider;     // the collider to fit

    void Fit();                                          // size and offset from the rectangle

    void OnReset() override;
    void OnRectTransformDimensionsChange() override { Fit(); }
    void RemapReferences(const engine::CloneContext& context) override;
};

}  // namespace DevMenu
