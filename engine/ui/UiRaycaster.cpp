// engine/ui/UiRaycaster.cpp - pointer hits on the graphics of one canvas
#include "engine/ui/UiRaycaster.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

std::vector<UiRaycaster*>& EnabledReceivers() {
    static std::vector<UiRaycaster*> raycasters;
    return raycasters;
}

}  // namespace

// The outermost canvas at or above this object.
Canvas* UiRaycaster::TargetCanvas() const {
    Canvas* found = nullptr;
    for (const SceneObject* at = Owner(); at != nullptr; at = at->Parent()) {
        Canvas* first = nullptr;
        at->ForEachComponent<Canvas>([&](Canvas& canvas) { first = first ? first : &canvas; });
        if (first != nullptr) found = first;
    }
    return found;
}

// Walks the canvas's graphics from the top down and keeps the first hit in this subtree.
UiRaycastResult UiRaycaster::Raycast(Vector2 screenPoint) const {
    UiRaycastResult result;
    if (!IsActiveAndEnabled()) return result;
    Canvas* canvas = TargetCanvas();
    if (canvas == nullptr || !canvas->IsActiveAndEnabled()) return result;
    canvas->RefreshLayout();
    // A hit test may raycast again through this receiver: that one takes a list of its own.
    std::vector<CanvasEntry> nested;
    std::vector<CanvasEntry>& list = entriesInUse ? nested : entries;
    const bool outermost = !entriesInUse;
    entriesInUse = true;
    canvas->CollectGraphics(list);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const Graphic* graphic = it->graphic;
        if (!graphic->RaycastTarget() || !it->blocksRaycasts) continue;
        if (!graphic->Owner()->IsChildOf(Owner())) continue;
        if (it->clipped && !it->clip.Contains(screenPoint)) continue;
        if (!graphic->HitTest(screenPoint)) continue;
        result.graphic = it->graphic;
        result.canvas = canvas;
        result.sortOrder = canvas->SortOrder();
        result.canvasSerial = canvas->EnableSerial();
        result.order = it->order;
        break;
    }
    if (outermost) entriesInUse = false;
    return result;
}

// Receivers that may take the pointer now.
const std::vector<UiRaycaster*>& UiRaycaster::ActiveRaycasters() { return EnabledReceivers(); }

// Starts receiving.
void UiRaycaster::OnEnable() {
    auto& list = EnabledReceivers();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

// Stops receiving.
void UiRaycaster::OnDisable() {
    auto& list = EnabledReceivers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Higher sort order first, then the later canvas, then the later graphic.
bool IsAbove(const UiRaycastResult& a, const UiRaycastResult& b) {
    if (!b) return static_cast<bool>(a);
    if (!a) return false;
    if (a.sortOrder != b.sortOrder) return a.sortOrder > b.sortOrder;
    if (a.canvasSerial != b.canvasSerial) return a.canvasSerial > b.canvasSerial;
    return a.order > b.order;
}

}  // namespace engine
