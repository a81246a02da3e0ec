// framework/util/SceneClassesExtension.h - scene lookups, resets, global scale and loading templates
//
// GetRootComponent finds a component of a scene: an active one first, in the engine's search
// order, then any (inactive included). SetGlobalScale divides by the world scale the transform
// would have at local scale 1; a world-scale component that is approximately zero is taken as
// the smallest positive normal float, so the local scale comes out very large but finite.
// Instantiate loads a scene template registered by name with the resources (the name is its
// path) and places the copy under parent with its local pose kept; a missing template gives
// null (the resources log it). Main thread only.
#pragma once

#include <string>
#include <type_traits>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class SceneClassesExtension final {
public:
    using Transform = engine::Transform;

    // An active T of the scene, else any T of it; null when the scene is absent or unloaded.
    template <class T> static T* GetRootComponent(const engine::Scene* scene);
    // Stretches a UI rectangle over its parent (anchors 0..1, offsets 0, scale 1); others unchanged.
    static void FillParent(Transform* transform);
    // Destroys at the end of the frame (null or destroyed: nothing).
    static void SafeDestroy(engine::Object* o);
    // The template at path copied under parent; T is SceneObject or a component on the copy's root.
    template <class T> static T* Instantiate(const std::string& path, Transform* parent);
    static void LocalReset(Transform* transform, float z);                // (0, 0, z), identity, 1
    static void GlobalReset(Transform* transform, float z);               // the same in world space
    static void SetGlobalScale(Transform* transform, const engine::Vector3& scale);

private:
    SceneClassesExtension() = delete;

    // A new copy of the template called path (null when there is none), under parent.
    static engine::SceneObject* InstantiateTemplate(const std::string& path, Transform* parent);
};

// ---- Template definitions ------------------------------------------------------------------------

template <class T>
T* SceneClassesExtension::GetRootComponent(const engine::Scene* scene) {
    if (scene == nullptr || !scene->IsLoaded()) return nullptr;
    for (T* found : engine::Object::FindObjectsOfType<T>(false))
        if (found->Owner()->GetScene() == scene) return found;
    for (T* found : engine::Object::FindObjectsOfType<T>(true))
        if (found->Owner()->GetScene() == scene) return found;
    return nullptr;
}

template <class T>
T* SceneClassesExtension::Instantiate(const std::string& path, Transform* parent) {
    engine::SceneObject* copy = InstantiateTemplate(path, parent);
    if (copy == nullptr) return nullptr;
    if constexpr (std::is_same_v<T, engine::SceneObject>) return copy;
    else return copy->GetComponent<T>();
}
