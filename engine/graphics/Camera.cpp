// Camera: projection, coordinate conversions, sorting and drawing of renderers.
#include "engine/graphics/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/FrameLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/WorkerPool.h"

namespace engine {

namespace {

std::vector<Camera*>& CameraList() {
    static std::vector<Camera*> list;
    return list;
}

// Renders the cameras in the frame's camera step; hooked once, when the first camera appears.
void EnsureHooked() {
    static const bool hooked = [] {
        FrameLoop::AddHook(FramePhase::Render, [] { Camera::RenderAll(); }, FrameLoop::kRenderCameras, "cameras");
        return true;
    }();
    (void)hooked;
}

// Fills count 32-bit words with one pattern, eight bytes at a time.
void Fill32(void* row, std::uint32_t pattern, int count) {
    const std::uint64_t pair = (static_cast<std::uint64_t>(pattern) << 32) | pattern;
    auto* bytes = static_cast<unsigned char*>(row);
    int i = 0;
    for (; i + 2 <= count; i += 2) std::memcpy(bytes + static_cast<std::size_t>(i) * 4, &pair, 8);
    if (i < count) std::memcpy(bytes + static_cast<std::size_t>(i) * 4, &pattern, 4);
}

// Clears a pixel rectangle of the target, in bands of rows across the worker pool.
void ClearRect(RenderTexture& target, const Viewport& viewport, bool color, bool depth, Color value) {
    constexpr int kRows = 32;
    const Color32 packed = ToColor32(value);
    std::uint32_t colourBits = 0;
    std::memcpy(&colourBits, &packed, 4);
    const float far = 1.0f;
    std::uint32_t depthBits = 0;
    std::memcpy(&depthBits, &far, 4);
    // Detached here, before the bands write; a clear of the whole target need not copy first.
    const bool whole = viewport.x == 0 && viewport.y == 0 && viewport.width == target.Width() &&
                       viewport.height == target.Height();
    Color32* colourData = !color ? nullptr : (whole ? target.DataForOverwrite() : target.DataForDrawing());
    if (color && !whole) target.AddDamage(viewport.x, viewport.y, viewport.x + viewport.width, viewport.y + viewport.height);
    // A whole-target depth clear waits until something tests or writes depth in those rows; a
    // partial one settles only the waiting clears of its own rows (it writes part of them).
    float* depthData = nullptr;
    if (depth && whole) target.DeferDepthClear(far);
    else if (depth) depthData = target.DepthRows(viewport.y, viewport.y + viewport.height);
    // A depth-only clear of the whole target left nothing to write now: no batch for it.
    if (colourData == nullptr && depthData == nullptr) return;
    const int width = target.Width();
    const int bands = (viewport.height + kRows - 1) / kRows;
    Graphics::Workers().Run(bands, [&](int band) {
        const int y0 = viewport.y + band * kRows, y1 = std::min(viewport.y + viewport.height, y0 + kRows);
        for (int y = y0; y < y1; ++y) {
            const std::size_t at = static_cast<std::size_t>(y) * width + viewport.x;
            if (colourData != nullptr) Fill32(colourData + at, colourBits, viewport.width);
            if (depthData != nullptr) Fill32(depthData + at, depthBits, viewport.width);
        }
    });
}

// One renderer with its sort keys.
struct DrawItem {
    Renderer* renderer;
    bool transparent;   // queue above 2500
    int sortingLayer;
    int sortingOrder;
    int queue;
    float distance;     // squared distance to the eye
    std::size_t order;  // position in the enabled list
};

}  // namespace

// ---- Construction --------------------------------------------------------------------------

Camera::Camera(const Camera& other)
    : CopyableComponent<Camera>(other), orthographic(other.orthographic), orthographicSize(other.orthographicSize),
      fieldOfView(other.fieldOfView), nearClip(other.nearClip), farClip(other.farClip), clearFlags(other.clearFlags),
      background(other.background), cullingMask(other.cullingMask), depth(other.depth), rect(other.rect),
      target(other.target) {}

Camera::~Camera() {
    auto& list = CameraList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Camera::OnEnable() {
    EnsureHooked();
    auto& list = CameraList();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
    auto& list = CameraList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// ---- Target --------------------------------------------------------------------------------

void Camera::SetTargetTexture(RenderTexture* value) { target = Ref<RenderTexture>(value); }

RenderTexture& Camera::TargetOrScreen() const {
    RenderTexture* texture = target.Get();
    return texture != nullptr ? *texture : Graphics::Screen();
}

// The viewport rectangle in pixels, clipped to the target.
Rect Camera::PixelRect() const {
    const RenderTexture& texture = TargetOrScreen();
    const float w = static_cast<float>(texture.Width()), h = static_cast<float>(texture.Height());
    const float x0 = std::clamp(rect.XMin(), 0.0f, 1.0f) * w, x1 = std::clamp(rect.XMax(), 0.0f, 1.0f) * w;
    const float y0 = std::clamp(rect.YMin(), 0.0f, 1.0f) * h, y1 = std::clamp(rect.YMax(), 0.0f, 1.0f) * h;
    return Rect(std::round(x0), std::round(y0), std::round(x1) - std::round(x0), std::round(y1) - std::round(y0));
}

int Camera::PixelWidth() const { return static_cast<int>(PixelRect().width); }
int Camera::PixelHeight() const { return static_cast<int>(PixelRect().height); }

float Camera::Aspect() const {
    const Rect pixels = PixelRect();
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

// ---- Matrices ------------------------------------------------------------------------------

// The eye's pose without scale, mirrored into a view space that looks down -z.
Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform* t = transform();
    const Matrix4x4 cameraToWorld = Matrix4x4::TRS(t->Position(), t->Rotation(), Vector3(1.0f, 1.0f, 1.0f));
    return Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) * cameraToWorld.Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (orthographic)
        return Matrix4x4::Ortho(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize, orthographicSize,
                                nearClip, farClip);
    return Matrix4x4::Perspective(fieldOfView, aspect, nearClip, farClip);
}

// ---- Conversions ---------------------------------------------------------------------------

// x, y in 0..1 over the viewport; z the distance in front of the eye.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 viewPoint = WorldToCameraMatrix() * Vector4(world, 1.0f);
    const Vector4 clip = ProjectionMatrix() * viewPoint;
    if (clip.w == 0.0f) return Vector3(0.5f, 0.5f, -viewPoint.z);
    return Vector3(clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, -viewPoint.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

// The point at distance z in front of the eye on the line through the viewport point.
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float ndcX = viewport.x * 2.0f - 1.0f, ndcY = viewport.y * 2.0f - 1.0f;
    const float aspect = Aspect();
    float halfHeight = orthographicSize;
    if (!orthographic) halfHeight = viewport.z * std::tan(fieldOfView * 0.5f * kDeg2Rad);
    const Vector4 viewPoint(ndcX * halfHeight * aspect, ndcY * halfHeight, -viewport.z, 1.0f);
    const Vector4 world = WorldToCameraMatrix().Inverse() * viewPoint;
    return Vector3(world.x, world.y, world.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Rect pixels = PixelRect();
    return Vector3(pixels.width > 0.0f ? (screen.x - pixels.x) / pixels.width : 0.0f,
                   pixels.height > 0.0f ? (screen.y - pixels.y) / pixels.height : 0.0f, screen.z);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect pixels = PixelRect();
    return Vector3(pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z);
}

// From the near plane through the point (along the view direction when orthographic).
Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 onNear = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, nearClip));
    if (orthographic) return Ray(onNear, transform()->Forward());
    return Ray(onNear, onNear - transform()->Position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

// ---- Rendering -----------------------------------------------------------------------------

// Clear, then opaque renderers near to far, then transparent ones far to near, each group
// ordered first by sorting layer and order.
void Camera::Render() {
    RenderTexture& texture = TargetOrScreen();
    texture.EnsureCreated();
    const Rect pixels = PixelRect();
    RenderContext context;
    context.target = &texture;
    context.viewport = Viewport{static_cast<int>(pixels.x), static_cast<int>(pixels.y), static_cast<int>(pixels.width),
                                static_cast<int>(pixels.height)};
    if (context.viewport.width <= 0 || context.viewport.height <= 0) return;
    const bool clearColor = clearFlags == CameraClearFlags::Skybox || clearFlags == CameraClearFlags::SolidColor;
    const bool clearDepth = clearFlags != CameraClearFlags::Nothing;
    if (clearColor || clearDepth) ClearRect(texture, context.viewport, clearColor, clearDepth, background);

    context.view = WorldToCameraMatrix();
    context.projection = ProjectionMatrix();
    context.viewProjection = context.projection * context.view;
    context.cameraPosition = transform()->Position();
    context.camera = this;
    Graphics::SetViewProjection(context.view, context.projection);

    static std::vector<DrawItem> items;
    items.clear();
    const std::vector<Renderer*>& renderers = Renderer::Enabled();
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        Renderer* renderer = renderers[i];
        if (!renderer->IsActiveAndEnabled() || !renderer->IsAlive()) continue;
        if ((cullingMask & (1 << renderer->Owner()->Layer())) == 0) continue;
        const int queue = renderer->RenderQueue();
        const Vector3 offset = renderer->SortPoint() - context.cameraPosition;
        items.push_back({renderer, queue > 2500, renderer->SortingLayerID(), renderer->SortingOrder(), queue,
                         Vector3::Dot(offset, offset), i});
    }
    // Without a depth buffer everything is painted far to near.
    const bool paintersOrder = !texture.HasDepth();
    std::sort(items.begin(), items.end(), [paintersOrder](const DrawItem& a, const DrawItem& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.distance != b.distance) return (a.transparent || paintersOrder) ? a.distance > b.distance : a.distance < b.distance;
        return a.order < b.order;
    });
    for (const DrawItem& item : items) item.renderer->Draw(context);
}

// Ascending depth; ties keep the order in which cameras were enabled.
void Camera::RenderAll() {
    std::vector<Camera*> cameras = CameraList();
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* camera : cameras)
        if (camera->IsAlive() && camera->IsActiveAndEnabled()) camera->Render();
}

Camera* Camera::Main() {
    for (Camera* camera : CameraList())
        if (camera->IsActiveAndEnabled() && camera->Owner()->CompareTag("MainCamera")) return camera;
    for (Camera* camera : CameraList())
        if (camera->IsActiveAndEnabled()) return camera;
    return nullptr;
}

const std::vector<Camera*>& Camera::AllCameras() { return CameraList(); }

}  // namespace engine
