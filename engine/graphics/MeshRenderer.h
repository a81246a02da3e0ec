// MeshRenderer: draws the mesh of the object's MeshFilter, sub-mesh i with material i, placed
// by the object's transform.
#pragma once

#include "engine/graphics/Renderer.h"

namespace engine {

class MeshRenderer : public CopyableComponent<MeshRenderer, Renderer> {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;

    void Draw(const RenderContext& context) override;
};

}  // namespace engine
