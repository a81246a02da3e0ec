// Collider: the live registry and the per-collider cast.
#include "engine/physics/Collider.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Live colliders; a collider knows its own slot so leaving is a swap with the last entry.
std::vector<Collider*>& Registry() {
    static std::vector<Collider*> registry;
    return registry;
}

} // namespace

// The owner's transform, if anything was hit.
Transform* RaycastHit::transform() const { return collider != nullptr ? collider->transform() : nullptr; }

// A collider destroyed without its OnDisable (never created) must not stay registered.
Collider::~Collider() { Unregister(); }

// Delegates to the shape and names itself as the collider hit.
bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (ray.direction.SqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) return false;
    RaycastHit found;
    if (!IntersectRay(ray, maxDistance, found)) return false;
    found.collider = const_cast<Collider*>(this);
    hit = found;
    return true;
}

// The owner's layer.
int Collider::Layer() const { return Owner() != nullptr ? Owner()->Layer() : 0; }

// A view of the registry.
std::span<Collider* const> Collider::LiveColliders() { return Registry(); }

// Becoming enabled-and-active makes it castable.
void Collider::OnEnable() { Register(); }

// Ceasing to be enabled-and-active (or being destroyed) takes it out.
void Collider::OnDisable() { Unregister(); }

// Appends and remembers the slot; registering twice is a no-op.
void Collider::Register() {
    if (registryIndex >= 0) return;
    auto& registry = Registry();
    registryIndex = static_cast<int>(registry.size());
    registry.push_back(this);
}

// Moves the last entry into this slot.
void Collider::Unregister() {
    if (registryIndex < 0) return;
    auto& registry = Registry();
    Collider* last = registry.back();
    registry[static_cast<std::size_t>(registryIndex)] = last;
    last->registryIndex = registryIndex;
    registry.pop_back();
    registryIndex = -1;
}

} // namespace engine
