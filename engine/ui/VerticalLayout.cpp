// engine/ui/VerticalLayout.cpp - top-down stacking of child rectangles
#include "engine/ui/VerticalLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Children from the top, then the own height; setters are skipped when nothing changed.
void VerticalLayout::Rebuild() {
    auto* own = dynamic_cast<RectTransform*>(transform());
    if (own == nullptr) return;
    // Distance down from the top edge; with the default padding and spacing of 8, children 20 and
    // 30 high start at 8 and 36.
    float y = padding;
    bool first = true;
    for (int i = 0; i < Owner()->ChildCount(); ++i) {
        SceneObject* child = Owner()->GetChild(i);
        if (!child->IsAlive() || !child->ActiveSelf()) continue;
        auto* rect = dynamic_cast<RectTransform*>(child->transform());
        if (rect == nullptr) continue;
        // Skipped children never reach this, so they leave no doubled gap.
        if (!first) y += spacing;
        first = false;
        const Vector2 anchorMin(0.0f, 1.0f), anchorMax(1.0f, 1.0f), pivot(0.5f, 1.0f);
        if (rect->AnchorMin() != anchorMin || rect->AnchorMax() != anchorMax) rect->SetAnchors(anchorMin, anchorMax);
        if (rect->Pivot() != pivot) rect->SetPivot(pivot);
        const float height = rect->SizeDelta().y;
        // With the anchors at both side edges, x is relative to the parent's width: padding 8
        // gives -16, an inset of 8 per side around the centred pivot.
        const Vector2 size(-2.0f * padding, height);
        if (rect->SizeDelta() != size) rect->SetSizeDelta(size);
        // Negative because y points up from the top anchor.
        const Vector2 position(0.0f, -y);
        if (rect->AnchoredPosition() != position) rect->SetAnchoredPosition(position);
        y += height;
    }
    // The example ends at 66 + 8 = 74; without placed children it is twice the padding.
    contentHeight = y + padding;
    if (own->SizeDelta().y != contentHeight) own->SetSizeDelta(Vector2(own->SizeDelta().x, contentHeight));
}

}  // namespace engine
