// BoxCollider2D: the flat rectangle of a scene object in ray casts and point tests.
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/BoxRaycast.h"

namespace engine {

// Bounds of the transformed flat box.
Bounds BoxCollider2D::WorldBounds() const {
    return physics_detail::WorldBoundsOfLocalBox(transform()->LocalToWorldMatrix(), Vector3(offset),
                                                 Vector3(size * 0.5f));
}

// Local x and y against the rectangle, local z ignored; a singular transform contains nothing.
bool BoxCollider2D::OverlapPoint(const Vector3& worldPoint) const {
    const Matrix4x4& worldToLocal = transform()->WorldToLocalMatrix();
    if (worldToLocal == Matrix4x4::zero()) return false;
    const Vector3 local = worldToLocal.MultiplyPoint3x4(worldPoint);
    const float halfWidth = std::fabs(size.x) * 0.5f, halfHeight = std::fabs(size.y) * 0.5f;
    return std::fabs(local.x - offset.x) <= halfWidth && std::fabs(local.y - offset.y) <= halfHeight;
}

// Slab test with a zero-thickness z slab.
bool BoxCollider2D::IntersectRay(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    return physics_detail::RaycastLocalBox(transform()->WorldToLocalMatrix(), Vector3(offset), Vector3(size * 0.5f),
                                           ray, maxDistance, hit);
}

} // namespace engine
