// game/Snow.cpp - the snow canvas and its coverage measure (see Snow.h)
#include "game/Snow.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "game/Config.h"
#include "game/SnowShaders.h"
#include "runtime/Errors.h"
#include "runtime/Random.h"

namespace Snowpaint {

namespace {

const int kDrawMaskTexId = engine::Shader::PropertyToID("_DrawMaskTex");
const int kNormalMapId = engine::Shader::PropertyToID("_NormalMap");
const int kSurfaceTexId = engine::Shader::PropertyToID(SnowShaders::SurfaceCache);

// The loaded tuning asset; the snow cannot paint or judge without it.
const Configuration::Config& Tuning() {
    const Configuration::Config* config = Configuration::Config::Instance();
    if (config == nullptr) throw runtime::InvalidOperationError("Snow: the \"Config\" settings asset is not loaded.");
    return *config;
}

// "list[index]" with the texture's name when it has one, for messages.
std::string DrawingName(const char* listName, int index, const engine::Texture* texture) {
    std::string name = std::string(listName) + "[" + std::to_string(index) + "]";
    if (texture != nullptr && !texture->Name().empty()) name += " ('" + texture->Name() + "')";
    return name;
}

// "W x H".
std::string SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// The live texture of a drawing list entry, or an ArgumentError naming the list and index when
// it is missing, empty or too small to hold a drawing.
engine::Texture& DrawingAt(const std::vector<engine::Ref<engine::Texture>>& list, const char* listName, int index) {
    engine::Texture* texture = list[static_cast<std::size_t>(index)].Get();
    if (texture == nullptr || !texture->HasPixels())
        throw runtime::ArgumentError("Snow: " + DrawingName(listName, index, texture) + " is missing or has no pixels.");
    if (texture->Width() < Snow::MinDrawingSide || texture->Height() < Snow::MinDrawingSide)
        throw runtime::ArgumentError("Snow: " + DrawingName(listName, index, texture) + " is " +
                                     SizeText(texture->Width(), texture->Height()) + " pixels; a drawing needs at least " +
                                     SizeText(Snow::MinDrawingSide, Snow::MinDrawingSide) + ".");
    return *texture;
}

}  // namespace

// ---- Shared by every instance --------------------------------------------------------------

const engine::GameSeconds Snow::DeltaTimeProgress{0.5};
const int Snow::BrushPositionId = engine::Shader::PropertyToID("_BrushPos");
const int Snow::BrushSizeId = engine::Shader::PropertyToID("_BrushSize");

// ---- Hooks ---------------------------------------------------------------------------------

// Both brushes share the shader and differ in size.
void Snow::OnCreate() {
    const Configuration::Config& config = Tuning();
    if (!drawShader) throw runtime::NullReferenceError("Snow: drawShader is not set; strokes would paint nothing.");
    drawMaterial = std::make_unique<engine::Material>(drawShader.Get());
    drawMaterial->SetName("Snow draw brush");
    drawMaterial->SetFloat(BrushSizeId, config.DrawBrushSize());
    progressMaterial = std::make_unique<engine::Material>(drawShader.Get());
    progressMaterial->SetName("Snow progress brush");
    progressMaterial->SetFloat(BrushSizeId, config.ProgressBrushSize());
}

void Snow::OnDestroy() {
    StopAllTasks();
    ReleaseTextures();
}

// ---- Level ---------------------------------------------------------------------------------

// Checks the content first, the solid drawing read at canvas size included, so a refused call
// leaves the previous level as it was.
void Snow::Init(int levelNumber, bool isUndo) {
    const int drawings = CheckDrawingLists();
    engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>();
    engine::Material* material = renderer->Material();
    const auto [width, height] = CanvasSize();
    int index = currentLineartIndex;
    if (!isUndo) index = levelNumber >= 0 && levelNumber < drawings ? levelNumber : runtime::Random::Range(0, drawings);
    if (index < 0 || index >= drawings) index = 0;  // an undo before any level: the first drawing
    engine::Texture& dotted = DrawingAt(dottedLinearts, "dottedLinearts", index);
    engine::Texture& solid = DrawingAt(solidLinearts, "solidLinearts", index);
    auto read = std::make_unique<engine::Texture2D>(width, height, engine::TextureFormat::RGBA32, false);
    read->SetName("Snow read-back");
    std::vector<int> opaque = ReadOpaquePixels(solid, *read);
    if (opaque.empty()) throw runtime::ArgumentError(NoOpaquePixelMessage(index, solid, width, height));

    progress = 0.0f;
    isDone = false;
    ReleaseTextures();
    maskTexture = NewPainting(width, height);
    maskTexture->SetName("Snow melt mask");
    surfaceTexture = std::make_unique<engine::Texture2D>(width, height, engine::TextureFormat::RGBA32, false);
    surfaceTexture->SetName("Snow surface");
    surfaceTexture->SetWrapMode(engine::TextureWrapMode::Clamp);
    engine::MaterialPropertyBlock overrides;
    renderer->GetPropertyBlock(overrides);
    overrides.SetTexture(kDrawMaskTexId, maskTexture.get());
    overrides.SetTexture(kSurfaceTexId, surfaceTexture.get());
    renderer->SetPropertyBlock(overrides);
    progressTexture = NewPainting(width, height);
    progressTexture->SetName("Snow coverage");
    readTexture = std::move(read);
    readRect = engine::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));

    currentLineartIndex = index;
    material->SetMainTexture(&dotted);
    ComposeSurface(engine::PixelRect::Whole(width, height));
    lineartPixels = std::move(opaque);
    filledLineartPixelsCount = static_cast<int>(lineartPixels.size());

    StopAllTasks();
    StartTask(CalcProgress());
}

