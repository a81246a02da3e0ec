// game/scene/FieldBackdrop.cpp - the field's and ground's picture, redrawn where it changed
#include "game/scene/FieldBackdrop.h"

#include <algorithm>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"

namespace Snowpaint {

namespace {

// The local position of texture coordinates (u, v) on a flat mesh whose coordinates vary
// linearly over it (a quad), from its first triangle; false when it has none.
bool LocalAtUv(const engine::Mesh& mesh, float u, float v, engine::Vector3& out) {
    const std::vector<engine::Vector3>& positions = mesh.Vertices();
    const std::vector<engine::Vector2>& uv = mesh.Uv();
    const std::vector<int>& triangles = mesh.GetTriangles(0);
    if (triangles.size() < 3 || uv.size() != positions.size()) return false;
    const auto a = static_cast<std::size_t>(triangles[0]), b = static_cast<std::size_t>(triangles[1]),
               c = static_cast<std::size_t>(triangles[2]);
    const engine::Vector2 e1 = uv[b] - uv[a], e2 = uv[c] - uv[a];
    const float det = e1.x * e2.y - e1.y * e2.x;
    if (det == 0.0f) return false;
    const float du = u - uv[a].x, dv = v - uv[a].y;
    const float s = (du * e2.y - dv * e2.x) / det, t = (e1.x * dv - e1.y * du) / det;
    out = positions[a] + (positions[b] - positions[a]) * s + (positions[c] - positions[a]) * t;
    return true;
}

}  // namespace

// ---- Hooks ---------------------------------------------------------------------------------

void FieldBackdrop::OnEnable() { StartTask(CopyEveryFrame()); }

void FieldBackdrop::OnDisable() { Listen(nullptr); }

void FieldBackdrop::OnDestroy() {
    if (engine::Camera* camera = backdropCamera.Get()) camera->SetTargetTexture(nullptr);
    backdrop.reset();
}

// ---- Picture -------------------------------------------------------------------------------

// Starts waiting, so the scene built after this component is in the first picture.
engine::FrameTask FieldBackdrop::CopyEveryFrame() {
    while (true) {
        co_await engine::NextFrame();
        Show();
    }
}

// The screen's own size decides the backdrop's; the camera's matrices decide its picture. A
// snow set (or replaced) since the last frame is listened to from now on and drawn whole.
void FieldBackdrop::Show() {
    const engine::Camera* eye = GetComponent<engine::Camera>();
    if (eye == nullptr || !backdropCamera) return;
    engine::RenderTexture& screen = engine::Graphics::Screen();
    const int width = screen.Width(), height = screen.Height();
    if (width <= 0 || height <= 0) return;
    const bool newSnow = snow.Get() != listening;
    if (newSnow) Listen(snow.Get());
    const engine::Matrix4x4 view = eye->ProjectionMatrix() * eye->WorldToCameraMatrix();
    if (newSnow || !backdrop || backdrop->Width() != width || backdrop->Height() != height || view != renderedView) {
        Refresh(*eye, width, height);
        renderedView = view;
        hasPending = false;
    } else if (hasPending) {
        Patch();
    }
    Restore(screen);
}

// Both marks must still be ours and both records complete for a partial copy; afterwards the
// screen equals the backdrop, and both records start again.
void FieldBackdrop::Restore(engine::RenderTexture& screen) {
    const bool partial = screenMark != 0 && screen.DamageMark() == screenMark && screen.DamageKnown() &&
                         backdropMark != 0 && backdrop->DamageMark() == backdropMark && backdrop->DamageKnown();
    if (partial) {
        restoreRegion = screen.Damage();
        restoreRegion.Merge(backdrop->Damage());
        engine::Graphics::CopyTexelsWithin(*backdrop, screen, restoreRegion);
        restoredTexels = restoreRegion.Area();
        ++partialRestores;
    } else {
        engine::Graphics::CopyTexels(*backdrop, screen);
        restoredTexels = static_cast<std::int64_t>(screen.Width()) * screen.Height();
        ++fullRestores;
    }
    screenMark = screen.MarkUndamaged();
    backdropMark = backdrop->MarkUndamaged();
}

// The backdrop camera takes the main camera's lens; its object follows the main camera's. No
// depth buffer: painted far to near, the ground (sorted first) under the field.
void FieldBackdrop::Refresh(const engine::Camera& eye, int width, int height) {
    engine::Camera* camera = backdropCamera.Get();
    if (!backdrop || backdrop->Width() != width || backdrop->Height() != height) {
        camera->SetTargetTexture(nullptr);
        backdrop = std::make_unique<engine::RenderTexture>(width, height, 0);
        backdrop->SetName("Field backdrop");
        backdrop->Create();
        camera->SetTargetTexture(backdrop.get());
    }
    camera->SetOrthographic(eye.Orthographic());
    camera->SetOrthographicSize(eye.OrthographicSize());
    camera->SetFieldOfView(eye.FieldOfView());
    camera->SetNearClipPlane(eye.NearClipPlane());
    camera->SetFarClipPlane(eye.FarClipPlane());
    camera->SetBackgroundColor(eye.BackgroundColor());
    camera->Render();
    ++renders;
}

// A quad of the field over the pending texels, one texel wider on every side (a screen pixel
// beside them samples them too), drawn the way the backdrop camera draws the field.
void FieldBackdrop::Patch() {
    hasPending = false;
    Snow* field = snow.Get();
    const engine::Camera* camera = backdropCamera.Get();
    if (field == nullptr || camera == nullptr || field->SurfaceTexture() == nullptr) return;
    auto* renderer = field->GetComponent<engine::MeshRenderer>();
    auto* filter = field->GetComponent<engine::MeshFilter>();
    if (renderer == nullptr || filter == nullptr || renderer->Material() == nullptr || filter->SharedMesh() == nullptr) return;
    const float w = static_cast<float>(field->SurfaceTexture()->Width()), h = static_cast<float>(field->SurfaceTexture()->Height());
    const float u0 = std::max(0.0f, static_cast<float>(pending.x0 - 1) / w), u1 = std::min(1.0f, static_cast<float>(pending.x1 + 1) / w);
    const float v0 = std::max(0.0f, static_cast<float>(pending.y0 - 1) / h), v1 = std::min(1.0f, static_cast<float>(pending.y1 + 1) / h);
    engine::Vector3 corners[4];
    const float cornerUv[4][2] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    for (int i = 0; i < 4; ++i)
        if (!LocalAtUv(*filter->SharedMesh(), cornerUv[i][0], cornerUv[i][1], corners[i])) return;
    patchMesh.SetVertices(corners, 4);
    patchMesh.SetUv({{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
    patchMesh.SetTriangles({0, 1, 2, 0, 2, 3});
    engine::MaterialPropertyBlock overrides;
    renderer->GetPropertyBlock(overrides);
    const engine::Matrix4x4 mvp =
        camera->ProjectionMatrix() * camera->WorldToCameraMatrix() * field->transform()->LocalToWorldMatrix();
    engine::Graphics::DrawMesh(*backdrop, engine::Viewport{0, 0, backdrop->Width(), backdrop->Height()}, patchMesh, 0, mvp,
                               *renderer->Material(), &overrides, 0);
    ++patches;
}

// Moves the subscription to another snow (or none).
void FieldBackdrop::Listen(Snow* field) {
    if (listening != nullptr) listening->onSurfaceComposed -= runtime::Bind(this, &FieldBackdrop::Snow_OnSurfaceComposed);
    listening = field;
    if (listening != nullptr) listening->onSurfaceComposed += runtime::Bind(this, &FieldBackdrop::Snow_OnSurfaceComposed);
}

// Changes of one frame are drawn together.
void FieldBackdrop::Snow_OnSurfaceComposed(engine::PixelRect texels) {
    if (!hasPending) {
        pending = texels;
        hasPending = true;
        return;
    }
    pending = {std::min(pending.x0, texels.x0), std::min(pending.y0, texels.y0), std::max(pending.x1, texels.x1),
               std::max(pending.y1, texels.y1)};
}

}  // namespace Snowpaint
