// Renderer: the base of components that cameras draw (meshes, skinned meshes, particles).
//
// A renderer holds shared materials (assets it does not own), per-renderer property overrides,
// a sorting layer and order, and registers itself with the cameras while it is enabled on an
// active object. Material() gives the renderer its own copy of the first shared material on
// first use (owned and destroyed with the renderer), so changes to it touch no other object.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Rasterizer.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class RenderTexture;

// What a renderer needs from the camera that draws it.
struct RenderContext {
    RenderTexture* target = nullptr;   // where to draw
    Viewport viewport;                 // pixels of the target
    Matrix4x4 view;                    // world -> camera
    Matrix4x4 projection;              // camera -> clip
    Matrix4x4 viewProjection;          // projection * view
    Vector3 cameraPosition;            // world position of the eye
    const Camera* camera = nullptr;    // the drawing camera
};

class Renderer : public Component {
public:
    ~Renderer() override;

    // ---- Materials -------------------------------------------------------------------------

    engine::Material* SharedMaterial() const;                       // first shared material
    void SetSharedMaterial(engine::Material* value);                // replaces the first one
    std::vector<engine::Material*> SharedMaterials() const;         // null entries for dead ones
    void SetSharedMaterials(const std::vector<engine::Material*>& values);
    // This renderer's own copy of the first material (made on first call, then reused).
    engine::Material* Material();
    // Own copies of every material.
    std::vector<engine::Material*> Materials();
    // The material used for sub-mesh `index` (the last one when there are fewer).
    const engine::Material* MaterialFor(int index) const;

    // ---- Overrides -------------------------------------------------------------------------

    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = overrides; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { overrides = block; }
    bool HasPropertyBlock() const { return !overrides.IsEmpty(); }
    const MaterialPropertyBlock* Overrides() const { return overrides.IsEmpty() ? nullptr : &overrides; }

    // ---- Sorting ---------------------------------------------------------------------------

    int SortingLayerID() const { return sortingLayerId; }
    void SetSortingLayerID(int value) { sortingLayerId = value; }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }
    // Render queue of the first material (2000 when none).
    int RenderQueue() const;

    // ---- Drawing ---------------------------------------------------------------------------

    // Draws into the context's target; called by cameras.
    virtual void Draw(const RenderContext& context) = 0;
    // A world point that stands for the renderer when sorting by distance.
    virtual Vector3 SortPoint() const;

    // Every renderer enabled on an active object, in order of enabling.
    static const std::vector<Renderer*>& Enabled();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Renderer() = default;
    Renderer(const Renderer& other);

private:
    void DropOwnMaterials();

    std::vector<Ref<engine::Material>> materials;   // shared (or own copies once made)
    std::vector<engine::Material*> ownMaterials;    // copies this renderer made and destroys
    MaterialPropertyBlock overrides;                // per-renderer values
    int sortingLayerId = 0;                         // sorting layer
    int sortingOrder = 0;                           // order within the layer
};

}  // namespace engine
