// engine/ui/ScrollView.cpp - dragging and wheeling the content of a clipped viewport
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/VerticalLayout.h"

namespace engine {

// ---- Offset ----------------------------------------------------------------------------------

// Stores the offset within the content's overflow and moves the content there.
void ScrollView::SetScrollOffset(float value) {
    offset = std::clamp(value, 0.0f, MaxScrollOffset());
    Apply();
}

// How much taller than the viewport the content is.
float ScrollView::MaxScrollOffset() const {
    const RectTransform* view = Viewport();
    const RectTransform* inside = content.Get();
    if (view == nullptr || inside == nullptr) return 0.0f;
    return std::max(0.0f, inside->Size().y - view->Size().y);
}

// The content's top edge sits `offset` above the viewport's top edge.
void ScrollView::Apply() {
    RectTransform* inside = content.Get();
    if (inside == nullptr) return;
    const Vector2 position(inside->AnchoredPosition().x, offset);
    if (inside->AnchoredPosition() != position) inside->SetAnchoredPosition(position);
    ShowScrollbar();
}

// The handle spans the visible share of the track, from the top; hidden when all fits.
void ScrollView::ShowScrollbar() {
    RectTransform* bar = handle.Get();
    const RectTransform* view = Viewport();
    const RectTransform* inside = content.Get();
    if (bar == nullptr || view == nullptr || inside == nullptr) return;
    const float total = inside->Size().y;
    const float visible = view->Size().y;
    const bool needed = total > visible + 0.5f && total > 0.0f;
    if (bar->Owner()->ActiveSelf() != needed) bar->Owner()->SetActive(needed);
    if (!needed) return;
    const float top = 1.0f - offset / total;
    const float bottom = std::max(0.0f, top - visible / total);
    const Vector2 min(bar->AnchorMin().x, bottom), max(bar->AnchorMax().x, top);
    if (bar->AnchorMin() != min || bar->AnchorMax() != max) bar->SetAnchors(min, max);
}

// ---- Pointer ---------------------------------------------------------------------------------

// A drag of the view begins.
void ScrollView::OnBeginDrag(PointerEventData& event) {
    (void)event;
    dragging = true;
}

// The content follows the pointer's vertical movement (pixels to canvas units).
void ScrollView::OnDrag(PointerEventData& event) {
    SetScrollOffset(offset + event.delta.y / CanvasScale());
}

// The drag is over.
void ScrollView::OnEndDrag(PointerEventData& event) {
    (void)event;
    dragging = false;
}

// ---- Hooks -----------------------------------------------------------------------------------

// The viewport clips what it shows.
void ScrollView::OnCreate() {
    if (GetComponent<RectMask>() == nullptr) Owner()->AddComponent<RectMask>();
}

// The wheel over the view scrolls it; a content that changed size is kept in range.
void ScrollView::OnUpdate() {
    if (RectTransform* inside = content.Get())
        if (auto* layout = inside->GetComponent<VerticalLayout>()) layout->Rebuild();   // this frame's size
    const RectTransform* view = Viewport();
    const Vector2 wheel = Input::ScrollDelta();
    float target = offset;
    if (view != nullptr && wheel.y != 0.0f && view->WorldRect().Contains(Input::MousePosition()))
        target -= wheel.y * wheelStep;
    SetScrollOffset(target);
}

// ---- Helpers ---------------------------------------------------------------------------------

// The viewport's rectangle.
RectTransform* ScrollView::Viewport() const { return dynamic_cast<RectTransform*>(transform()); }

// World (pixel) size of one canvas unit, from the viewport's world scale.
float ScrollView::CanvasScale() const {
    const RectTransform* view = Viewport();
    if (view == nullptr) return 1.0f;
    const float units = view->Size().y;
    const float pixels = view->WorldRect().height;
    return units > 0.0f && pixels > 0.0f ? pixels / units : 1.0f;
}

}  // namespace engine
