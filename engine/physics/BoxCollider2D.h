// BoxCollider2D: a rectangle in its scene object's local XY plane, given by an offset of its
// center and a size (default: centered, 1 x 1). Ray casts treat it as a box of zero thickness
// at local z = 0, posed by the object's transform; a hit reports the plane's normal on the
// side the ray came from.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider2D : public CopyableComponent<BoxCollider2D, Collider> {
public:
    BoxCollider2D() = default;

    Vector2 Offset() const { return offset; }                // local center in the XY plane
    void SetOffset(const Vector2& value) { offset = value; }
    Vector2 Size() const { return size; }                    // local width and height
    void SetSize(const Vector2& value) { size = value; }

    // The world axis-aligned box around the posed rectangle.
    Bounds WorldBounds() const override;
    // Whether a world point, projected onto the rectangle's plane, lies inside the rectangle.
    bool OverlapPoint(const Vector3& worldPoint) const;

protected:
    // Entry of the ray into the flat box.
    bool IntersectRay(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

private:
    Vector2 offset = Vector2::zero();  // local center
    Vector2 size = Vector2::one();     // local size
};

} // namespace engine
