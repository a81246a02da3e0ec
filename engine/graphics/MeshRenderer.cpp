// MeshRenderer and SkinnedMeshRenderer: one draw per sub-mesh.
#include "engine/graphics/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/SkinnedMeshRenderer.h"

namespace engine {

namespace {

// Sub-mesh i with material i (the last material for the rest).
void DrawSubMeshes(const Renderer& renderer, const Mesh& mesh, const RenderContext& context) {
    const Matrix4x4 mvp = context.viewProjection * renderer.transform()->LocalToWorldMatrix();
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        const Material* material = renderer.MaterialFor(subMesh);
        if (material == nullptr) continue;
        Graphics::DrawMesh(*context.target, context.viewport, mesh, subMesh, mvp, *material, renderer.Overrides());
    }
}

}  // namespace

// The filter's mesh, if there is one.
void MeshRenderer::Draw(const RenderContext& context) {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter != nullptr ? filter->SharedMesh() : nullptr;
    if (mesh != nullptr) DrawSubMeshes(*this, *mesh, context);
}

// Its own mesh, unposed.
void SkinnedMeshRenderer::Draw(const RenderContext& context) {
    const Mesh* drawn = SharedMesh();
    if (drawn != nullptr) DrawSubMeshes(*this, *drawn, context);
}

}  // namespace engine
