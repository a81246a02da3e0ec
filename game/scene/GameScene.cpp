// game/scene/GameScene.cpp - the level scene's objects, looks and wiring
#include "game/scene/GameScene.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/graphics/AssetStore.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Shader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/DataFolders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/device/ViewShake.h"
#include "game/PlayableArea.h"
#include "game/SnowShaders.h"
#include "game/scene/FieldView.h"
#include "game/scene/FieldBackdrop.h"
#include "game/scene/SceneEffects.h"
#include "game/scene/SceneSound.h"
#include "game/ui/FitCanvasScaler.h"
#include "runtime/Errors.h"

namespace Snowpaint {

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

constexpr float kFieldThickness = 0.1f;           // the snow collider's depth, world units
constexpr float kGroundDrop = 0.01f;              // the ground collider's top below the field's
constexpr int kGroundTiles = 4;                   // field-sized tiles of ground on each side
constexpr Color kSky{0.80f, 0.87f, 0.95f, 1.0f};  // behind the far end of the ground

// ---- Content -----------------------------------------------------------------------------------

// A texture file of the content folder; IOError naming the file when it is missing or bad.
engine::Texture2D* LoadTexture(const std::filesystem::path& file) {
    if (!std::filesystem::is_regular_file(file))
        throw runtime::IOError("Missing asset '" + file.string() + "'");
    return engine::Texture2D::LoadFromFile(file.string());
}

// A material of a registered shader; InvalidOperationError when the shader is not linked in.
engine::Material* NewMaterial(const char* shaderName) {
    engine::Shader* shader = engine::Shader::Find(shaderName);
    if (shader == nullptr) throw runtime::InvalidOperationError(std::string("Shader '") + shaderName + "' is not registered");
    return engine::NewAsset<engine::Material>(shader);
}

// ---- Field and ground --------------------------------------------------------------------------

// A quad lying in the x-z plane facing up: local x-y of the object map to world x and z.
engine::SceneObject* NewLyingQuad(const std::string& name, float side, engine::Mesh*& mesh) {
    engine::SceneObject* object = engine::SceneObject::Create(name);
    object->transform()->SetRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    mesh = engine::NewAsset<engine::Mesh>(name);
    mesh->SetQuad(side, side);
    object->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    return object;
}

// The snow field with its canvas; Snow is added while the object is inactive, so it is created
// with its references in place.
void BuildField(GameSceneParts& parts, const GameSceneOptions& options, engine::Texture2D* normal,
                engine::Texture2D* albedo) {
    engine::Mesh* mesh = nullptr;
    engine::SceneObject* field = NewLyingQuad("SnowField", options.fieldSize, mesh);
    field->SetActive(false);
    field->SetLayer(kBackdropLayer);
    engine::Material* surface = NewMaterial(SnowShaders::Surface);
    surface->SetTexture("_NormalMap", normal);
    surface->SetTexture("_SnowTex", albedo);
    field->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(surface);
    field->AddComponent<engine::BoxCollider>()->SetSize(Vector3(options.fieldSize, options.fieldSize, kFieldThickness));
    field->AddComponent<PlayableArea>();
    parts.snow = field->AddComponent<Snow>();
    parts.snow->drawShader = engine::Shader::Find(SnowShaders::Brush);
    for (engine::Texture2D* texture : parts.dotted) parts.snow->dottedLinearts.emplace_back(texture);
    for (engine::Texture2D* texture : parts.solid) parts.snow->solidLinearts.emplace_back(texture);
    field->SetActive(true);
    parts.field = field;
}

// The lit snow of the surface shader baked once into a tile (no drawing, no melt), drawn unlit:
// the same colours as the field's own snow at a fraction of the cost per pixel, which matters
// since the ground covers most of the screen.
engine::Material* BakedSnowMaterial(engine::Texture2D* normal, engine::Texture2D* albedo) {
    engine::Material* surface = NewMaterial(SnowShaders::Surface);
    surface->SetTexture("_NormalMap", normal);
    surface->SetTexture("_SnowTex", albedo);
    auto* tile = engine::NewAsset<engine::RenderTexture>(normal->Width(), normal->Height());
    tile->Create();
    tile->SetWrapMode(engine::TextureWrapMode::Repeat);
    engine::Graphics::Blit(nullptr, tile, surface, 0);
    engine::Material* unlit = NewMaterial("Unlit/Texture");
    unlit->SetMainTexture(tile);
    return unlit;
}

// Snow all around the field (the same lit grain, tiled in field-sized tiles so it meets the
// field without a seam) and a collider a hair below the field's top: a finger beyond the field
// still finds the scene, but the aim is playable only over the field.
void BuildGround(const GameSceneOptions& options, engine::Texture2D* normal, engine::Texture2D* albedo) {
    const float tiles = static_cast<float>(2 * kGroundTiles + 1);
    engine::Mesh* mesh = nullptr;
    engine::SceneObject* ground = NewLyingQuad("Ground", options.fieldSize * tiles, mesh);
    ground->transform()->SetPosition(Vector3(0.0f, -0.02f, 0.0f));
    std::vector<Vector2> uv = mesh->Uv();
    for (Vector2& point : uv) point = point * tiles - Vector2(static_cast<float>(kGroundTiles), static_cast<float>(kGroundTiles));
    mesh->SetUv(uv);
    ground->SetLayer(kBackdropLayer);
    auto* renderer = ground->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(BakedSnowMaterial(normal, albedo));
    renderer->SetSortingOrder(-1);  // under the field, also where nothing tests depth

    engine::SceneObject* floor = engine::SceneObject::Create("GroundCollider");
    const float depth = 1.0f;
    floor->transform()->SetPosition(Vector3(0.0f, kFieldThickness * 0.5f - kGroundDrop - depth * 0.5f, 0.0f));
    floor->AddComponent<engine::BoxCollider>()->SetSize(Vector3(options.fieldSize * tiles, depth, options.fieldSize * tiles));
}

// ---- Cameras -----------------------------------------------------------------------------------

// The main camera at a slant over the field, refitted to the screen by FieldView. The field and
// the ground are left to FieldBackdrop, whose copy of them lies in the screen before the camera
// draws, so the camera clears depth only.
engine::Camera* BuildMainCamera(engine::Transform* streamStart, float fieldSize) {
    engine::SceneObject* eye = engine::SceneObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->SetActive(false);
    engine::Camera* camera = eye->AddComponent<engine::Camera>();
    camera->SetFieldOfView(42.0f);
    camera->SetNearClipPlane(0.5f);
    camera->SetFarClipPlane(200.0f);
    camera->SetClearFlags(engine::CameraClearFlags::Depth);
    camera->SetBackgroundColor(kSky);
    camera->SetCullingMask(~((1 << kBackdropLayer) | (1 << kOverlayLayer)));
    auto* view = eye->AddComponent<FieldView>();
    view->streamStart = streamStart;
    view->fieldSize = fieldSize;

    engine::SceneObject* backdropEye = engine::SceneObject::Create("BackdropCamera", eye->transform());
    engine::Camera* backdrop = backdropEye->AddComponent<engine::Camera>();
    backdrop->SetClearFlags(engine::CameraClearFlags::SolidColor);
    backdrop->SetCullingMask(1 << kBackdropLayer);
    backdrop->SetEnabled(false);
    eye->AddComponent<FieldBackdrop>()->backdropCamera = backdrop;
    eye->AddComponent<ViewShake>();   // a vibration with no controller to rumble shakes the view
    eye->SetActive(true);
    return camera;
}

// Straight above the field, exactly covering it, into its own texture; switched off so it
// renders only when the popup asks for a picture. Effects are left out.
engine::Camera* BuildSnapshotCamera(const GameSceneOptions& options, engine::RenderTexture*& texture) {
    engine::SceneObject* eye = engine::SceneObject::Create("SnapshotCamera");
    eye->transform()->SetPositionAndRotation(Vector3(0.0f, options.fieldSize, 0.0f),
                                             engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    engine::Camera* camera = eye->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(options.fieldSize * 0.5f);
    camera->SetNearClipPlane(0.1f);
    camera->SetFarClipPlane(options.fieldSize * 2.0f);
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color(0.96f, 0.97f, 1.0f, 1.0f));
    camera->SetCullingMask(~((1 << kEffectsLayer) | (1 << kOverlayLayer)));
    texture = engine::NewAsset<engine::RenderTexture>(options.snapshotSize, options.snapshotSize, 24);
    texture->Create();
    camera->SetTargetTexture(texture);
    camera->SetEnabled(false);
    return camera;
}

// ---- Particles ---------------------------------------------------------------------------------

// A particle system on its own object, on the effects layer, drawn with a texture.
engine::ParticleSystem* NewParticles(const std::string& name, engine::Transform* parent, const char* shader,
                                     engine::Texture2D* texture) {
    engine::SceneObject* object = engine::SceneObject::Create(name, parent);
    object->SetLayer(kEffectsLayer);
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    engine::Material* material = NewMaterial(shader);
    material->SetMainTexture(texture);
    particles->SetSharedMaterial(material);
    return particles;
}

// The stream: PeeJet on a root object, its particles placed for the swapped storage.
void BuildStream(GameSceneParts& parts, engine::Texture2D* soft) {
    engine::SceneObject* origin = engine::SceneObject::Create("StreamStart");
    parts.streamStart = origin->transform();
    parts.stream = NewParticles("StreamParticles", nullptr, "Particles/Alpha Blended", soft);
    soft->SetFilterMode(engine::FilterMode::Point);
    PeeJet::ApplyStreamLook(*parts.stream);
    // Warmer and denser than the jet's default over near-white snow, so the arch reads as yellow.
    engine::ParticleSettings& look = parts.stream->Settings();
    look.startColor = Color(1.0f, 0.78f, 0.16f, 0.5f);
    look.startColorChoices = {Color(1.0f, 0.80f, 0.20f, 0.5f), Color(1.0f, 0.72f, 0.12f, 0.55f),
                              Color(1.0f, 0.88f, 0.42f, 0.45f)};
    // Along the arch: fuller and brighter over its middle, thinner and fainter towards the
    // landing, so its far end does not run past the aim and hide the dots ahead.
    look.colorAlongShapeEnabled = true;
    look.colorAlongShape.keys = {{0.0f, Color(0.9f, 0.8f, 0.7f, 0.55f)}, {0.3f, Color(1, 1, 1, 1)},
                                 {0.55f, Color(1, 1, 1, 0.9f)}, {0.8f, Color(0.97f, 0.95f, 0.9f, 0.3f)},
                                 {1.0f, Color(0.95f, 0.93f, 0.88f, 0.06f)}};
    look.sizeAlongShapeEnabled = true;
    look.sizeAlongShape.keys = {{0.0f, 0.85f}, {0.4f, 1.05f}, {0.75f, 0.6f}, {1.0f, 0.2f}};
    PeeJet::PlaceParticlesForSwappedStorage(*parts.stream);
    engine::SceneObject* jet = engine::SceneObject::Create("PeeJet");
    jet->SetActive(false);
    parts.peeJet = jet->AddComponent<PeeJet>();
    parts.peeJet->peeParticles = parts.stream;
    parts.peeJet->start = parts.streamStart;
    parts.peeJet->trajectoryHeight = 1.7f;
    parts.peeJet->particleMinSize = 0.13f;
    parts.peeJet->particleMaxSize = 0.2f;
    parts.peeJet->particleDisplacement = 0.075f;
    jet->SetActive(true);

    // Its shadow on the snow, drawn under the stream.
    engine::ParticleSystem* shade = NewParticles("StreamShadow", nullptr, "Particles/Alpha Blended", soft);
    engine::ParticleSettings& s = shade->Settings();
    s.playOnAwake = false;
    s.simulationSpace = engine::SimulationSpace::World;
    s.startLifetime = engine::MinMaxFloat(1.0f);
    s.startSpeed = engine::MinMaxFloat(0.0f);
    s.rateOverTime = 0.0f;
    s.maxParticles = 64;
    shade->SetSortingOrder(-1);
    auto* shadow = shade->Owner()->AddComponent<StreamShadow>();
    shadow->jet = parts.peeJet;
    shadow->shadow = shade;
    shadow->samples = s.maxParticles - 8;
}

// A few puffs of steam rising from the aim point where the snow melts: pale blue-grey, so they
// show against white snow as well as against the melt.
engine::SceneObject* BuildSteam(engine::Texture2D* steam) {
    engine::ParticleSystem* particles = NewParticles("SteamVfx", nullptr, "Particles/Alpha Blended", steam);
    particles->transform()->SetRotation(engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));  // +z points up
    engine::ParticleSettings& s = particles->Settings();
    s.simulationSpace = engine::SimulationSpace::World;
    s.shape = engine::ParticleShape::Cone;
    s.radius = 0.18f;
    s.angle = 14.0f;
    s.startLifetime = engine::MinMaxFloat(1.0f, 1.5f);
    s.startSpeed = engine::MinMaxFloat(0.7f, 1.1f);
    s.startSize = engine::MinMaxFloat(0.5f, 0.8f);
    s.startRotation = engine::MinMaxFloat(0.0f, 360.0f);
    s.angularVelocity = engine::MinMaxFloat(-40.0f, 40.0f);
    s.startColor = Color(0.52f, 0.58f, 0.70f, 1.0f);
    s.rateOverTime = 10.0f;
    s.maxParticles = 24;
    s.colorOverLifetimeEnabled = true;
    s.colorOverLifetime.keys = {{0.0f, Color(1, 1, 1, 0)}, {0.2f, Color(1, 1, 1, 1)}, {1.0f, Color(1, 1, 1, 0)}};
    s.sizeOverLifetimeEnabled = true;
    s.sizeOverLifetime.keys = {{0.0f, 0.5f}, {1.0f, 1.6f}};
    return particles->Owner();
}

