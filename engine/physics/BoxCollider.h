// BoxCollider: a box in its scene object's local space, given by a center and a full size
// (default: centered, 1 x 1 x 1). Its world pose follows the transform, rotation and scale
// included, so a scaled or rotated object carries an oriented box.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public CopyableComponent<BoxCollider, Collider> {
public:
    BoxCollider() = default;

    Vector3 Center() const { return center; }                // local center
    void SetCenter(const Vector3& value) { center = value; }
    Vector3 Size() const { return size; }                    // local full size
    void SetSize(const Vector3& value) { size = value; }

    // The world axis-aligned box around the oriented box.
    Bounds WorldBounds() const override;

protected:
    // Entry of the ray into the oriented box.
    bool IntersectRay(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

private:
    Vector3 center = Vector3::zero();  // local center
    Vector3 size = Vector3::one();     // local full size
};

} // namespace engine
