// Physics: linear walk over the live collider registry.
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

// Whether a registered collider takes part in a cast with this mask.
bool Castable(const Collider* collider, int layerMask) {
    return collider->IsAlive() && collider->IsActiveAndEnabled() && LayerMask::Contains(layerMask, collider->Layer());
}

} // namespace

// Keeps the nearest of the candidates' hits.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    hit = RaycastHit{};
    bool found = false;
    float limit = maxDistance;
    RaycastHit candidate;
    for (const Collider* collider : Collider::LiveColliders()) {
        if (!Castable(collider, layerMask)) continue;
        if (!collider->Raycast(ray, candidate, limit)) continue;
        if (found && candidate.distance >= hit.distance) continue;  // ties keep the earlier collider
        hit = candidate;
        limit = candidate.distance;
        found = true;
    }
    return found;
}

// A hit test without the details.
bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit ignored;
    return Raycast(ray, ignored, maxDistance, layerMask);
}

// Builds the ray and casts it.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask);
}

// Every collider's hit, sorted by distance (stable, so ties keep registry order).
int Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance, int layerMask) {
    hits.clear();
    RaycastHit candidate;
    for (const Collider* collider : Collider::LiveColliders()) {
        if (!Castable(collider, layerMask)) continue;
        if (collider->Raycast(ray, candidate, maxDistance)) hits.push_back(candidate);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

} // namespace engine
