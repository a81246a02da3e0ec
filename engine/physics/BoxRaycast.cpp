// Slab test of a ray against a box in the box's own space. The ray is carried into local space
// by the world-to-local matrix; an affine map keeps the ray parameter, so the local entry
// parameter is the world distance along the unit world direction.
#include "engine/physics/BoxRaycast.h"

#include <cmath>

namespace engine::physics_detail {

// Slab intersection with the entering face remembered for the normal.
bool RaycastLocalBox(const Matrix4x4& worldToLocal, Vector3 center,
                     Vector3 halfSize, const Ray& ray, float maxDistance, RaycastHit& hit) {
    const Vector3 origin = worldToLocal.MultiplyPoint3x4(ray.origin);
    const Vector3 direction = worldToLocal.MultiplyVector(ray.direction);
    if (direction.SqrMagnitude() == 0.0f) return false;  // singular object or no direction

    const Vector3 half(std::fabs(halfSize.x), std::fabs(halfSize.y), std::fabs(halfSize.z));
    const Vector3 lo = center - half, hi = center + half;
    float tNear = -kInfinity, tFar = kInfinity;
    int nearAxis = -1;
    float nearSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis], d = direction[axis];
        if (d == 0.0f) {
            if (o < lo[axis] || o > hi[axis]) return false;  // parallel to the slab, outside it
            continue;
        }
        const float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
        const float tEnter = d > 0.0f ? t0 : t1;
        const float tExit = d > 0.0f ? t1 : t0;
        if (tEnter > tNear) {
            tNear = tEnter;
            nearAxis = axis;
            nearSign = d > 0.0f ? -1.0f : 1.0f;  // entering the low face looks toward -axis
        }
        if (tExit < tFar) tFar = tExit;
    }
    if (nearAxis < 0 || tNear > tFar || tNear < 0.0f || tNear > maxDistance) return false;

    // Normals go through the inverse transpose: row nearAxis of the world-to-local matrix.
    const Vector3 normal =
        Vector3(worldToLocal.At(nearAxis, 0), worldToLocal.At(nearAxis, 1), worldToLocal.At(nearAxis, 2)) * nearSign;
    hit.distance = tNear;
    hit.point = ray.GetPoint(tNear);
    hit.normal = normal.Normalized();
    return true;
}

// Center mapped as a point; extents as the absolute matrix applied to the half size.
Bounds WorldBoundsOfLocalBox(const Matrix4x4& localToWorld, Vector3 center, Vector3 halfSize) {
    const Vector3 half(std::fabs(halfSize.x), std::fabs(halfSize.y), std::fabs(halfSize.z));
    Bounds bounds;
    bounds.center = localToWorld.MultiplyPoint3x4(center);
    for (int row = 0; row < 3; ++row)
        bounds.extents[row] = std::fabs(localToWorld.At(row, 0)) * half.x +
                              std::fabs(localToWorld.At(row, 1)) * half.y +
                              std::fabs(localToWorld.At(row, 2)) * half.z;
    return bounds;
}

} // namespace engine::physics_detail