// Every pair, as Init would check the one it plays; the first fault found is raised.
void Snow::CheckDrawings() const {
    const int drawings = CheckDrawingLists();
    const auto [width, height] = CanvasSize();
    engine::Texture2D read(width, height, engine::TextureFormat::RGBA32, false);
    for (int index = 0; index < drawings; ++index) {
        DrawingAt(dottedLinearts, "dottedLinearts", index);
        const engine::Texture& solid = DrawingAt(solidLinearts, "solidLinearts", index);
        if (ReadOpaquePixels(solid, read).empty())
            throw runtime::ArgumentError(NoOpaquePixelMessage(index, solid, width, height));
    }
}

// Paints first, then judges by the last measure (what was just painted counts from the next one).
void Snow::UpdateProgress(engine::Vector3 position, std::optional<engine::Vector3> prevPosition) {
    Draw(position, prevPosition);
    if (isDone) return;
    const Configuration::Config& config = Tuning();
    if (progress > config.ProgressToAutoCompleteLevel()) {
        isDone = true;
        onLevelCompleted();
    } else if (progress > config.MinProgressToPassLevel()) {
        onLevelPassed();
    }
}

int Snow::GetCollectedStars() const { return Tuning().GetCollectedStars(progress); }

// ---- Canvas --------------------------------------------------------------------------------

// Local x and y over the collider's size, centred on the local origin.
engine::Vector2 Snow::WorldToUv(engine::Vector3 world) const {
    const engine::Vector3 local = transform()->WorldToLocalMatrix().MultiplyPoint3x4(world);
    const engine::BoxCollider* collider = GetComponent<engine::BoxCollider>();
    if (collider == nullptr) throw runtime::NullReferenceError("Snow: the snow object has no BoxCollider.");
    const engine::Vector3 size = collider->Size();
    return {local.x / size.x + 0.5f, local.y / size.y + 0.5f};
}

// ---- Painting ------------------------------------------------------------------------------

// Each painting is copied into a borrowed texture and brushed back into place.
void Snow::Draw(engine::Vector3 point, std::optional<engine::Vector3> prevPoint) {
    // No level yet, or creation failed (and was reported): nothing to melt.
    if (!maskTexture || !progressTexture || !drawMaterial || !progressMaterial) return;
    const engine::Vector2 uv = WorldToUv(point);
    const engine::Vector2 previous = prevPoint ? WorldToUv(*prevPoint) : uv;
    const engine::Vector4 brush(uv.x, uv.y, previous.x, previous.y);
    drawMaterial->SetVector(BrushPositionId, brush);
    progressMaterial->SetVector(BrushPositionId, brush);

    engine::RenderTexture* temporary =
        engine::RenderTexture::GetTemporary(maskTexture->Width(), maskTexture->Height(), 0, engine::RenderTextureFormat::Default);
    temporary->DiscardContents();
    engine::Graphics::Blit(maskTexture.get(), temporary);
    maskTexture->DiscardContents();
    engine::Graphics::Blit(temporary, maskTexture.get(), drawMaterial.get(), 0);

    temporary->DiscardContents();
    engine::Graphics::Blit(progressTexture.get(), temporary);
    progressTexture->DiscardContents();
    engine::Graphics::Blit(temporary, progressTexture.get(), progressMaterial.get(), 0);
    engine::RenderTexture::ReleaseTemporary(temporary);

    // The melt changed only inside the melt brush's box: the look changes nowhere else.
    const float radius = 0.5f * drawMaterial->GetFloat(BrushSizeId);
    if (radius > 0.0f)
        ComposeSurface(engine::PixelRect::FromUv(std::min(uv.x, previous.x) - radius, std::min(uv.y, previous.y) - radius,
                                                 std::max(uv.x, previous.x) + radius, std::max(uv.y, previous.y) + radius,
                                                 surfaceTexture->Width(), surfaceTexture->Height()));
}

// The renderer's material and overrides are the look's inputs, as when the field is drawn.
void Snow::ComposeSurface(const engine::PixelRect& rect) {
    engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>();
    if (!surfaceTexture || renderer == nullptr || renderer->Material() == nullptr) return;
    engine::MaterialPropertyBlock overrides;
    renderer->GetPropertyBlock(overrides);
    SnowShaders::ComposeSurface(*renderer->Material(), &overrides, *surfaceTexture, rect);
    const engine::PixelRect changed = rect.ClippedTo(surfaceTexture->Width(), surfaceTexture->Height());
    if (!changed.IsEmpty()) onSurfaceComposed(changed);
}

