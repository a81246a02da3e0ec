// game/Crosshair.cpp - relative aiming, the playable-area ray and the charge
#include "game/Crosshair.h"

#include "engine/core/Time.h"
#include "engine/math/Ray.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/Config.h"
#include "game/PlayableArea.h"
#include "game/SnowpaintDevContent.h"
#include "runtime/Errors.h"

namespace Snowpaint {

namespace {

// The loaded tuning asset; the crosshair cannot work without it.
const Configuration::Config& Tuning() {
    const Configuration::Config* config = Configuration::Config::Instance();
    if (config == nullptr)
        throw runtime::InvalidOperationError("Crosshair: the \"Config\" settings asset is not loaded.");
    return *config;
}

// Shows or hides an optional object that may already be gone.
void SetActiveIfAlive(const engine::Ref<engine::SceneObject>& object, bool value) {
    if (engine::SceneObject* live = object.Get()) live->SetActive(value);
}

}  // namespace

// ---- Touch and aim -----------------------------------------------------------------------------

// Hides the crosshair until the next touch places it.
void Crosshair::ResetFirstTouch() {
    Owner()->SetActive(false);
    isFirstTouch = true;
}

// The first touch of a level places the crosshair under the finger; every touch starts from the
// aim point's current place.
void Crosshair::OnInputStarted(engine::Vector3 tapPosition) {
    if (isFirstTouch) {
        isFirstTouch = false;
        Owner()->SetActive(true);
        transform()->SetPosition(tapPosition);
        PlaceTargetFirstTime();
    }
    position = targetPosition->Position();
}

// Leaves the aim point where the last move put it.
void Crosshair::OnInputStopped() {
    targetPosition->SetPosition(position + offset);
}

// Remembers the aim point, then moves it by the new displacement from the touch's start.
void Crosshair::ChangeOffset(engine::Vector3 newOffset) {
    prevTargetPosition = position + offset;
    offset = newOffset;
    targetPosition->SetPosition(position + offset);
}

// Where the aim point is.
engine::Vector3 Crosshair::GetTargetPosition() const {
    return position + offset;
}

// A ray straight down from above the aim point; its first collider decides.
bool Crosshair::IsInPlayableArea() const {
    const engine::Vector3 above = targetPosition->Position() + engine::Vector3::up() * kAreaProbeHeight;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(engine::Ray(above, engine::Vector3::down()), hit)) return false;
    return hit.collider != nullptr && hit.collider->GetComponent<PlayableArea>() != nullptr;
}

// ---- Charge ------------------------------------------------------------------------------------

// The bar counts as visible when its component is enabled and active in the hierarchy.
void Crosshair::SetProgressBarVisible(bool isVisible) {
    const bool visible = progressBar->Enabled() && progressBar->Owner()->ActiveInHierarchy();
    if (visible != isVisible) progressBarCanvas->SetActive(isVisible);
}

// Adds the frame's game time, up to the cap, and shows it relative to the charge time. With a
// charge time of 0 or less the charge is complete at once, so the bar shows full.
void Crosshair::ChangeProgress() {
    progress = std::min(kProgressCap, progress + engine::Time::DeltaTime());
    const float delay = Tuning().StartPeingDelay();
    progressBar->SetProgress(delay > 0.0f ? progress / delay : 1.0f);
}

// The charge has reached the charge time (in practice: the cap, with a charge time of 1.0).
bool Crosshair::IsReady() const {
    return engine::Approximately(Tuning().StartPeingDelay() - progress, 0.0f);
}

// Every stop of the stream: effects off, charge 0, bar hidden, no previous point.
void Crosshair::OnPeeStopped() {
    HideVfx();
    ResetProgress();
    SetProgressBarVisible(false);
    prevTargetPosition.reset();
}

// ---- Effects -----------------------------------------------------------------------------------

// Steam and splash on.
void Crosshair::ShowVfx() {
    steamVfx->SetActive(true);
    splashVfx->SetActive(true);
}

// Steam and splash off.
void Crosshair::HideVfx() {
    steamVfx->SetActive(false);
    splashVfx->SetActive(false);
}

// ---- Private -----------------------------------------------------------------------------------

// The aim point sits CrosshairVerticalOffset ahead along the crosshair's local forward axis.
void Crosshair::PlaceTargetFirstTime() {
    targetPosition->SetLocalPosition({0.0f, 0.0f, Tuning().CrosshairVerticalOffset()});
}

// Charge to 0, bar at rest.
void Crosshair::ResetProgress() {
    progress = 0.0f;
    progressBar->SetProgress(0.0f);
}

// The developer switch "Enable UI cross".
void Crosshair::OnUICrossActivated(bool isActive) {
    ui->SetActive(isActive);
}

// The screen-space holder follows the crosshair's own visibility.
void Crosshair::ShowScreenMarker(bool isVisible) {
    SetActiveIfAlive(screenMarker, isVisible);
}

// ---- Hooks -------------------------------------------------------------------------------------

// Bar hidden, aim point placed, developer switch heard.
void Crosshair::OnCreate() {
    SetProgressBarVisible(false);
    PlaceTargetFirstTime();
    SnowpaintDevContent::OnUICrossActivated += runtime::Bind(this, &Crosshair::OnUICrossActivated);
    subscribed = true;
}

// The crosshair's object became visible: so does its screen marker.
void Crosshair::OnEnable() {
    ShowScreenMarker(true);
}

// The crosshair's object was hidden (or is going away): so is its screen marker.
void Crosshair::OnDisable() {
    ShowScreenMarker(false);
}

// A destroyed crosshair must not stay in the static slot, which outlives every scene.
void Crosshair::OnDestroy() {
    if (subscribed) SnowpaintDevContent::OnUICrossActivated -= runtime::Bind(this, &Crosshair::OnUICrossActivated);
    subscribed = false;
}

}  // namespace Snowpaint
