// Ray: a half-line from an origin along a direction. The constructor normalises the direction
// (a direction of length at most 1e-5 becomes zero, which hits nothing).
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

struct Ray {
    Vector3 origin;     // start point
    Vector3 direction;  // unit direction (or zero)

    // A ray from the origin along +z.
    constexpr Ray() : origin(), direction(Vector3::forward()) {}
    // A ray from `origin` along `direction`, normalised here.
    Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(direction.Normalized()) {}

    // The point `distance` along the ray.
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
