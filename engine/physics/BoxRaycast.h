// The ray test shared by the box colliders: a ray against an axis-aligned box given in an
// object's local space, reported in world space. Internal to engine/physics.
#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine::physics_detail {

// Casts the world ray (unit direction) against the local box center +- halfSize of an object
// with the given world-to-local matrix. On an entry at a distance in [0, maxDistance] fills distance, point
// and normal of hit. A singular object matrix (a zero scale) is never hit.
bool RaycastLocalBox(const Matrix4x4& worldToLocal, Vector3 center,
                     Vector3 halfSize, const Ray& ray, float maxDistance, RaycastHit& hit);

// The world axis-aligned box around the local box center +- halfSize.
Bounds WorldBoundsOfLocalBox(const Matrix4x4& localToWorld, Vector3 center, Vector3 halfSize);

} // namespace engine::physics_detail
