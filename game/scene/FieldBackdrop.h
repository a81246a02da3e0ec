// game/scene/GroundBackdrop.h - the ground around the field, rendered once per view and copied
// under every frame
//
// The ground never changes and the main camera moves only when FieldView refits it, so its
// picture is the same every frame. GroundBackdrop, on the main camera's object, renders the
// ground layer with `groundCamera` (a switched-off camera on a child object, so it sees exactly
// what the main camera sees) into a texture of the screen's size whenever the screen size or the
// main camera's view changes, and in every frame copies that texture into the screen before the
// cameras draw (the copy shares storage until the first pixel is drawn over it). The main camera
// then leaves the ground layer out and clears depth only.
//
// The copy is made by a frame task in the task step, after every per-frame hook (so a refit by
// FieldView in the same frame is seen, and hooks that read the screen still find the last frame)
// and before the cameras, from the first frame after the component is enabled. Main thread only.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/math/Matrix4x4.h"

namespace Snowpaint {

class GroundBackdrop : public engine::Component {
public:
    engine::Ref<engine::Camera> groundCamera;       // renders only the ground layer; switched off

    void OnEnable() override;                       // starts the copying task
    void OnDestroy() override;

    engine::RenderTexture* Backdrop() const { return backdrop.get(); }  // the ground's picture
    int RenderCount() const { return renders; }                         // times the ground was drawn

private:
    // In every frame's task step: Show().
    engine::FrameTask CopyEveryFrame();
    // Re-renders the backdrop when the view or the screen changed, then copies it to the screen.
    void Show();
    // Renders the ground into a screen-sized backdrop for the main camera's current view.
    void Refresh(const engine::Camera& eye, int width, int height);

    std::unique_ptr<engine::RenderTexture> backdrop;  // the ground as the main camera sees it
    engine::Matrix4x4 renderedView;                   // projection x view it was rendered with
    int renders = 0;                                  // refreshes so far
};

}  // namespace Snowpaint
