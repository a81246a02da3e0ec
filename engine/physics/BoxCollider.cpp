// BoxCollider: the oriented box of a scene object in ray casts.
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxRaycast.h"

namespace engine {

// Bounds of the transformed box.
Bounds BoxCollider::WorldBounds() const {
    return physics_detail::WorldBoundsOfLocalBox(transform()->LocalToWorldMatrix(), center, size * 0.5f);
}

// Slab test in the object's local space.
bool BoxCollider::IntersectRay(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    return physics_detail::RaycastLocalBox(transform()->WorldToLocalMatrix(), center, size * 0.5f, ray, maxDistance,
                                           hit);
}

} // namespace engine
