// framework/util/SceneObjectExtension.h - component searches, layers and immediate drawing of scene objects
//
// "Present" means a live engine object: a null pointer and a destroyed object are both absent.
// The searches here do not skip inactive objects, except GetComponentOnlyInParent, which walks
// only the ancestors that are active in the hierarchy. The Type forms take a C++ type and match
// components of exactly that type.
//
// Render draws an object's meshes (skinned mesh renderers first, then mesh filters with the
// mesh renderer of their object) into the active render target through Graphics::DrawMeshNow,
// with the camera matrices last set by Graphics::SetViewProjection. Each part is placed at
// `position` plus its offset from the object (the offset is not rotated), turned by `rotation`
// after its own world rotation, and scaled componentwise. When `replaceShader` is set, each
// material draws with it and gets its own shader back afterwards. The two part lists are kept
// between calls so drawing reuses their storage. Main thread only.
#pragma once

#include <optional>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "framework/util/ObjectExtension.h"

class SceneObjectExtension final {
public:
    using SceneObject = engine::SceneObject;

    static inline engine::Ref<engine::Shader> replaceShader;   // draws every material of Render when set

    // ---- Component searches -------------------------------------------------------------------
    // go's own T, else the first T of a depth-first search of the children; null for absent go.
    template <class T> static T* FindComponentInChildren(const SceneObject* go);
    // Appends go's first T, then the same for each child recursively (pre-order).
    template <class T> static void FindComponentsInChildren(const SceneObject* go, std::vector<T*>& array);
    // The first T on go, then on its parent, up to the root; null for absent go.
    template <class T> static T* FindComponentInParent(const SceneObject* go);
    // The first T above go (go itself excluded), skipping ancestors not active in the hierarchy.
    template <class T> static T* GetComponentOnlyInParent(const SceneObject* go);
    static engine::Component* GetComponentOnlyInParent(const SceneObject* go, const std::type_info& type);
    // component when present; else go's T, added when there is none, stored in component.
    template <class T> static T* GetRequiredComponent(SceneObject* go, T*& component);

    // ---- Layers -------------------------------------------------------------------------------
    static void SetLayerRecursively(SceneObject* go, int newLayer);   // go and all descendants
    // Sorting layer (and order, when given) of renderers; order of canvases (they have no layer).
    static void SetSortingLayerRecursively(SceneObject* go, int newLayer, std::optional<int> newOrder);

    // ---- Immediate drawing --------------------------------------------------------------------
    static void Render(SceneObject* go, const engine::Vector3& position, const engine::Quaternion& rotation);
    static void Render(SceneObject* go, const engine::Vector3& position, const engine::Quaternion& rotation,
                       const engine::Vector3& scale);

    // ---- Scene lists --------------------------------------------------------------------------
    // Every T of the loaded scenes, inactive ones included, in the engine's search order.
    template <class T> static std::vector<T*> GetAllObjectsInScene();
    static std::vector<engine::Component*> GetAllObjectsInScene(const std::type_info& type);

private:
    SceneObjectExtension() = delete;

    // Draws one part's sub-meshes with its materials at the pose.
    static void DrawPart(const engine::Mesh* mesh, const std::vector<engine::Material*>& materials,
                         const engine::Matrix4x4& matrix);
    // The part's matrix: Render's pose combined with the part's world pose relative to go.
    static engine::Matrix4x4 PartMatrix(const SceneObject* go, const engine::Transform* part,
                                        const engine::Vector3& position, const engine::Quaternion& rotation,
                                        const engine::Vector3& scale);

    static inline std::vector<engine::SkinnedMeshRenderer*> smrList;   // reused by Render
    static inline std::vector<engine::MeshFilter*> mfList;             // reused by Render
};

// ---- Template definitions ------------------------------------------------------------------------

template <class T>
T* SceneObjectExtension::FindComponentInChildren(const SceneObject* go) {
    if (ObjectExtension::IsNull(go)) return nullptr;
    if (T* own = go->GetComponent<T>()) return own;
    for (int i = 0; i < go->ChildCount(); ++i)
        if (T* found = FindComponentInChildren<T>(go->GetChild(i))) return found;
    return nullptr;
}

template <class T>
void SceneObjectExtension::FindComponentsInChildren(const SceneObject* go, std::vector<T*>& array) {
    if (ObjectExtension::IsNull(go)) return;
    if (T* own = go->GetComponent<T>()) array.push_back(own);
    for (int i = 0; i < go->ChildCount(); ++i) FindComponentsInChildren<T>(go->GetChild(i), array);
}

template <class T>
T* SceneObjectExtension::FindComponentInParent(const SceneObject* go) {
    if (ObjectExtension::IsNull(go)) return nullptr;
    for (const SceneObject* at = go; at != nullptr; at = at->Parent())
        if (T* found = at->GetComponent<T>()) return found;
    return nullptr;
}

template <class T>
T* SceneObjectExtension::GetComponentOnlyInParent(const SceneObject* go) {
    if (ObjectExtension::IsNull(go)) return nullptr;
    for (const SceneObject* at = go->Parent(); at != nullptr; at = at->Parent()) {
        if (!at->ActiveInHierarchy()) continue;
        if (T* found = at->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* SceneObjectExtension::GetRequiredComponent(SceneObject* go, T*& component) {
    if (!ObjectExtension::IsNull(component)) return component;
    T* found = go->GetComponent<T>();
    if (found == nullptr) found = go->AddComponent<T>();
    component = found;
    return component;
}

template <class T>
std::vector<T*> SceneObjectExtension::GetAllObjectsInScene() {
    return engine::Object::FindObjectsOfType<T>(true);
}
