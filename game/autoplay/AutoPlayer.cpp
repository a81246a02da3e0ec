// game/autoplay/AutoPlayer.cpp - the built-in player's phases, steering and clicks
#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/Config.h"
#include "game/autoplay/CoverPath.h"
#include "runtime/Format.h"

namespace Snowpaint {

namespace {

constexpr int kAnchorFrames = 3;       // held still after a press before the aim is read
constexpr int kSettleFrames = 45;      // held at the end of a lap (a measure is 30 frames)
constexpr size_t kClearStretch = 12;   // waypoints ahead that a new touch must reach clear of the UI
constexpr int kShownFrames = 3;        // frames the popup stays fully shown before continue
constexpr int kContinueRetry = 120;    // frames before continue is pressed again

}  // namespace

// ---- Frame -------------------------------------------------------------------------------------

// One step of the current phase. A release queued by a click goes out first, so a press and
// its release always land in different frames.
void AutoPlayer::OnUpdate() {
    const bool releasedNow = pendingRelease.has_value();
    if (releasedNow) {
        Post(false, true, *pendingRelease);
        pendingRelease.reset();
    }
    if (phase == Phase::Finished || phase == Phase::Failed) return;
    if (++frameInLevel > maxFramesPerLevel) {
        Fail(runtime::Format("level {0} did not complete within {1} frames (coverage {2:0.000})",
                             levelsCompleted + 1, maxFramesPerLevel, snow ? snow->Progress() : 0.0f));
        return;
    }
    const bool playing = phase == Phase::Press || phase == Phase::Charge || phase == Phase::Sweep ||
                         phase == Phase::Settle;
    if (playing && PopupShowing()) {
        if (pointerDown) Post(false, true, pointerAt);
        phase = Phase::AwaitPopup;
        return;
    }

    switch (phase) {
    case Phase::Plan:
        if (PopupShowing() || releasedNow) return;
        Plan();
        phase = Phase::Press;
        return;
    case Phase::Press:
        if (releasedNow) return;
        if (BeginTouch()) {
            phase = Phase::Charge;
            waitFrames = kAnchorFrames;
        }
        return;
    case Phase::Charge:
        if (waitFrames > 0) {
            if (--waitFrames == 0) {
                aimAtTouch = crosshair->GetTargetPosition();
                anchored = true;
            }
            return;
        }
        Steer(UvToWorld(aimUv));
        if (crosshair->IsReady()) phase = Phase::Sweep;
        return;
    case Phase::Sweep: {
        float budget = aimSpeed;
        while (budget > 0.0f && nextPoint < path.size()) {
            const engine::Vector2 to = path[nextPoint] - aimUv;
            const float distance = to.Magnitude();
            if (distance <= budget) {
                aimUv = path[nextPoint++];
                budget -= distance;
            } else {
                aimUv = aimUv + to * (budget / distance);
                budget = 0.0f;
            }
        }
        Steer(UvToWorld(aimUv));
        if (!playingMomentSent && lap == 0 && nextPoint * 2 >= path.size()) {
            playingMomentSent = true;
            onMoment(std::string("playing"));
        }
        if (nextPoint >= path.size()) {
            phase = Phase::Settle;
            waitFrames = kSettleFrames;
        }
        return;
    }
    case Phase::Settle: {
        if (--waitFrames > 0) return;
        const bool doneShown = levelPanel->doneButton->Owner()->ActiveInHierarchy();
        ++lap;
        if (doneShown && (useDoneButton || lap >= maxLaps)) {
            phase = Phase::ReleaseForDone;
            return;
        }
        if (lap >= maxLaps) {
            Fail(runtime::Format("level {0} stayed at coverage {1:0.000} after {2} sweeps", levelsCompleted + 1,
                                 snow->Progress(), lap));
            return;
        }
        path = CoverPath::Plan(*snow->solidLinearts[snow->CurrentLineartIndex()], cell, aimUv,
                               0.5f * static_cast<float>(lap));
        nextPoint = 0;
        phase = Phase::Sweep;
        return;
    }
    case Phase::ReleaseForDone:
        Post(false, true, pointerAt);
        phase = Phase::PressDone;
        return;
    case Phase::PressDone:
        Click(ButtonCentre(*levelPanel->doneButton));
        phase = Phase::AwaitPopup;
        return;
    case Phase::AwaitPopup:
        if (!PopupShowing() || resultPopup->canvasGroup->Alpha() < 1.0f) return;
        if (waitFrames <= 0) waitFrames = kShownFrames;
        if (--waitFrames > 0) return;
        completedProgress.push_back(snow->Progress());
        onMoment(std::string("result"));
        phase = Phase::PressContinue;
        return;
    case Phase::PressContinue:
        if (releasedNow) return;
        Click(ButtonCentre(*resultPopup->continueButton));
        phase = Phase::AwaitNextLevel;
        waitFrames = kContinueRetry;
        return;
    case Phase::AwaitNextLevel:
        if (PopupShowing()) {
            if (--waitFrames <= 0) phase = Phase::PressContinue;
            return;
        }
        ++levelsCompleted;
        frameInLevel = 0;
        if (levelsCompleted >= levelsToPlay) {
            phase = Phase::Finished;
            return;
        }
        phase = Phase::Plan;
        return;
    case Phase::Finished:
    case Phase::Failed:
        return;
    }
}

// ---- Phases ------------------------------------------------------------------------------------

// Stops the run with a reason; the pointer is let go.
void AutoPlayer::Fail(const std::string& reason) {
    if (pointerDown) Post(false, true, pointerAt);
    failure = reason;
    phase = Phase::Failed;
}

// Waypoints of the current drawing, starting near the bottom centre (where the stream comes
// from). The previous level's touch ended with its completion, so the first press is a new touch.
void AutoPlayer::Plan() {
    frameInLevel = 0;
    lap = 0;
    playingMomentSent = false;
    anchored = false;
    const engine::Texture* solid = snow->solidLinearts[snow->CurrentLineartIndex()].Get();
    path = solid ? CoverPath::Plan(*solid, cell, engine::Vector2(0.5f, 0.0f)) : std::vector<engine::Vector2>{};
    nextPoint = 0;
    if (path.empty()) {
        Fail(runtime::Format("level {0}: the drawing has no shape to cover", levelsCompleted + 1));
        return;
    }
    aimUv = path.front();
}

// Presses so that the aim sits on the first waypoint (first touch of a level) or stays where it
// is (later touches), with the finger behind the aim. Candidates to the side are tried when the
// press would land on UI or off every collider.
bool AutoPlayer::BeginTouch() {
    const bool placed = crosshair->Owner()->ActiveSelf();
    const engine::Transform* marker = crosshair->transform();
    const float offset = Configuration::Config::Instance()->CrosshairVerticalOffset();
    const engine::Vector3 ahead = marker->TransformPoint(engine::Vector3(0, 0, offset)) - marker->Position();
    const engine::Vector3 aim = placed ? crosshair->GetTargetPosition() : UvToWorld(aimUv);
    const engine::Vector3 side = marker->Right();
    const engine::Vector3 forward = ahead.Normalized();
    const float sideShifts[] = {0.0f, 1.0f, -1.0f, 2.0f, -2.0f, 3.0f, -3.0f};
    const float forwardShifts[] = {0.0f, 1.0f, 2.0f, -1.0f};
    // A later touch keeps the aim where it is, so the finger may go anywhere; the first touch
    // puts the aim `ahead` of the finger. A spot is taken when the pointer stays clear of the
    // interface for the next stretch of the path too, or else a touch begun just beside a
    // button would end on it at once and begin again at the same spot.
    for (const bool wholeStretch : {true, false}) {
        for (float forwardShift : forwardShifts) {
            for (float sideShift : sideShifts) {
                if (!placed && (sideShift != 0.0f || forwardShift != 0.0f)) continue;
                const engine::Vector3 start = aim - ahead + side * sideShift + forward * forwardShift;
                std::optional<engine::Vector2> at = ToScreen(start);
                if (!at || engine::EventSystem::RaycastAll(*at)) continue;
                if (wholeStretch && !StretchIsClear(start, aim)) continue;
                engine::RaycastHit hit;
                if (!engine::Physics::Raycast(ViewCamera()->ScreenPointToRay(engine::Vector3(at->x, at->y, 0)), hit))
                    continue;
                touchStart = hit.point;
                Post(true, false, *at);
                return true;
            }
        }
    }
    Fail(runtime::Format("level {0}: no free spot on the field to press", levelsCompleted + 1));
    return false;
}

// Whether the pointer of a touch begun at `start` with the aim at `aim` stays on the screen
// and off the interface while the aim follows the next waypoints of the path.
bool AutoPlayer::StretchIsClear(engine::Vector3 start, engine::Vector3 aim) const {
    const size_t end = std::min(path.size(), nextPoint + kClearStretch);
    for (size_t i = nextPoint; i < end; ++i) {
        std::optional<engine::Vector2> at = ToScreen(start + (UvToWorld(path[i]) - aim));
        if (!at || engine::EventSystem::RaycastAll(*at)) return false;
    }
    return true;
}

// Moves the held pointer to where the relative stick puts the aim on wantedAim. A spot under
// UI or off the screen would stall the stick: the pointer is lifted and the touch begun again.
void AutoPlayer::Steer(engine::Vector3 wantedAim) {
    if (!anchored) return;
    const engine::Vector3 pointer = touchStart + (wantedAim - aimAtTouch);
    std::optional<engine::Vector2> at = ToScreen(pointer);
    if (!at || engine::EventSystem::RaycastAll(*at)) {
        Post(false, true, pointerAt);
        anchored = false;
        phase = Phase::Press;
        return;
    }
    Post(false, false, *at);
}

// ---- Pointer -----------------------------------------------------------------------------------

// A move to `at`, then the button change asked for.
void AutoPlayer::Post(bool down, bool up, engine::Vector2 at) {
    engine::InputFeed& feed = engine::Input::Feed();
    feed.MouseMove(at);
    if (down) feed.MouseDown(engine::MouseButton::Left, at);
    if (up) feed.MouseUp(engine::MouseButton::Left, at);
    pointerAt = at;
    if (down) pointerDown = true;
    if (up) pointerDown = false;
}

// Press now; the release follows in the next frame.
void AutoPlayer::Click(engine::Vector2 at) {
    Post(true, false, at);
    pendingRelease = at;
}

// ---- Geometry ----------------------------------------------------------------------------------

// A canvas point on the top face of the snow's collider (the face the pointer ray hits).
engine::Vector3 AutoPlayer::UvToWorld(engine::Vector2 uv) const {
    const auto* box = snow->GetComponent<engine::BoxCollider>();
    const engine::Vector3 size = box->Size();
    const engine::Vector3 centre = box->Center();
    const engine::Transform* field = snow->transform();
    // The face nearer the camera: local -z or +z, whichever lies closer to the eye.
    const engine::Vector3 eye = ViewCamera()->transform()->Position();
    const engine::Vector3 local((uv.x - 0.5f) * size.x, (uv.y - 0.5f) * size.y, 0.0f);
    const engine::Vector3 front = field->TransformPoint(local + centre - engine::Vector3(0, 0, size.z * 0.5f));
    const engine::Vector3 back = field->TransformPoint(local + centre + engine::Vector3(0, 0, size.z * 0.5f));
    return (front - eye).SqrMagnitude() <= (back - eye).SqrMagnitude() ? front : back;
}

// Screen pixels of a world point, when it lies in front of the camera and on the screen.
std::optional<engine::Vector2> AutoPlayer::ToScreen(engine::Vector3 world) const {
    const engine::Vector3 screen = ViewCamera()->WorldToScreenPoint(world);
    if (screen.z <= 0.0f) return std::nullopt;
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    if (screen.x < 1.0f || screen.y < 1.0f || screen.x > width - 1.0f || screen.y > height - 1.0f) return std::nullopt;
    return engine::Vector2(screen.x, screen.y);
}

// The centre of a UI control's rectangle in screen pixels.
engine::Vector2 AutoPlayer::ButtonCentre(const engine::Component& button) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(button.transform());
    if (rect == nullptr) return engine::Vector2();
    const engine::Rect area = rect->WorldRect();
    return engine::Vector2(area.x + area.width * 0.5f, area.y + area.height * 0.5f);
}

// The camera the player looks through.
engine::Camera* AutoPlayer::ViewCamera() const {
    if (engine::Camera* own = camera.Get()) return own;
    return engine::Camera::Main();
}

// A result is on screen (from Show to the end of the fade-out).
bool AutoPlayer::PopupShowing() const {
    return resultPopup->IsPending();
}

}  // namespace Snowpaint
