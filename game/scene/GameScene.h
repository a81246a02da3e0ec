// game/scene/GameScene.h - builds the whole level scene in code
//
// BuildGameScene() fills the active scene with everything a level needs and returns the parts:
//   - the main camera, looking down at the snow at 55 degrees and refitted to every screen shape
//     by FieldView (the field always whole on screen, room above for the caption and below for
//     the done button; the field and the ground around it are its backdrop, see FieldBackdrop.h),
//     and a snapshot camera straight above the field that renders into its
//     own render texture for the result popup's pictures;
//   - the snow field: a flat quad (10 x 10 world units, lying in the x-z plane, its canvas top
//     away from the viewer) with the snow surface material ("_NormalMap" = snow_normal.png,
//     "_SnowTex" = snow_albedo.png), a box collider, PlayableArea and Snow with the drawings of
//     assets/drawings (*_lineart.png dotted and *_shape.png solid, in file-name order); around
//     it a wide ground of the same snow with a collider just below the field's top face, so a
//     finger off the field still steers the aim but the aim is playable only over the field;
//   - the stream: PeeJet with its particle system placed for the swapped (x, z, y) storage, its
//     origin just below the bottom of the view, a little right of its centre;
//   - the crosshair (with steam and splash particles at the aim point), the level panel with the
//     coverage meter under its caption and the result popup from game/ui/HudBuilder.h; the
//     confetti (paper bits in six colours, falling and spinning); the hint ("Hold and drag" with
//     a hand); the event system; the input;
//   - the level controller Game, wired to all of them and switched on, which starts the
//     stored level; last, the sound listener (SceneSound, sounds from assets/sounds).
// Config::Init() must have run. A missing or unreadable asset raises runtime::IOError naming
// the file; no drawing at all is an IOError too. Effects (stream, steam, splash) are
// on kEffectsLayer, which the snapshot camera does not render; the confetti is on kOverlayLayer,
// drawn over the interface (see AboveInterface in SceneEffects.h). Main thread only.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "game/Crosshair.h"
#include "game/Game.h"
#include "game/LevelPanel.h"
#include "game/LevelResultPopup.h"
#include "game/PeeJet.h"
#include "game/Snow.h"
#include "game/StickInput.h"
#include "game/ui/HudBuilder.h"

namespace Snowpaint {

struct GameSceneOptions {
    std::filesystem::path assets;        // content folder (empty: the read-only data folder)
    float fieldSize = 10.0f;             // side of the square snow field, world units
    int snapshotSize = 256;              // side of the popup pictures' render texture, pixels
};

struct GameSceneParts {
    Game* game = nullptr;                          // the level controller
    engine::Camera* camera = nullptr;              // main camera
    engine::Camera* snapshotCamera = nullptr;      // renders the field for the popup
    engine::RenderTexture* snapshotTexture = nullptr;
    Snow* snow = nullptr;
    engine::SceneObject* field = nullptr;          // the snow field's object
    PeeJet* peeJet = nullptr;
    engine::ParticleSystem* stream = nullptr;      // the stream's particles
    engine::Transform* streamStart = nullptr;      // the stream's origin
    StickInput* input = nullptr;
    CrosshairParts crosshair;
    LevelPanelParts levelPanel;
    CoverageMeterParts coverageMeter;              // under the caption, in the level panel
    ResultPopupParts resultPopup;
    engine::SceneObject* confetti = nullptr;
    engine::SceneObject* hint = nullptr;
    std::vector<engine::Texture2D*> dotted;        // drawings as shown, one per level
    std::vector<engine::Texture2D*> solid;         // the same as solid shapes
    class SceneSound* sound = nullptr;             // the sound listener (game/scene/SceneSound.h)
};

// The layer of particle effects, left out of the popup's pictures.
constexpr int kEffectsLayer = 8;
// The layer of the field and the ground around it, drawn by FieldBackdrop instead of the main camera.
constexpr int kBackdropLayer = 9;
// The layer drawn over the interface (the confetti), by its own camera after the canvases.
constexpr int kOverlayLayer = 10;

// Builds the level scene into the active scene; see the file comment.
GameSceneParts BuildGameScene(const GameSceneOptions& options = {});

// The dotted and solid drawings of a folder, paired by name (NN_name_lineart.png with
// NN_name_shape.png) in file-name order. runtime::IOError when the folder holds none, when a
// drawing lacks its pair, or when a file cannot be read.
void LoadDrawings(const std::filesystem::path& folder, std::vector<engine::Texture2D*>& dotted,
                  std::vector<engine::Texture2D*>& solid);

}  // namespace Snowpaint
