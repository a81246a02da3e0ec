// Physics: ray casts against the live colliders (enabled colliders on scene objects active in
// the hierarchy, see Collider.h). A cast considers colliders whose object's layer is in the
// layer mask and reports the nearest hit no farther than maxDistance; among hits at the same
// distance the collider that became live first wins. Casts allocate nothing (RaycastAll only
// grows the caller's vector). Main thread only.
#pragma once

#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Physics {
public:
    static constexpr int AllLayers = -1;                                            // every layer
    static constexpr int DefaultRaycastLayers = ~LayerMask::Bit(kIgnoreRaycastLayer); // all but "Ignore Raycast"

    // The nearest hit along the ray; on a miss hit is reset to an empty hit and false returned.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers);
    // Whether the ray hits anything.
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers);
    // The nearest hit along direction (normalised here) from origin.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers);
    // Every hit along the ray, nearest first, into hits (cleared first); returns their number.
    static int RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance = kInfinity,
                          int layerMask = DefaultRaycastLayers);
};

} // namespace engine
