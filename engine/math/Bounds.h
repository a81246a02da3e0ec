// Bounds: an axis-aligned box by its center and extents (half its size), in world units.
// Contains includes the faces. IntersectRay reports the entry distance along the ray, or 0 when
// the ray starts inside the box.
#pragma once

#include <cmath>
#include <utility>

#include "engine/math/Ray.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;   // middle point
    Vector3 extents;  // half the size along each axis

    // ---- Construction ----------------------------------------------------------------------

    // An empty box at the origin.
    constexpr Bounds() = default;
    // The box around center with the given full size.
    constexpr Bounds(Vector3 center, Vector3 size) : center(center), extents(size * 0.5f) {}

    // ---- Reading ---------------------------------------------------------------------------

    constexpr Vector3 Size() const { return extents * 2.0f; }      // full size
    constexpr Vector3 Min() const { return center - extents; }     // smallest corner
    constexpr Vector3 Max() const { return center + extents; }     // largest corner

    // ---- Changing --------------------------------------------------------------------------

    // Makes the box span min..max.
    constexpr void SetMinMax(Vector3 min, Vector3 max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }
    // Grows the box to include the point.
    constexpr void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }
    // Grows the box to include the other box.
    constexpr void Encapsulate(const Bounds& other) {
        SetMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
    }
    // Grows the size by `amount` along every axis.
    constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }

    // ---- Tests -----------------------------------------------------------------------------

    // True when the point lies inside or on a face.
    constexpr bool Contains(Vector3 p) const {
        const Vector3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // True when the boxes touch or overlap.
    constexpr bool Intersects(const Bounds& other) const {
        const Vector3 lo = Min(), hi = Max(), olo = other.Min(), ohi = other.Max();
        return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
    }
    // The point of the box nearest to p (p itself when inside).
    constexpr Vector3 ClosestPoint(Vector3 p) const { return Vector3::Min(Vector3::Max(p, Min()), Max()); }
    // Squared distance from p to the box (0 inside).
    constexpr float SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).SqrMagnitude(); }

    // True when the ray meets the box; distance is the entry distance (0 from inside).
    bool IntersectRay(const Ray& ray, float& distance) const {
        const Vector3 lo = Min(), hi = Max();
        float tNear = -kInfinity, tFar = kInfinity;
        for (int axis = 0; axis < 3; ++axis) {
            const float origin = ray.origin[axis], direction = ray.direction[axis];
            if (direction == 0.0f) {
                if (origin < lo[axis] || origin > hi[axis]) return false;  // parallel and outside the slab
                continue;
            }
            float t0 = (lo[axis] - origin) / direction;
            float t1 = (hi[axis] - origin) / direction;
            if (t0 > t1) std::swap(t0, t1);
            tNear = t0 > tNear ? t0 : tNear;
            tFar = t1 < tFar ? t1 : tFar;
            if (tNear > tFar || tFar < 0.0f) return false;
        }
        if (ray.direction.SqrMagnitude() == 0.0f) return false;
        distance = tNear > 0.0f ? tNear : 0.0f;
        return true;
    }
    // True when the ray meets the box.
    bool IntersectRay(const Ray& ray) const {
        float ignored = 0.0f;
        return IntersectRay(ray, ignored);
    }
};

// Near-equality of center and extents.
constexpr bool operator==(const Bounds& p, const Bounds& q) { return p.center == q.center && p.extents == q.extents; }
// Not equal.
constexpr bool operator!=(const Bounds& p, const Bounds& q) { return !(p == q); }

} // namespace engine
