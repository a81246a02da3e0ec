// MeshFilter: names the mesh that a MeshRenderer on the same object draws.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Mesh.h"

namespace engine {

class MeshFilter : public CopyableComponent<MeshFilter> {
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter&) = default;

    Mesh* SharedMesh() const { return mesh.Get(); }          // the mesh asset, or null
    void SetSharedMesh(Mesh* value) { mesh = Ref<Mesh>(value); }

private:
    Ref<Mesh> mesh;  // not owned
};

}  // namespace engine
