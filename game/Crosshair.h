// game/Crosshair.h - the aim marker moved like a relative stick, its playable-area test and
// the hold-to-start charge
//
// The first touch of a level puts the crosshair under the finger with the aim point
// (targetPosition, a child) CrosshairVerticalOffset ahead along the crosshair's local forward
// axis; every later touch moves the aim point by the finger's world displacement from where it
// was. The charge grows by the frame time while the finger is held in the playable area, up to
// the fixed cap 1.0, and is complete when it equals Config's StartPeingDelay; the charge bar
// shows charge / StartPeingDelay. Steam and splash objects at the aim point are shown while the
// stream is fully grown.
//
// Configuration: the scene builder fills the public references below before the object first
// becomes active (that is when the component is created). The visible marker (ui) and the
// charge bar (progressBarCanvas) live on a screen-space canvas that follows the aim point
// (see game/ui/HudBuilder.h); screenMarker is their holder there, shown and hidden together
// with the crosshair's own object. A missing reference raises runtime::NullReferenceError when
// it is used. Tuning values come from Config::Instance(), which must be loaded. Main thread only.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/SlideProgressBar.h"

namespace Snowpaint {

class Crosshair : public engine::Component {
public:
    // ---- References set by the scene -----------------------------------------------------------
    engine::Ref<engine::Transform> targetPosition;        // the aim point, a child of the crosshair
    engine::Ref<SlideProgressBar> progressBar;            // the charge bar
    engine::Ref<engine::SceneObject> progressBarCanvas;   // holds the charge bar; shown as a whole
    engine::Ref<engine::SceneObject> steamVfx;            // steam at the aim point
    engine::Ref<engine::SceneObject> splashVfx;           // splash at the aim point
    engine::Ref<engine::SceneObject> ui;                  // the visible marker
    engine::Ref<engine::SceneObject> screenMarker;        // optional: screen holder of ui and bar

    // ---- Touch and aim -------------------------------------------------------------------------
    void ResetFirstTouch();                               // hide; the next touch places the crosshair
    void OnInputStarted(engine::Vector3 tapPosition);     // a touch began at a world point
    void OnInputStopped();                                // the touch ended
    void ChangeOffset(engine::Vector3 newOffset);         // finger displacement since the touch began
    engine::Vector3 GetTargetPosition() const;            // position + offset
    // The aim point before the last move; empty after a stop.
    const std::optional<engine::Vector3>& PrevTargetPosition() const { return prevTargetPosition; }
    bool IsInPlayableArea() const;                        // first collider below the aim is playable

    // ---- Charge --------------------------------------------------------------------------------
    void SetProgressBarVisible(bool isVisible);           // shows or hides progressBarCanvas
    void ChangeProgress();                                // charge += frame time, capped at 1.0
    bool IsReady() const;                                 // charge equals StartPeingDelay
    float Progress() const { return progress; }           // the charge, seconds
    void OnPeeStopped();                                  // charge, effects and previous point reset

    // ---- Effects -------------------------------------------------------------------------------
    void ShowVfx();                                       // steam and splash on
    void HideVfx();                                       // steam and splash off

    // ---- Hooks ---------------------------------------------------------------------------------
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static constexpr float kProgressCap = 1.0f;           // the charge never exceeds this
    static constexpr float kAreaProbeHeight = 5.0f;       // the area ray starts this far above the aim

    void PlaceTargetFirstTime();                          // aim point ahead along local forward
    void ResetProgress();                                 // charge to 0
    void OnUICrossActivated(bool isActive);               // developer switch of the marker
    void ShowScreenMarker(bool isVisible);                // mirrors the crosshair's visibility

    float progress = 0.0f;                                // charge, 0 .. 1.0
    std::optional<engine::Vector3> prevTargetPosition;    // aim point before the last move
    engine::Vector3 position;                             // aim point when the touch began
    engine::Vector3 offset;                               // displacement since the touch began
    bool isFirstTouch = true;                             // the next touch places the crosshair
    bool subscribed = false;                              // listening to the developer switch
};

}  // namespace Snowpaint
