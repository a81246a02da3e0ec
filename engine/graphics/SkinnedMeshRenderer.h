// SkinnedMeshRenderer: a renderer that holds its own mesh and optional bones. The pose drawn
// is the mesh as it stands, placed by the object's transform (bones do not deform it here).
#pragma once

#include <vector>

#include "engine/core/Transform.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public CopyableComponent<SkinnedMeshRenderer, Renderer> {
public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer&) = default;

    Mesh* SharedMesh() const { return mesh.Get(); }            // the mesh asset, or null
    void SetSharedMesh(Mesh* value) { mesh = Ref<Mesh>(value); }
    const std::vector<Ref<Transform>>& Bones() const { return bones; }
    void SetBones(std::vector<Ref<Transform>> value) { bones = std::move(value); }
    Transform* RootBone() const { return rootBone.Get(); }
    void SetRootBone(Transform* value) { rootBone = Ref<Transform>(value); }

    void Draw(const RenderContext& context) override;

private:
    Ref<Mesh> mesh;                  // not owned
    std::vector<Ref<Transform>> bones;  // optional
    Ref<Transform> rootBone;         // optional
};

}  // namespace engine
