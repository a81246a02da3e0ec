// game/autoplay/AutoPlayer.h - a built-in player that plays levels through the real pointer path
//
// The player posts mouse events to engine::Input::Feed() from its per-frame call, exactly as a
// window would, so everything downstream (input state, event system, StickInput, Game) runs as
// in real play; events posted in one frame are taken in the next frame's input step. Per level:
//   1. plan: the current drawing's solid shape (Snow::solidLinearts at CurrentLineartIndex) is cut
//      into waypoints (CoverPath) in canvas texture coordinates, mapped to world points on the
//      snow field's top face through its transform and box collider;
//   2. press on the field, keep the aim on the first waypoint until the hold-to-start charge is
//      full, then sweep the aim along the waypoints at `aimSpeed` canvas units per frame. The
//      crosshair is a relative stick: the pointer is put at start + (wanted aim - aim at touch);
//   3. when the path is done: hold a little (the coverage is measured every 0.5 s and acted on by
//      the next stroke); then press done if it is shown, or sweep another lap;
//   4. once the result popup shows: release, wait until it has faded in, press continue; the
//      level counts once the popup has faded out and the next level started.
// A level that takes more than maxFramesPerLevel frames fails the run (Failed(), Failure()).
// A press that lands on UI is avoided by re-anchoring: the pointer is lifted and pressed again
// elsewhere. onMoment reports "playing" (mid-level) and "result" (popup fully shown) once per
// level, for screenshots. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Camera.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "game/Crosshair.h"
#include "game/LevelPanel.h"
#include "game/LevelResultPopup.h"
#include "game/Snow.h"
#include "runtime/Delegate.h"

namespace Snowpaint {

class AutoPlayer : public engine::Component {
public:
    // ---- References and settings set by the scene ----------------------------------------------
    engine::Ref<Snow> snow;                      // the canvas (drawing and uv mapping)
    engine::Ref<Crosshair> crosshair;            // the aim point
    engine::Ref<LevelPanel> levelPanel;          // the done button
    engine::Ref<LevelResultPopup> resultPopup;   // the continue button
    engine::Ref<engine::Camera> camera;          // world -> screen (empty: the main camera)
    int levelsToPlay = 1;                        // levels to complete, then Finished()
    int maxFramesPerLevel = 60 * 90;             // a level slower than this fails the run
    float aimSpeed = 0.03f;                      // canvas units the aim moves per frame
    float cell = 0.03f;                          // waypoint spacing, canvas units
    int maxLaps = 3;                             // sweeps of a drawing before pressing on
    bool useDoneButton = false;                  // press done as soon as the path is swept once

    runtime::Action<std::string> onMoment;       // "playing" and "result", once per level

    // ---- Results -------------------------------------------------------------------------------
    int LevelsCompleted() const { return levelsCompleted; }
    bool Finished() const { return phase == Phase::Finished; }
    bool Failed() const { return phase == Phase::Failed; }
    const std::string& Failure() const { return failure; }
    // Coverage shown by each completed level's popup, in order (0..1).
    const std::vector<float>& CompletedProgress() const { return completedProgress; }

    void OnUpdate() override;

private:
    enum class Phase {
        Plan,            // read the drawing, make the path
        Press,           // pointer down on the field
        Charge,          // hold the aim on the first waypoint until the charge is full
        Sweep,           // follow the path
        Settle,          // hold at the end so the last measure is acted on
        ReleaseForDone,  // lift before pressing done
        PressDone,       // click the done button
        AwaitPopup,      // the popup fades in
        PressContinue,   // click continue
        AwaitNextLevel,  // the popup fades out, the next level starts
        Finished,
        Failed,
    };

    void Fail(const std::string& reason);
    void Plan();                                        // path of the current drawing
    bool BeginTouch();                                  // press where the first aim lands on the field
    bool StretchIsClear(engine::Vector3 start, engine::Vector3 aim) const;  // pointer clear of UI ahead
    void Steer(engine::Vector3 wantedAim);              // pointer to where the aim lands on wantedAim
    void Post(bool down, bool up, engine::Vector2 at);  // one mouse event into the feed
    void Click(engine::Vector2 at);                     // press now, release next frame
    engine::Vector3 UvToWorld(engine::Vector2 uv) const;
    std::optional<engine::Vector2> ToScreen(engine::Vector3 world) const;
    static engine::Vector2 ButtonCentre(const engine::Component& button);
    engine::Camera* ViewCamera() const;
    bool PopupShowing() const;

    Phase phase = Phase::Plan;
    std::vector<engine::Vector2> path;                  // waypoints, canvas units
    size_t nextPoint = 0;                               // the waypoint being approached
    engine::Vector2 aimUv;                              // where the aim is being led, canvas units
    int lap = 0;                                        // sweeps of this drawing so far
    engine::Vector3 touchStart;                         // world point of the press
    engine::Vector3 aimAtTouch;                         // aim when the touch began
    bool anchored = false;                              // aimAtTouch is known
    bool pointerDown = false;                           // a press is posted and not released
    std::optional<engine::Vector2> pendingRelease;      // release to post next frame
    engine::Vector2 pointerAt;                          // last posted pointer position
    int frameInLevel = 0;                               // frames since the level began
    int waitFrames = 0;                                 // countdown of the current phase
    bool playingMomentSent = false;
    int levelsCompleted = 0;
    std::vector<float> completedProgress;
    std::string failure;
};

}  // namespace Snowpaint
