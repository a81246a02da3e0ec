// game/ui/HudBuilder.h - ready-made object trees of the crosshair, the level panel and the
// result popup, for the scene builder
//
// Each function builds one complete, wired piece in the active scene and returns the parts a
// scene builder connects to the level controller. Layout is by anchors on screen-space canvases
// scaled by FitCanvasScaler, so every piece holds in landscape and portrait from 800 x 600 to
// 4K with nothing overlapping or cut off. Interface textures come from UiTextures (white art,
// tinted here); white text carries a dark outline over a soft drop shadow (AddTextEdge). Config must be loaded before
// BuildCrosshair (the crosshair places its aim point when it is created).
//
// The crosshair is a world object on the snow (its transform, the aim point child, the steam
// and splash objects at the aim point). Its visible marker (ring and centre dot) and its charge
// bar are screen-space UI on a canvas of their own without a ray-cast receiver, so they never
// catch the pointer; a ScreenPointFollower puts them over the aim point's screen position just
// before each frame's canvases draw, and the crosshair shows and hides them with its own object.
// The charge bar's fill is a ClippedImage that slides in from the left inside the bar's frame.
// While the aim point is off the playable field, AimAvailability dims the ring and dot and shows
// a muted empty bar where the charge bar would be.
//
// The result popup is its own canvas (drawn above the level panel) carrying the popup, its
// canvas group and its ray-cast receiver. A full-screen dim layer under the card has a receiver
// of its own that stays on during the fades, so nothing under the popup reacts while it shows
// even though the popup's own controls are switched off. The popup is left hidden.
//
// The coverage meter sits in the level panel under the caption (so the "Enable HUD" switch hides
// it with the panel) and reads the snow's coverage; see game/ui/CoverageMeter.h.
//
// Wiring in the scene builder (Game's fields are set by the builder of the level controller):
//   auto crosshair = BuildCrosshair({.camera = mainCamera});        -> Game crosshair
//   auto panel     = BuildLevelPanel();                             -> Game levelPanel
//   auto popup     = BuildResultPopup({.matchingCamera = snapshotCamera});  -> Game resultPopup
// plus one engine::EventSystem in the scene for the buttons.
#pragma once

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"
#include "game/Crosshair.h"
#include "game/LevelPanel.h"
#include "game/LevelResultPopup.h"
#include "game/SlideProgressBar.h"
#include "game/Snow.h"
#include "game/ui/AimAvailability.h"
#include "game/ui/CoverageMeter.h"
#include "game/ui/SoundButton.h"

namespace Snowpaint {

// ---- Text ------------------------------------------------------------------------------------------

// The dark edge of white text over the snow: a soft drop shadow under a solid outline, so the
// letters read as filled white shapes rather than hollow outlines on near-white ground.
void AddTextEdge(engine::SceneObject* textObject);

// ---- Crosshair -------------------------------------------------------------------------------------

struct CrosshairOptions {
    engine::Camera* camera = nullptr;              // the camera the marker follows (null: main)
    engine::SceneObject* steamVfx = nullptr;       // moved under the aim point (null: an empty object)
    engine::SceneObject* splashVfx = nullptr;      // moved under the aim point (null: an empty object)
    engine::Quaternion rotation = engine::Quaternion::identity();  // world rotation: forward = aim ahead
    int sortOrder = 0;                             // the marker canvas's draw order
};

struct CrosshairParts {
    Crosshair* crosshair = nullptr;                // the component, on root
    engine::SceneObject* root = nullptr;           // world object "Crosshair"
    engine::Transform* target = nullptr;           // the aim point (targetPosition)
    engine::SceneObject* steamVfx = nullptr;
    engine::SceneObject* splashVfx = nullptr;
    engine::SceneObject* markerCanvas = nullptr;   // screen-space canvas of the marker
    engine::SceneObject* marker = nullptr;         // follows the aim point (screenMarker)
    engine::SceneObject* ring = nullptr;           // ring and dot (ui)
    engine::SceneObject* chargeBar = nullptr;      // frame of the charge bar (progressBarCanvas)
    SlideProgressBar* bar = nullptr;               // the charge bar (progressBar)
    engine::SceneObject* blockedBar = nullptr;     // muted empty bar while aimed off the field
    AimAvailability* availability = nullptr;       // dims the marker off the field (on markerCanvas)
};

// The crosshair with its world objects and its screen marker, created and wired.
CrosshairParts BuildCrosshair(const CrosshairOptions& options = {});

// ---- Level panel -----------------------------------------------------------------------------------

struct LevelPanelParts {
    LevelPanel* panel = nullptr;                   // the component, on root
    engine::SceneObject* canvas = nullptr;         // the HUD canvas (with its receiver)
    engine::SceneObject* root = nullptr;           // the panel's object, hidden by "Enable HUD"
    engine::Text* caption = nullptr;               // "LEVEL n", top centre
    engine::Button* undoButton = nullptr;          // round icon button, top left
    engine::Button* doneButton = nullptr;          // wide button, bottom centre (hidden at first)
    SoundButton* soundButton = nullptr;            // speaker, top right
};

// The level panel on its own canvas; the done button starts hidden.
LevelPanelParts BuildLevelPanel(int sortOrder = 10);

// ---- Coverage meter --------------------------------------------------------------------------------

struct CoverageMeterParts {
    CoverageMeter* meter = nullptr;                // the component, on root
    engine::SceneObject* root = nullptr;           // the track, under the caption
    engine::RectTransform* fill = nullptr;         // grows with the coverage
    engine::Text* percentage = nullptr;            // beside the track
    engine::SceneObject* passMark = nullptr;       // tick at the pass threshold
    std::vector<engine::SceneObject*> stars;       // one star per star threshold, in Config's order
};

// The coverage meter at the top centre of a HUD panel (a stretched rectangle of a 720-unit
// canvas, such as the level panel's root), under the caption, fed by snow; marks at Config's
// pass and star thresholds (Config must be loaded).
CoverageMeterParts BuildCoverageMeter(engine::Transform* panel, Snow* snow);

// ---- Result popup ----------------------------------------------------------------------------------

struct ResultPopupOptions {
    engine::Camera* matchingCamera = nullptr;      // renders the snow field into its texture
    int starCount = 3;                             // star images, 1 or more
    float pictureAspect = 0.0f;                    // width / height (0: the camera texture's)
    float showDuration = 0.3f;                     // fade-in seconds
    float hideDuration = 0.3f;                     // fade-out seconds
    int sortOrder = 20;                            // above the level panel
};

struct ResultPopupParts {
    LevelResultPopup* popup = nullptr;             // the component, on root
    engine::SceneObject* root = nullptr;           // the popup's canvas object (left hidden)
    engine::CanvasGroup* group = nullptr;
    engine::UiRaycaster* raycaster = nullptr;      // the popup's receiver
    engine::SceneObject* card = nullptr;
    engine::Text* percentage = nullptr;
    SlideProgressBar* bar = nullptr;
    std::vector<engine::SceneObject*> stars;       // filled stars, over their outlines
    engine::RawImage* before = nullptr;            // start picture
    engine::RawImage* after = nullptr;             // current picture
    engine::Text* beforeLabel = nullptr;
    engine::Text* afterLabel = nullptr;
    engine::Button* continueButton = nullptr;
};

// The result popup, wired to its camera and left hidden. ArgumentError for a star count below 1.
ResultPopupParts BuildResultPopup(const ResultPopupOptions& options);

}  // namespace Snowpaint