std::unique_ptr<engine::RenderTexture> Snow::NewPainting(int width, int height) const {
    auto painting = std::make_unique<engine::RenderTexture>(width, height, 0, engine::RenderTextureFormat::Default);
    painting->Create();
    engine::Graphics::SetRenderTarget(painting.get());
    engine::Graphics::ClearRenderTarget(true, true, engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    engine::Graphics::SetRenderTarget(nullptr);
    return painting;
}

// A scaled copy of the drawing through a borrowed texture of into's size, read back into
// `into` like the coverage; the indices of the pixels whose alpha is above zero.
std::vector<int> Snow::ReadOpaquePixels(const engine::Texture& solid, engine::Texture2D& into) {
    const int width = into.Width(), height = into.Height();
    engine::RenderTexture* temporary =
        engine::RenderTexture::GetTemporary(width, height, 0, engine::RenderTextureFormat::ARGB32);
    temporary->DiscardContents();
    engine::Graphics::Blit(&solid, temporary);
    engine::Graphics::SetRenderTarget(temporary);
    into.ReadPixels(engine::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    into.Apply();
    engine::Graphics::SetRenderTarget(nullptr);
    engine::RenderTexture::ReleaseTemporary(temporary);

    std::vector<int> opaque;
    const engine::Color32* pixels = std::as_const(into).Data();
    const int count = width * height;
    for (int i = 0; i < count; ++i)
        if (pixels[i].a > 0) opaque.push_back(i);
    return opaque;
}

// The lists are there and pair up, the object has its renderer; the number of drawings.
int Snow::CheckDrawingLists() const {
    const int drawings = static_cast<int>(dottedLinearts.size());
    if (drawings == 0) throw runtime::ArgumentError("Snow: dottedLinearts is empty; a level needs a drawing.");
    if (solidLinearts.size() != dottedLinearts.size())
        throw runtime::ArgumentError("Snow: dottedLinearts and solidLinearts differ in length (" + std::to_string(drawings) +
                                     " and " + std::to_string(solidLinearts.size()) + ").");
    if (GetComponent<engine::MeshRenderer>() == nullptr)
        throw runtime::NullReferenceError("Snow: the snow object has no MeshRenderer.");
    return drawings;
}

// The size of the material's "_NormalMap"; ArgumentError when there is none or it is too small
// to measure a drawing on.
std::pair<int, int> Snow::CanvasSize() const {
    const engine::Material* material = GetComponent<engine::MeshRenderer>()->Material();
    const engine::Texture* normalMap = material != nullptr ? material->GetTexture(kNormalMapId) : nullptr;
    if (normalMap == nullptr || normalMap->Width() <= 0 || normalMap->Height() <= 0)
        throw runtime::ArgumentError("Snow: the snow material has no \"_NormalMap\"; its size sets the canvas size.");
    if (normalMap->Width() < MinDrawingSide || normalMap->Height() < MinDrawingSide)
        throw runtime::ArgumentError("Snow: the snow material's \"_NormalMap\" is " +
                                     SizeText(normalMap->Width(), normalMap->Height()) +
                                     " pixels; the canvas needs at least " + SizeText(MinDrawingSide, MinDrawingSide) + ".");
    return {normalMap->Width(), normalMap->Height()};
}

// Why a solid drawing without an opaque pixel at canvas size is refused.
std::string Snow::NoOpaquePixelMessage(int index, const engine::Texture& solid, int width, int height) {
    return "Snow: " + DrawingName("solidLinearts", index, &solid) + " has no opaque pixel at the canvas size (" +
           SizeText(width, height) + "); its coverage could never pass the level.";
}

void Snow::ReleaseTextures() {
    maskTexture.reset();
    progressTexture.reset();
    readTexture.reset();
    surfaceTexture.reset();
}

// ---- Measuring -----------------------------------------------------------------------------

engine::FrameTask Snow::CalcProgress() {
    while (true) {
        MeasureOnce();
        co_await DeltaTimeProgress;
    }
}

// Init refuses a drawing without an opaque pixel; the guard keeps the measure from 0/0 anyway.
void Snow::MeasureOnce() {
    if (!progressTexture || !readTexture) return;
    engine::Graphics::SetRenderTarget(progressTexture.get());
    readTexture->ReadPixels(readRect, 0, 0);
    readTexture->Apply();
    engine::Graphics::SetRenderTarget(nullptr);
    if (filledLineartPixelsCount == 0) {
        progress = 0.0f;
        return;
    }
    const engine::Color32* pixels = std::as_const(*readTexture).Data();
    int covered = 0;
    for (const int i : lineartPixels) covered += pixels[i].r > 0 ? 1 : 0;
    progress = static_cast<float>(covered) / static_cast<float>(filledLineartPixelsCount);
}

}  // namespace Snowpaint
