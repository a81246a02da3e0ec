// engine/ui/RectTransform.h - the rectangle transform of UI objects: anchors, pivot and size
//
// A rectangle transform places a rectangle relative to its parent's rectangle:
//   - the anchors (AnchorMin, AnchorMax, fractions 0..1 of the parent rectangle) give the
//     reference corners; equal anchors pin a point, different ones stretch with the parent;
//   - SizeDelta is added to the distance between the anchors to give the rectangle's size;
//   - Pivot (fractions 0..1 of this rectangle) is the point that sits at the anchors' reference
//     point plus AnchoredPosition, and the origin of LocalRect().
// Units are canvas units; the canvas (Canvas.h) scales its root so that world positions of
// objects on a screen-space overlay canvas are screen pixels (origin bottom-left, y up).
// UI rectangles are never rotated: world corners are the local corners scaled and moved.
//
// Layout: the size is always computed from the current parents; the local position (the pivot
// in the parent's space) is written by ApplyLayout, which the setters here call for this
// subtree and every canvas calls for its whole tree each frame and when the screen size
// changes. Moving a rectangle through the plain Transform setters (SetPosition,
// SetLocalPosition) is kept: the anchored position follows that move.
// Sizes are remembered until any rectangle's anchors, SizeDelta or parent change, or a
// rectangle transform is made or destroyed (a count shared by all of them says when), since
// the size of a deep rectangle reads every rectangle above it. A second count, LayoutInputs,
// also moves with every pivot, anchored position and pose change: while it stands still a
// layout would write what is already there, so canvases skip it. Main thread only.
#pragma once

#include <array>

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// A component told when the rectangle of its object changes size.
class RectDimensionsListener {
public:
    virtual ~RectDimensionsListener() = default;
    virtual void OnRectTransformDimensionsChange() = 0;   // after the size changed
};

class RectTransform : public CopyableComponent<RectTransform, Transform> {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() { SizeInputsChanged(); }
    RectTransform(const RectTransform& other);
    ~RectTransform() override { SizeInputsChanged(); }

    // ---- Layout inputs ---------------------------------------------------------------------
    Vector2 AnchorMin() const { return anchorMin; }                 // lower-left anchor
    void SetAnchorMin(Vector2 value);
    Vector2 AnchorMax() const { return anchorMax; }                 // upper-right anchor
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);                      // both at once
    Vector2 Pivot() const { return pivot; }                         // 0..1 of own rectangle
    void SetPivot(Vector2 value);
    Vector2 AnchoredPosition() const;                               // pivot from anchor point
    void SetAnchoredPosition(Vector2 value);
    Vector2 SizeDelta() const { return sizeDelta; }                 // size beyond the anchors
    void SetSizeDelta(Vector2 value);
    // Sets SizeDelta on one axis so that the size becomes size with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // ---- Results ---------------------------------------------------------------------------
    Vector2 Size() const;                                           // width and height
    Rect LocalRect() const;                                         // relative to the pivot
    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    void GetWorldCorners(Vector3 corners[4]) const;
    // The axis-aligned world rectangle (screen pixels on an overlay canvas).
    Rect WorldRect() const;

    // ---- Layout ----------------------------------------------------------------------------
    // Writes the local position of this rectangle from its parent's rectangle, then does the
    // same for every rectangle below it; tells RectDimensionsListener components of a size
    // change.
    void ApplyLayout();

    // Parent rectangle transform, or null for a root (or a parent that is a plain transform).
    RectTransform* ParentRect() const;
    // Changes of anything a layout reads so far (see the file comment).
    static uint64_t LayoutInputs() { return layoutInputs; }
    // The transform as a rectangle transform; null when it is a plain one (or null).
    static RectTransform* From(Transform* transform);
    static const RectTransform* From(const Transform* transform);

protected:
    // A new parent: the anchored position is measured from the new parent's anchors.
    void OnParentChanged() override;
    // A moved, turned or scaled rectangle (its own setters or the plain ones) needs a layout.
    void OnPoseChanged() override { ++layoutInputs; }

private:
    Vector2 ParentSize() const;                                     // zero without a parent rect
    Vector2 ParentRectMin() const;                                  // parent LocalRect corner
    Vector2 AnchorReference() const;                                // the point the pivot hangs on
    void TakeExternalMove();                                        // adopts a plain-transform move
    void ApplyOwnPosition();                                        // writes the local position
    static void SizeInputsChanged() { ++sizeInputs; ++layoutInputs; }   // forgets every size

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 appliedLocal;            // the local x, y ApplyLayout last wrote
    Vector2 appliedReference;        // the anchor reference at that time
    bool hasApplied = false;         // appliedLocal is meaningful
    Vector2 lastSize{-1.0f, -1.0f};  // size seen by the last ApplyLayout
    mutable Vector2 knownSize;       // Size() as of knownSizeInputs
    mutable uint64_t knownSizeInputs = 0;   // the sizeInputs it was computed at (0: never)
    static inline uint64_t sizeInputs = 1;  // counts changes that may change any size
    static inline uint64_t layoutInputs = 1;    // ... or anything else a layout reads
};

}  // namespace engine
