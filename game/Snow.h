// game/Snow.h - the snow canvas: melts the snow along the stream's strokes and measures how
// much of the level's drawing the player has covered
//
// Two paintings are made with the brush shader (game/SnowShaders.h): the melt mask, shown by the
// snow's surface material as "_DrawMaskTex" and painted with Config's DrawBrushSize, and the
// coverage painting, painted along the same strokes with ProgressBrushSize and never shown. A
// measuring frame task reads the coverage painting back every 0.5 s of game time and counts the
// solid drawing's opaque pixels whose coverage red is above zero: that share is Progress().
//
// Configuration (done by the scene builder before the object first becomes active, which is when
// the component is created and reads Config::Instance(), which must be loaded):
//   - the same object carries a MeshRenderer whose first material uses the surface shader and
//     has "_NormalMap" set (its size is the canvas size), a MeshFilter with the field's mesh,
//     and a BoxCollider whose size spans the field in local x and y (WorldToUv); the mesh's
//     texture coordinates must run 0..1 over that same rectangle (Mesh::SetQuad does);
//   - drawShader = Shader::Find(SnowShaders::Brush);
//   - dottedLinearts and solidLinearts: one dotted and one solid drawing per level, index for
//     index (the caller keeps the textures alive).
// Init() of a level then binds the mask on the renderer's overrides and the dotted drawing as
// the renderer's own material's main texture. The surface's look is kept composed at canvas size
// (SurfaceTexture(), bound on the overrides as SnowShaders::SurfaceCache): composed whole at
// Init and again inside each stroke's box after the stroke, so the field draws as cheaply as a
// plain texture and a stroke still costs in proportion to the brush. Creation without a loaded Config or without
// drawShader raises an error (the engine reports it); such a snow then paints nothing.
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "runtime/Delegate.h"

namespace engine {
class MeshRenderer;
}

namespace Snowpaint {

class Snow : public engine::Component {
public:
    // ---- Shared by every instance --------------------------------------------------------------
    static const engine::GameSeconds DeltaTimeProgress;   // 0.5 s of game time between measures
    static const int BrushPositionId;                     // "_BrushPos"
    static const int BrushSizeId;                         // "_BrushSize"

    // ---- Events --------------------------------------------------------------------------------
    runtime::Action<> onLevelPassed;                      // coverage above MinProgressToPassLevel
    runtime::Action<> onLevelCompleted;                   // coverage above ProgressToAutoCompleteLevel, once
    // The composed surface changed in these texels (the whole canvas at Init, a stroke's box after
    // a stroke): a cached picture of the field is stale there.
    runtime::Action<engine::PixelRect> onSurfaceComposed;

    // ---- References set by the scene -----------------------------------------------------------
    engine::Ref<engine::Shader> drawShader;               // the brush shader
    std::vector<engine::Ref<engine::Texture>> dottedLinearts;  // the drawings as shown, one per level
    std::vector<engine::Ref<engine::Texture>> solidLinearts;   // the same as solid shapes (the target)

    static constexpr int MinDrawingSide = 8;              // smallest drawing or canvas side, pixels

    // ---- Level ---------------------------------------------------------------------------------
    // Empty snow and a fresh measure; on undo the same drawing again. A level number at or past
    // the number of drawings picks one at random. ArgumentError, with the level left as it was,
    // when there are no drawings, the two lists differ in length, the material has no
    // "_NormalMap", the canvas or the drawing is smaller than MinDrawingSide on a side, or the
    // solid drawing has no opaque pixel at canvas size (a drawing that could never be passed).
    void Init(int levelNumber, bool isUndo);
    // The same checks for every drawing pair (content checked at start-up); the first fault.
    void CheckDrawings() const;
    // Melts along prevPosition -> position (a dot without a previous point), then raises the
    // pass or complete event from the last measured coverage.
    void UpdateProgress(engine::Vector3 position, std::optional<engine::Vector3> prevPosition);
    int GetCollectedStars() const;                        // Config's stars for Progress()
    float Progress() const { return progress; }           // last measured coverage, 0..1
    bool IsDone() const { return isDone; }                // the complete event was raised this level

    // ---- Canvas --------------------------------------------------------------------------------
    // Texture coordinates of a world point over the collider's x-y rectangle (not clamped).
    engine::Vector2 WorldToUv(engine::Vector3 world) const;
    engine::RenderTexture* MaskTexture() const { return maskTexture.get(); }          // melt mask
    engine::RenderTexture* ProgressTexture() const { return progressTexture.get(); }  // coverage
    engine::Texture2D* SurfaceTexture() const { return surfaceTexture.get(); }        // composed look
    int CurrentLineartIndex() const { return currentLineartIndex; }                    // drawing shown
    int FilledLineartPixelsCount() const { return filledLineartPixelsCount; }         // target pixels

    // ---- Hooks ---------------------------------------------------------------------------------
    void OnCreate() override;
    void OnDestroy() override;

private:
    // One stroke into both paintings.
    void Draw(engine::Vector3 point, std::optional<engine::Vector3> prevPoint);
    // The measuring loop: one pass now, then one every DeltaTimeProgress.
    engine::FrameTask CalcProgress();
    // One measuring pass: reads the coverage painting back and updates Progress().
    void MeasureOnce();
    // A cleared canvas-sized render texture without depth.
    std::unique_ptr<engine::RenderTexture> NewPainting(int width, int height) const;
    // Reads the solid drawing at into's size; the indices of its opaque pixels.
    static std::vector<int> ReadOpaquePixels(const engine::Texture& solid, engine::Texture2D& into);
    // Both lists present and paired, a MeshRenderer on the object; the number of drawings.
    int CheckDrawingLists() const;
    // Width and height of the material's "_NormalMap", checked.
    std::pair<int, int> CanvasSize() const;
    // The refusal of a solid drawing that shows nothing at canvas size.
    static std::string NoOpaquePixelMessage(int index, const engine::Texture& solid, int width, int height);
    // Composes the surface's look into the texels of rect of surfaceTexture.
    void ComposeSurface(const engine::PixelRect& rect);
    // Frees the paintings and the read-back texture of the level.
    void ReleaseTextures();

    std::unique_ptr<engine::Material> drawMaterial;          // brush with DrawBrushSize
    std::unique_ptr<engine::RenderTexture> maskTexture;      // melt mask ("_DrawMaskTex")
    std::unique_ptr<engine::Material> progressMaterial;      // brush with ProgressBrushSize
    std::unique_ptr<engine::RenderTexture> progressTexture;  // coverage painting
    std::unique_ptr<engine::Texture2D> readTexture;          // CPU copy of every read-back
    std::unique_ptr<engine::Texture2D> surfaceTexture;       // the look composed ("_SurfaceTex")
    engine::Rect readRect;                                   // (0, 0, width, height) of readTexture
    std::vector<int> lineartPixels;                          // indices of the drawing's opaque pixels
    int filledLineartPixelsCount = 0;                        // lineartPixels.size()
    int currentLineartIndex = 0;                             // drawing of the level
    float progress = 0.0f;                                   // last measured coverage
    bool isDone = false;                                     // complete event raised
};

}  // namespace Snowpaint
