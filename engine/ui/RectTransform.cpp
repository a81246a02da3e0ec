// engine/ui/RectTransform.cpp - anchor and pivot layout of UI rectangles
#include "engine/ui/RectTransform.h"

#include <typeinfo>

#include "engine/core/SceneObject.h"

namespace engine {

// ---- Creation --------------------------------------------------------------------------------

// A copy (Instantiate) takes the settings; the remembered size belongs to the original's place.
RectTransform::RectTransform(const RectTransform& other)
    : CopyableComponent(other),
      anchorMin(other.anchorMin),
      anchorMax(other.anchorMax),
      pivot(other.pivot),
      anchoredPosition(other.anchoredPosition),
      sizeDelta(other.sizeDelta),
      appliedLocal(other.appliedLocal),
      appliedReference(other.appliedReference),
      hasApplied(other.hasApplied),
      lastSize(other.lastSize) {
    SizeInputsChanged();
}

// ---- Layout inputs ---------------------------------------------------------------------------

// Moves the lower-left anchor.
void RectTransform::SetAnchorMin(Vector2 value) {
    TakeExternalMove();
    anchorMin = value;
    SizeInputsChanged();
    ApplyLayout();
}

// Moves the upper-right anchor.
void RectTransform::SetAnchorMax(Vector2 value) {
    TakeExternalMove();
    anchorMax = value;
    SizeInputsChanged();
    ApplyLayout();
}

// Moves both anchors.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    TakeExternalMove();
    anchorMin = min;
    anchorMax = max;
    SizeInputsChanged();
    ApplyLayout();
}

// Moves the pivot; the rectangle moves around the pivot's anchored place.
void RectTransform::SetPivot(Vector2 value) {
    TakeExternalMove();
    pivot = value;
    ++layoutInputs;
    ApplyLayout();
}

// The pivot's offset from the anchor reference point, following plain-transform moves.
Vector2 RectTransform::AnchoredPosition() const {
    if (!hasApplied) return anchoredPosition;
    const Vector2 local = LocalPosition();
    if (local == appliedLocal) return anchoredPosition;
    return local - appliedReference;
}

// Places the pivot relative to the anchor reference point.
void RectTransform::SetAnchoredPosition(Vector2 value) {
    anchoredPosition = value;
    hasApplied = false;
    ++layoutInputs;
    ApplyLayout();
}

// Changes the size beyond the anchors.
void RectTransform::SetSizeDelta(Vector2 value) {
    TakeExternalMove();
    sizeDelta = value;
    SizeInputsChanged();
    ApplyLayout();
}

// Chooses SizeDelta so that the axis measures size.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    TakeExternalMove();
    const Vector2 parent = ParentSize();
    if (axis == Axis::Horizontal) sizeDelta.x = size - parent.x * (anchorMax.x - anchorMin.x);
    else sizeDelta.y = size - parent.y * (anchorMax.y - anchorMin.y);
    SizeInputsChanged();
    ApplyLayout();
}

// ---- Results ---------------------------------------------------------------------------------

// Size from the parent's size, the anchors' spread and SizeDelta (remembered while no input
// of any size changed).
Vector2 RectTransform::Size() const {
    if (knownSizeInputs == sizeInputs) return knownSize;
    const Vector2 parent = ParentSize();
    knownSize = {parent.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                 parent.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    knownSizeInputs = sizeInputs;
    return knownSize;
}

// The rectangle in local coordinates: the pivot is the origin.
Rect RectTransform::LocalRect() const {
    const Vector2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// World corners in the order bottom-left, top-left, top-right, bottom-right.
std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = LocalRect();
    const Matrix4x4& m = LocalToWorldMatrix();
    return {m.MultiplyPoint3x4(Vector3(r.x, r.y, 0.0f)),
            m.MultiplyPoint3x4(Vector3(r.x, r.y + r.height, 0.0f)),
            m.MultiplyPoint3x4(Vector3(r.x + r.width, r.y + r.height, 0.0f)),
            m.MultiplyPoint3x4(Vector3(r.x + r.width, r.y, 0.0f))};
}

// The same into a caller's array of four.
void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const std::array<Vector3, 4> found = GetWorldCorners();
    for (int i = 0; i < 4; ++i) corners[i] = found[static_cast<size_t>(i)];
}

