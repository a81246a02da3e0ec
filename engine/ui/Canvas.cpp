// engine/ui/Canvas.cpp - screen-space overlay canvases: scaling, layout, draw order
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"
#include "engine/math/Scalar.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

uint64_t nextSerial = 1;

// The overlap of two rectangles (empty, not negative, when they do not meet).
Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// Appends the graphics of object and its active subtree in draw order.
void Collect(const SceneObject* object, float alpha, bool blocks, bool clipped, Rect clip,
             std::vector<CanvasEntry>& out) {
    object->ForEachComponent<CanvasGroup>([&](const CanvasGroup& group) {
        if (!group.Enabled()) return;
        alpha *= group.Alpha();
        blocks = blocks && group.BlocksRaycasts();
    });
    object->ForEachComponent<RectMask>([&](const RectMask& mask) {
        if (!mask.Enabled()) return;
        const Rect own = mask.ClipRect();
        clip = clipped ? Intersection(clip, own) : own;
        clipped = true;
    });
    object->ForEachComponent<Graphic>([&](Graphic& graphic) {
        if (!graphic.Enabled()) return;
        out.push_back({&graphic, alpha, blocks, static_cast<int>(out.size()), clipped, clip});
    });
    for (int i = 0; i < object->ChildCount(); ++i) {
        const SceneObject* child = object->GetChild(i);
        if (child->IsAlive() && child->ActiveSelf()) Collect(child, alpha, blocks, clipped, clip, out);
    }
}

}  // namespace

// ---- Settings --------------------------------------------------------------------------------

// Blend between following the width (0) and the height (1).
void Canvas::SetMatchWidthOrHeight(float value) { match = Clamp01(value); }

// Pixels per unit in constant mode.
void Canvas::SetScaleFactor(float value) {
    if (!(value > 0.0f) || !std::isfinite(value)) throw runtime::ArgumentOutOfRangeError("value");
    constantScale = value;
    scaleFactor = value;
}

// ---- Layout and drawing ----------------------------------------------------------------------

// The canvas object's rectangle transform.
RectTransform* Canvas::GetRectTransform() const { return RectTransform::From(transform()); }

// No other canvas at or above the parent.
bool Canvas::IsRootCanvas() const {
    const SceneObject* parent = Owner() ? Owner()->Parent() : nullptr;
    return parent == nullptr || parent->GetComponentInParent<Canvas>(true) == nullptr;
}

// The scale for the current screen.
float Canvas::ComputeScale() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return constantScale;
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    if (width <= 0.0f || height <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return 1.0f;
    const float logWidth = std::log2(width / referenceResolution.x);
    const float logHeight = std::log2(height / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

// Root covers the screen at the canvas scale; the tree follows unless nothing changed.
void Canvas::RefreshLayout() {
    RectTransform* root = GetRectTransform();
    if (root == nullptr) return;
    if (IsRootCanvas()) {
        scaleFactor = ComputeScale();
        const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
        const Vector3 scale(scaleFactor, scaleFactor, 1.0f);
        if (root->LocalScale() != scale) root->SetLocalScale(scale);
        if (root->AnchorMin() != Vector2::zero() || root->AnchorMax() != Vector2::zero())
            root->SetAnchors(Vector2::zero(), Vector2::zero());
        if (root->Pivot() != Vector2::zero()) root->SetPivot(Vector2::zero());
        if (root->AnchoredPosition() != Vector2::zero()) root->SetAnchoredPosition(Vector2::zero());
        const Vector2 size = screen / scaleFactor;
        if (root->SizeDelta() != size) root->SetSizeDelta(size);
    }
    // The layout's own writes do not count; what its listeners change does (another pass).
    if (laidOutAt == RectTransform::LayoutInputs()) return;
    laidOutAt = RectTransform::LayoutInputs();
    root->ApplyLayout();
}

// Graphics of the active tree in draw order.
void Canvas::CollectGraphics(std::vector<CanvasEntry>& out) const {
    out.clear();
    if (Owner() != nullptr && Owner()->ActiveInHierarchy()) Collect(Owner(), 1.0f, true, false, Rect(), out);
}

// Draws every graphic over what the renderer's target holds (the list's memory is kept).
void Canvas::Render(UiRenderer& renderer) {
    RefreshLayout();
    std::vector<CanvasEntry>& entries = drawList;
    CollectGraphics(entries);
    GraphicDrawContext context;
    context.scale = scaleFactor;
    for (const CanvasEntry& entry : entries) {
        if (entry.alpha <= 0.0f) continue;
        context.alpha = entry.alpha;
        if (entry.clipped) {
            if (entry.clip.width <= 0.0f || entry.clip.height <= 0.0f) continue;
            renderer.SetClip(entry.clip);
        } else {
            renderer.ResetClip();
        }
        entry.graphic->Draw(renderer, context);
    }
    renderer.ResetClip();
}

// Enabled root canvases, bottom first.
std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : EnabledCanvases())
        if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) roots.push_back(canvas);
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->enableSerial < b->enableSerial;
    });
    return roots;
}

// ---- Hooks -----------------------------------------------------------------------------------

// Makes sure the object has a rectangle and the UI frame hooks exist.
void Canvas::OnCreate() {
    UiSystem::Install();
    if (GetRectTransform() == nullptr) Owner()->AddComponent<RectTransform>();
}

// Joins the drawn canvases.
void Canvas::OnEnable() {
    enableSerial = nextSerial++;
    auto& list = EnabledCanvases();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    RefreshLayout();
}

// Leaves the drawn canvases.
void Canvas::OnDisable() {
    auto& list = EnabledCanvases();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace engine
