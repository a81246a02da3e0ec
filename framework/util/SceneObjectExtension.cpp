// framework/util/SceneObjectExtension.cpp - type searches, layers and immediate drawing
#include "framework/util/SceneObjectExtension.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Renderer.h"
#include "engine/math/Matrix4x4.h"
#include "engine/ui/Canvas.h"

using engine::Component;
using engine::SceneObject;

namespace {

// The first component of exactly this type on object.
Component* ComponentOfType(const SceneObject* object, const std::type_info& type) {
    for (int i = 0; i < object->ComponentCount(); ++i) {
        Component* component = object->ComponentAt(i);
        if (component->IsAlive() && typeid(*component) == type) return component;
    }
    return nullptr;
}

// Calls visit on object and every descendant, parents first.
template <class Visit>
void ForTree(SceneObject* object, const Visit& visit) {
    visit(object);
    for (int i = 0; i < object->ChildCount(); ++i) ForTree(object->GetChild(i), visit);
}

}  // namespace

// ---- Component searches --------------------------------------------------------------------------

// The first component of exactly type on an active ancestor.
Component* SceneObjectExtension::GetComponentOnlyInParent(const SceneObject* go, const std::type_info& type) {
    if (ObjectExtension::IsNull(go)) return nullptr;
    for (const SceneObject* at = go->Parent(); at != nullptr; at = at->Parent()) {
        if (!at->ActiveInHierarchy()) continue;
        if (Component* found = ComponentOfType(at, type)) return found;
    }
    return nullptr;
}

// ---- Layers --------------------------------------------------------------------------------------

// The layer of the whole subtree.
void SceneObjectExtension::SetLayerRecursively(SceneObject* go, int newLayer) {
    if (ObjectExtension::IsNull(go)) return;
    ForTree(go, [newLayer](SceneObject* object) { object->SetLayer(newLayer); });
}

// Renderers get the layer (and order); canvases the order.
void SceneObjectExtension::SetSortingLayerRecursively(SceneObject* go, int newLayer, std::optional<int> newOrder) {
    if (ObjectExtension::IsNull(go)) return;
    ForTree(go, [&](SceneObject* object) {
        if (auto* renderer = object->GetComponent<engine::Renderer>()) {
            renderer->SetSortingLayerID(newLayer);
            if (newOrder) renderer->SetSortingOrder(*newOrder);
        }
        if (auto* canvas = object->GetComponent<engine::Canvas>()) {
            if (newOrder) canvas->SetSortOrder(*newOrder);
        }
    });
}

// ---- Immediate drawing ---------------------------------------------------------------------------

// At unit scale.
void SceneObjectExtension::Render(SceneObject* go, const engine::Vector3& position, const engine::Quaternion& rotation) {
    Render(go, position, rotation, engine::Vector3::one());
}

// Skinned parts first, then mesh filters, each at the pose.
void SceneObjectExtension::Render(SceneObject* go, const engine::Vector3& position, const engine::Quaternion& rotation,
                                  const engine::Vector3& scale) {
    if (ObjectExtension::IsNull(go)) return;
    smrList.clear();
    FindComponentsInChildren(go, smrList);
    for (engine::SkinnedMeshRenderer* part : smrList)
        DrawPart(part->SharedMesh(), part->SharedMaterials(), PartMatrix(go, part->transform(), position, rotation, scale));

    mfList.clear();
    FindComponentsInChildren(go, mfList);
    for (engine::MeshFilter* part : mfList) {
        const auto* renderer = part->GetComponent<engine::MeshRenderer>();
        if (renderer == nullptr) continue;
        DrawPart(part->SharedMesh(), renderer->SharedMaterials(), PartMatrix(go, part->transform(), position, rotation, scale));
    }
}

// Translation by the part's unrotated offset from go, rotation after the part's own, scaled.
engine::Matrix4x4 SceneObjectExtension::PartMatrix(const SceneObject* go, const engine::Transform* part,
                                                   const engine::Vector3& position, const engine::Quaternion& rotation,
                                                   const engine::Vector3& scale) {
    const engine::Vector3 offset = part->Position() - go->transform()->Position();
    return engine::Matrix4x4::TRS(position + offset, rotation * part->Rotation(),
                                  engine::Vector3::Scale(scale, part->LossyScale()));
}

// Sub-mesh i with material i, through the replacement shader when one is set.
void SceneObjectExtension::DrawPart(const engine::Mesh* mesh, const std::vector<engine::Material*>& materials,
                                    const engine::Matrix4x4& matrix) {
    if (ObjectExtension::IsNull(mesh)) return;
    for (size_t i = 0; i < materials.size(); ++i) {
        engine::Material* material = materials[i];
        if (ObjectExtension::IsNull(material) || static_cast<int>(i) >= mesh->SubMeshCount()) continue;
        engine::Shader* own = material->GetShader();
        engine::Shader* replacement = replaceShader.Get();
        if (replacement != nullptr) material->SetShader(replacement);
        material->SetPass(0);
        engine::Graphics::DrawMeshNow(*mesh, matrix, static_cast<int>(i));
        if (replacement != nullptr) material->SetShader(own);
    }
}

// ---- Scene lists ---------------------------------------------------------------------------------

// Every component of exactly type in the loaded scenes, inactive ones included.
std::vector<Component*> SceneObjectExtension::GetAllObjectsInScene(const std::type_info& type) {
    std::vector<Component*> found;
    engine::ForEachSceneObject(true, [&](SceneObject* object) {
        for (int i = 0; i < object->ComponentCount(); ++i) {
            Component* component = object->ComponentAt(i);
            if (component->IsAlive() && typeid(*component) == type) found.push_back(component);
        }
        return true;
    });
    return found;
}
