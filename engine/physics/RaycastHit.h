// RaycastHit: what a ray cast reports about the collider it hit first.
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Transform;

struct RaycastHit {
    Vector3 point;                 // world point where the ray entered the collider
    Vector3 normal;                // unit world normal of the face it entered through
    float distance = 0.0f;         // distance from the ray's origin to point
    Collider* collider = nullptr;  // the collider hit (null when nothing was hit)

    // The hit collider's transform, or null when nothing was hit.
    Transform* transform() const;
};

} // namespace engine
