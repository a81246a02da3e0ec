// devmenu/DevMenuPanelFitter.cpp - the panel's width and height from its parent
#include "devmenu/DevMenuPanelFitter.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace DevMenu {

// Centred, the full height less the margins, at most maxWidth wide.
void DevMenuPanelFitter::Fit() {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    if (rect == nullptr || rect->ParentRect() == nullptr) return;
    const engine::Vector2 parent = rect->ParentRect()->Size();
    const float width = std::max(0.0f, std::min(parent.x - 2.0f * margin, maxWidth));
    const engine::Vector2 anchorMin(0.5f, 0.0f), anchorMax(0.5f, 1.0f), pivot(0.5f, 0.5f);
    if (rect->AnchorMin() != anchorMin || rect->AnchorMax() != anchorMax) rect->SetAnchors(anchorMin, anchorMax);
    if (rect->Pivot() != pivot) rect->SetPivot(pivot);
    const engine::Vector2 size(width, -2.0f * margin);
    if (rect->SizeDelta() != size) rect->SetSizeDelta(size);
    if (rect->AnchoredPosition() != engine::Vector2::zero()) rect->SetAnchoredPosition(engine::Vector2::zero());
}

}  // namespace DevMenu