// Bounding world rectangle of the corners.
Rect RectTransform::WorldRect() const {
    const std::array<Vector3, 4> c = GetWorldCorners();
    float xMin = c[0].x, xMax = c[0].x, yMin = c[0].y, yMax = c[0].y;
    for (const Vector3& p : c) {
        xMin = p.x < xMin ? p.x : xMin;
        xMax = p.x > xMax ? p.x : xMax;
        yMin = p.y < yMin ? p.y : yMin;
        yMax = p.y > yMax ? p.y : yMax;
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

// ---- Layout ----------------------------------------------------------------------------------

// Writes this subtree's local positions and reports size changes.
void RectTransform::ApplyLayout() {
    TakeExternalMove();
    ApplyOwnPosition();
    const Vector2 size = Size();
    const bool resized = size != lastSize;
    lastSize = size;
    const SceneObject* owner = Owner();
    if (owner == nullptr) return;
    if (resized) {
        for (RectDimensionsListener* listener : owner->GetComponents<RectDimensionsListener>())
            listener->OnRectTransformDimensionsChange();
    }
    for (int i = 0; i < owner->ChildCount(); ++i) {
        SceneObject* child = owner->GetChild(i);
        if (RectTransform* rect = From(child->transform())) rect->ApplyLayout();
    }
}

// The parent's rectangle transform, if the parent has one.
RectTransform* RectTransform::ParentRect() const {
    const SceneObject* owner = Owner();
    if (owner == nullptr || owner->Parent() == nullptr) return nullptr;
    return From(owner->Parent()->transform());
}

// UI objects carry a RectTransform itself, so its exact type is tested first: that is one
// comparison where the full cast walks the class tree.
RectTransform* RectTransform::From(Transform* transform) {
    if (transform == nullptr) return nullptr;
    if (typeid(*transform) == typeid(RectTransform)) return static_cast<RectTransform*>(transform);
    return dynamic_cast<RectTransform*>(transform);
}

// The same for a read-only transform.
const RectTransform* RectTransform::From(const Transform* transform) {
    return From(const_cast<Transform*>(transform));
}

// A world-kept move to another parent is re-measured from the new anchors.
void RectTransform::OnParentChanged() {
    SizeInputsChanged();
    if (hasApplied && Vector2(LocalPosition()) != appliedLocal) anchoredPosition = Vector2(LocalPosition()) - AnchorReference();
    hasApplied = false;
    ApplyLayout();
}

// ---- Private ---------------------------------------------------------------------------------

// The parent rectangle's size (zero for a root).
Vector2 RectTransform::ParentSize() const {
    const RectTransform* parent = ParentRect();
    return parent ? parent->Size() : Vector2::zero();
}

// The parent rectangle's lower-left corner in the parent's space.
Vector2 RectTransform::ParentRectMin() const {
    const RectTransform* parent = ParentRect();
    return parent ? parent->LocalRect().Position() : Vector2::zero();
}

// The anchors' reference point for the pivot, in the parent's space.
Vector2 RectTransform::AnchorReference() const {
    const Vector2 min = ParentRectMin();
    const Vector2 size = ParentSize();
    const Vector2 low{min.x + size.x * anchorMin.x, min.y + size.y * anchorMin.y};
    const Vector2 high{min.x + size.x * anchorMax.x, min.y + size.y * anchorMax.y};
    return {low.x + (high.x - low.x) * pivot.x, low.y + (high.y - low.y) * pivot.y};
}

// A move made through the plain transform setters becomes the new anchored position.
void RectTransform::TakeExternalMove() {
    if (!hasApplied) return;
    const Vector2 local = LocalPosition();
    if (local != appliedLocal) {
        anchoredPosition = local - appliedReference;
        hasApplied = false;
    }
}

// Puts the pivot at the anchor reference point plus the anchored position.
void RectTransform::ApplyOwnPosition() {
    const Vector2 reference = AnchorReference();
    const Vector2 wanted = reference + anchoredPosition;
    const Vector3 local = LocalPosition();
    appliedLocal = wanted;
    appliedReference = reference;
    hasApplied = true;
    if (Vector2(local) != wanted) {
        // Writing where the layout says is not a change a later layout has to follow.
        const uint64_t inputs = layoutInputs;
        SetLocalPosition(Vector3(wanted.x, wanted.y, local.z));
        layoutInputs = inputs;
    }
}

}  // namespace engine