// The splash where the stream lands: warm droplets thrown up and out that fall back, darker than
// the melt they land on and with pale highlights, so they read on yellow and on white.
engine::SceneObject* BuildSplash(engine::Texture2D* soft) {
    engine::ParticleSystem* particles = NewParticles("SplashVfx", nullptr, "Particles/Alpha Blended", soft);
    particles->transform()->SetRotation(engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    engine::ParticleSettings& s = particles->Settings();
    s.simulationSpace = engine::SimulationSpace::World;
    s.shape = engine::ParticleShape::Cone;
    s.radius = 0.12f;
    s.angle = 60.0f;
    s.startLifetime = engine::MinMaxFloat(0.25f, 0.45f);
    s.startSpeed = engine::MinMaxFloat(1.6f, 2.8f);
    s.startSize = engine::MinMaxFloat(0.09f, 0.17f);
    s.gravityModifier = 1.0f;
    s.startColorChoices = {Color(0.95f, 0.62f, 0.10f, 0.9f), Color(0.90f, 0.55f, 0.08f, 0.85f),
                           Color(1.0f, 0.95f, 0.75f, 0.9f)};
    s.rateOverTime = 110.0f;
    s.maxParticles = 64;
    s.sizeOverLifetimeEnabled = true;
    s.sizeOverLifetime.keys = {{0.0f, 1.0f}, {1.0f, 0.6f}};
    return particles->Owner();
}

// Paper bits in six bright colours, bursting above the field, drifting down and spinning; on the
// overlay layer, drawn over the interface (the result popup included) by a camera that follows
// the main one.
engine::SceneObject* BuildConfetti(engine::Texture2D* paper, float fieldSize, engine::Camera* mainCamera) {
    engine::ParticleSystem* particles = NewParticles("Confetti", nullptr, "Particles/Alpha Blended", paper);
    engine::SceneObject* object = particles->Owner();
    object->SetActive(false);
    object->SetLayer(kOverlayLayer);
    engine::SceneObject* eye = engine::SceneObject::Create("OverlayCamera", mainCamera->transform());
    engine::Camera* overlay = eye->AddComponent<engine::Camera>();
    overlay->SetClearFlags(engine::CameraClearFlags::Depth);
    overlay->SetCullingMask(1 << kOverlayLayer);
    overlay->SetEnabled(false);
    auto* above = object->AddComponent<AboveInterface>();
    above->camera = overlay;
    above->view = mainCamera;
    object->transform()->SetPosition(Vector3(0.0f, fieldSize * 0.55f, fieldSize * 0.1f));
    engine::ParticleSettings& s = particles->Settings();
    s.simulationSpace = engine::SimulationSpace::World;
    s.looping = false;
    s.duration = 1.2f;
    s.playOnAwake = true;
    s.shape = engine::ParticleShape::Sphere;
    s.radius = fieldSize * 0.45f;
    s.startLifetime = engine::MinMaxFloat(3.0f, 4.5f);
    s.startSpeed = engine::MinMaxFloat(0.4f, 1.6f);
    s.startSize = engine::MinMaxFloat(0.22f, 0.38f);
    s.startRotation = engine::MinMaxFloat(0.0f, 360.0f);
    s.angularVelocity = engine::MinMaxFloat(-420.0f, 420.0f);
    s.gravityModifier = 0.12f;
    s.startColorChoices = {Color(0.96f, 0.26f, 0.36f, 1.0f), Color(1.0f, 0.76f, 0.15f, 1.0f),
                           Color(0.20f, 0.74f, 0.42f, 1.0f), Color(0.18f, 0.56f, 0.96f, 1.0f),
                           Color(0.66f, 0.36f, 0.90f, 1.0f), Color(1.0f, 0.50f, 0.18f, 1.0f)};
    s.burstCount = 160;
    s.rateOverTime = 70.0f;
    s.maxParticles = 320;
    s.sizeOverLifetimeEnabled = true;
    s.sizeOverLifetime.keys = {{0.0f, 1.0f}, {0.85f, 1.0f}, {1.0f, 0.0f}};
    object->AddComponent<ConfettiBurst>();
    return object;
}

// ---- Hint --------------------------------------------------------------------------------------

// "Hold and drag" with a sweeping hand, low in the middle of the field, on a canvas without a
// ray-cast receiver so it never catches the pointer.
engine::SceneObject* BuildHint(engine::Texture2D* hand) {
    engine::SceneObject* root = engine::SceneObject::CreateWith<engine::RectTransform>("HintCanvas");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortOrder(5);
    canvas->SetReferenceResolution(Vector2(720.0f, 720.0f));
    root->AddComponent<FitCanvasScaler>();

    auto rect = [](engine::SceneObject* object, Vector2 anchor, Vector2 position, Vector2 size) {
        auto* r = static_cast<engine::RectTransform*>(object->transform());
        r->SetAnchors(anchor, anchor);
        r->SetPivot(Vector2(0.5f, 0.5f));
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(position);
        return r;
    };
    engine::SceneObject* group = engine::SceneObject::CreateWith<engine::RectTransform>("Hint", root->transform());
    rect(group, Vector2(0.5f, 0.34f), Vector2(0, 0), Vector2(420, 220));

    engine::SceneObject* label = engine::SceneObject::CreateWith<engine::RectTransform>("Label", group->transform());
    rect(label, Vector2(0.5f, 0.0f), Vector2(0, 16), Vector2(420, 64));
    auto* text = label->AddComponent<engine::Text>();
    text->SetText("Hold and drag");
    text->SetFontSize(44);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetWordWrap(false);
    text->SetColor(Color::white());
    text->SetRaycastTarget(false);
    AddTextEdge(label);

    engine::SceneObject* handObject = engine::SceneObject::CreateWith<engine::RectTransform>("Hand", group->transform());
    rect(handObject, Vector2(0.5f, 1.0f), Vector2(0, -70), Vector2(120, 120));
    auto* image = handObject->AddComponent<engine::Image>();
    image->SetTexture(hand);
    image->SetRaycastTarget(false);
    handObject->AddComponent<HintMotion>();
    return root;
}

}  // namespace

