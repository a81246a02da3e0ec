// framework/util/SceneClassesExtension.cpp - resets, scaling, UI filling and template loading
#include "framework/util/SceneClassesExtension.h"

#include <limits>

#include "engine/math/Scalar.h"
#include "engine/platform/Resources.h"
#include "engine/ui/RectTransform.h"
#include "framework/util/ObjectExtension.h"

using engine::Transform;
using engine::Vector3;

// Anchors over the whole parent, no offsets, unit scale; plain transforms untouched.
void SceneClassesExtension::FillParent(Transform* transform) {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform);
    if (rect == nullptr) return;
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});          // with the anchored position at zero: both offsets zero
    rect->SetAnchoredPosition({0.0f, 0.0f});
    rect->SetLocalScale(Vector3::one());
}

// The engine's deferred destroy of a live object.
void SceneClassesExtension::SafeDestroy(engine::Object* o) {
    if (!ObjectExtension::IsNull(o)) engine::Object::Destroy(o);
}

// Local pose (0, 0, z), no rotation, unit scale.
void SceneClassesExtension::LocalReset(Transform* transform, float z) {
    transform->SetLocalPosition({0.0f, 0.0f, z});
    transform->SetLocalRotation(engine::Quaternion::identity());
    transform->SetLocalScale(Vector3::one());
}

// World pose (0, 0, z), no rotation, unit world scale.
void SceneClassesExtension::GlobalReset(Transform* transform, float z) {
    transform->SetPosition({0.0f, 0.0f, z});
    transform->SetRotation(engine::Quaternion::identity());
    SetGlobalScale(transform, Vector3::one());
}

// scale divided by the world scale at local scale 1, a vanishing world scale kept finite.
void SceneClassesExtension::SetGlobalScale(Transform* transform, const Vector3& scale) {
    constexpr float kSmallest = std::numeric_limits<float>::min();   // smallest positive normal
    transform->SetLocalScale(Vector3::one());
    Vector3 world = transform->LossyScale();
    if (engine::Approximately(world.x, 0.0f)) world.x = kSmallest;
    if (engine::Approximately(world.y, 0.0f)) world.y = kSmallest;
    if (engine::Approximately(world.z, 0.0f)) world.z = kSmallest;
    transform->SetLocalScale({scale.x / world.x, scale.y / world.y, scale.z / world.z});
}

// The registered template, copied and moved under parent with its local pose.
engine::SceneObject* SceneClassesExtension::InstantiateTemplate(const std::string& path, Transform* parent) {
    std::shared_ptr<engine::SceneTemplate> found = engine::Resources::Load<engine::SceneTemplate>(path);
    if (!found) return nullptr;
    engine::SceneObject* copy = found->Instantiate();
    if (copy != nullptr && parent != nullptr) copy->SetParent(parent->Owner(), false);
    return copy;
}
