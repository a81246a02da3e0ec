// Collider: the base of the shapes that ray casts can hit. A collider takes part in casts while
// it is enabled on a scene object that is active in the hierarchy: it joins the live registry
// when it becomes enabled-and-active (OnEnable) and leaves it when that ends (OnDisable, which
// also runs on destruction), so a cast walks only live colliders and allocates nothing.
// Derived shapes implement IntersectRay in world space. Main thread only.
//
// A ray that starts inside a collider does not hit that collider.
#pragma once

#include <span>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider : public Component {
public:
    ~Collider() override;

    // ---- Queries ---------------------------------------------------------------------------

    // Casts against this collider alone (whether or not it is live); fills hit on a hit
    // no farther than maxDistance.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    // The world-space axis-aligned box around the shape.
    virtual Bounds WorldBounds() const = 0;
    // The layer of the owning scene object.
    int Layer() const;
    // Whether the collider is in the live registry (enabled on an active object).
    bool IsRegistered() const { return registryIndex >= 0; }

    // ---- Registry --------------------------------------------------------------------------

    // Every live collider, in the order they became live (with swap-removal on leaving).
    static std::span<Collider* const> LiveColliders();

    // ---- Hooks (registration; not to be overridden further) -----------------------------------

    void OnEnable() final;
    void OnDisable() final;

protected:
    Collider() = default;
    // Copies the shape settings; the copy is not registered until it is enabled.
    Collider(const Collider& other) : Component(other) {}

    // The entry of ray into the shape within maxDistance, as distance, point and normal
    // (hit.collider is filled by the caller). The ray's direction is a unit vector.
    virtual bool IntersectRay(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

private:
    // Adds this collider to the registry.
    void Register();
    // Removes this collider from the registry.
    void Unregister();

    int registryIndex = -1;  // slot in the registry, -1 when not live
};

} // namespace engine