// ---- Drawings ----------------------------------------------------------------------------------

// Pairs NN_name_lineart.png with NN_name_shape.png, sorted by file name.
void LoadDrawings(const std::filesystem::path& folder, std::vector<engine::Texture2D*>& dotted,
                  std::vector<engine::Texture2D*>& solid) {
    static const std::string kDotted = "_lineart.png", kSolid = "_shape.png";
    std::map<std::string, std::filesystem::path> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > kDotted.size() && name.ends_with(kDotted))
            found[name.substr(0, name.size() - kDotted.size())] = entry.path();
    }
    if (error) throw runtime::IOError("Cannot read the drawings folder '" + folder.string() + "': " + error.message());
    if (found.empty()) throw runtime::IOError("No drawings (*" + kDotted + ") in '" + folder.string() + "'");
    for (const auto& [stem, path] : found) {
        const std::filesystem::path pair = folder / (stem + kSolid);
        if (!std::filesystem::is_regular_file(pair))
            throw runtime::IOError("Drawing '" + path.string() + "' has no solid shape '" + pair.string() + "'");
        dotted.push_back(LoadTexture(path));
        solid.push_back(LoadTexture(pair));
    }
}

// ---- Scene -------------------------------------------------------------------------------------

// Content first (so a missing file stops the build before anything exists), then the objects,
// then the controller.
GameSceneParts BuildGameScene(const GameSceneOptions& options) {
    const std::filesystem::path assets =
        options.assets.empty() ? engine::DataFolders::ReadOnlyDataFolder() : options.assets;
    GameSceneParts parts;
    engine::Texture2D* normal = LoadTexture(assets / "textures/snow_normal.png");
    engine::Texture2D* albedo = LoadTexture(assets / "textures/snow_albedo.png");
    engine::Texture2D* soft = LoadTexture(assets / "textures/particle_soft.png");
    engine::Texture2D* steam = LoadTexture(assets / "textures/steam.png");
    engine::Texture2D* paper = LoadTexture(assets / "textures/confetti.png");
    // A paper bit is the whole picture: its edges must not blend with the opposite edge (and a
    // clamped texture of any size takes the renderer's integer path).
    paper->SetWrapMode(engine::TextureWrapMode::Clamp);
    engine::Texture2D* hand = LoadTexture(assets / "textures/hand_hint.png");
    LoadDrawings(assets / "drawings", parts.dotted, parts.solid);

    engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    BuildStream(parts, soft);
    parts.camera = BuildMainCamera(parts.streamStart, options.fieldSize);
    parts.snapshotCamera = BuildSnapshotCamera(options, parts.snapshotTexture);
    BuildGround(options, normal, albedo);
    BuildField(parts, options, normal, albedo);
    parts.camera->GetComponent<FieldBackdrop>()->snow = parts.snow;

    parts.crosshair = BuildCrosshair({.camera = parts.camera, .steamVfx = BuildSteam(steam), .splashVfx = BuildSplash(soft)});
    parts.levelPanel = BuildLevelPanel();
    parts.coverageMeter = BuildCoverageMeter(parts.levelPanel.root->transform(), parts.snow);
    parts.resultPopup = BuildResultPopup({.matchingCamera = parts.snapshotCamera});
    parts.confetti = BuildConfetti(paper, options.fieldSize, parts.camera);
    parts.hint = BuildHint(hand);

    engine::SceneObject* input = engine::SceneObject::Create("Input");
    parts.input = input->AddComponent<StickInput>();

    engine::SceneObject* controller = engine::SceneObject::Create("Game");
    controller->SetActive(false);
    parts.game = controller->AddComponent<Game>();
    parts.game->input = parts.input;
    parts.game->crosshair = parts.crosshair.crosshair;
    parts.game->peeJet = parts.peeJet;
    parts.game->snow = parts.snow;
    parts.game->levelPanel = parts.levelPanel.panel;
    parts.game->resultPopup = parts.resultPopup.popup;
    parts.game->confetti = parts.confetti;
    parts.game->hint = parts.hint;
    controller->SetActive(true);
    parts.sound = AddSceneSound(parts, assets / "sounds");
    return parts;
}

}  // namespace Snowpaint
