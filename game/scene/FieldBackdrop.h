// game/scene/FieldBackdrop.h - the snow field and the ground around it, drawn once per view and
// patched where the melt changes, copied under every frame
//
// The ground never changes, the field changes only where a stroke melts it (Snow reports the
// texels through onSurfaceComposed) and the main camera moves only when FieldView refits it,
// so the opaque part of a frame is nearly the same picture every time. FieldBackdrop, on the
// main camera's object, keeps that picture in a texture of the screen's size:
//   - drawn whole by `backdropCamera` (a switched-off camera on a child object, so it sees
//     exactly what the main camera sees; it renders kBackdropLayer, the ground and the field,
//     far to near, the ground first) whenever the screen size or the main camera's view changes;
//   - patched after strokes: only the part of the field over the changed texels is drawn again,
//     through the field's own material and overrides, so a stroke costs in proportion to it;
//   - restored into the screen in every frame before the cameras draw, in parallel bands into
//     the screen's own storage (so drawing over it copies nothing more). The main camera leaves
//     kBackdropLayer out and clears depth only; what it draws (the stream, effects, crosshair)
//     lies above the field.
// The restore copies only what differs: the texels drawn into the screen since the last restore
// (the screen's damage record) and those the backdrop itself changed since (its patches). It
// copies everything when either record is unknown (the backdrop was redrawn or made anew, the
// screen was resized or replaced, a writer did not say what it wrote, someone else marked the
// screen) or the first time.
// The copy is made by a frame task in the task step, after every per-frame hook (so a refit by
// FieldView and the strokes of the same frame are seen, and hooks that read the screen still
// find the last frame) and before the cameras, from the first frame after the component is
// enabled. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DamageBands.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/math/Matrix4x4.h"
#include "game/Snow.h"

namespace Snowpaint {

class FieldBackdrop : public engine::Component {
public:
    engine::Ref<engine::Camera> backdropCamera;     // renders only kBackdropLayer; switched off
    engine::Ref<Snow> snow;                         // the field: its melt changes are patched

    void OnEnable() override;                       // starts the copying task
    void OnDisable() override;                      // stops listening to the snow
    void OnDestroy() override;

    engine::RenderTexture* Backdrop() const { return backdrop.get(); }  // the picture
    int RenderCount() const { return renders; }                         // whole redraws so far
    int PatchCount() const { return patches; }                          // partial redraws so far
    int FullRestoreCount() const { return fullRestores; }               // whole copies to the screen
    int PartialRestoreCount() const { return partialRestores; }         // copies of damage only
    std::int64_t LastRestoredTexels() const { return restoredTexels; }  // the last restore's size

private:
    // In every frame's task step: Show().
    engine::FrameTask CopyEveryFrame();
    // Redraws what changed (all, or the field over the changed texels), then restores the screen.
    void Show();
    // Draws the whole backdrop for the main camera's current view.
    void Refresh(const engine::Camera& eye, int width, int height);
    // Draws the field again over the pending texels.
    void Patch();
    // Puts the backdrop back into the screen where either changed since the last restore.
    void Restore(engine::RenderTexture& screen);
    // Moves the subscription to onSurfaceComposed to another snow (or none).
    void Listen(Snow* field);
    // Remembers texels of the snow's surface that changed.
    void Snow_OnSurfaceComposed(engine::PixelRect texels);

    std::unique_ptr<engine::RenderTexture> backdrop;  // ground and field as the main camera sees them
    engine::Matrix4x4 renderedView;                   // projection x view it was drawn with
    engine::Mesh patchMesh;                           // the part of the field being redrawn
    engine::PixelRect pending;                        // changed texels not drawn yet
    bool hasPending = false;
    Snow* listening = nullptr;                        // the snow subscribed to
    int renders = 0;
    int patches = 0;
    std::uint64_t screenMark = 0;                     // our marks on the screen and the backdrop
    std::uint64_t backdropMark = 0;
    engine::DamageBands restoreRegion;                // both records together (kept: no allocation)
    int fullRestores = 0;
    int partialRestores = 0;
    std::int64_t restoredTexels = 0;
};

}  // namespace Snowpaint
