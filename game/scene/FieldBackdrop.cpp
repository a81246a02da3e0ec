// game/scene/GroundBackdrop.cpp - the ground's picture, refreshed when the view changes
#include "game/scene/GroundBackdrop.h"

#include "engine/graphics/Graphics.h"

namespace Snowpaint {

void GroundBackdrop::OnEnable() { StartTask(CopyEveryFrame()); }

// Starts waiting, so the scene built after this component is in the first picture.
engine::FrameTask GroundBackdrop::CopyEveryFrame() {
    while (true) {
        co_await engine::NextFrame();
        Show();
    }
}

// The screen's own size decides the backdrop's; the camera's matrices decide its picture.
void GroundBackdrop::Show() {
    const engine::Camera* eye = GetComponent<engine::Camera>();
    if (eye == nullptr || !groundCamera) return;
    engine::RenderTexture& screen = engine::Graphics::Screen();
    const int width = screen.Width(), height = screen.Height();
    if (width <= 0 || height <= 0) return;
    const engine::Matrix4x4 view = eye->ProjectionMatrix() * eye->WorldToCameraMatrix();
    if (!backdrop || backdrop->Width() != width || backdrop->Height() != height || view != renderedView) {
        Refresh(*eye, width, height);
        renderedView = view;
    }
    engine::Graphics::Blit(backdrop.get(), &screen);
}

void GroundBackdrop::OnDestroy() {
    if (engine::Camera* ground = groundCamera.Get()) ground->SetTargetTexture(nullptr);
    backdrop.reset();
}

// The ground camera takes the main camera's lens; its object follows the main camera's.
void GroundBackdrop::Refresh(const engine::Camera& eye, int width, int height) {
    engine::Camera* ground = groundCamera.Get();
    if (!backdrop || backdrop->Width() != width || backdrop->Height() != height) {
        ground->SetTargetTexture(nullptr);
        backdrop = std::make_unique<engine::RenderTexture>(width, height, 24);
        backdrop->SetName("Ground backdrop");
        backdrop->Create();
        ground->SetTargetTexture(backdrop.get());
    }
    ground->SetOrthographic(eye.Orthographic());
    ground->SetOrthographicSize(eye.OrthographicSize());
    ground->SetFieldOfView(eye.FieldOfView());
    ground->SetNearClipPlane(eye.NearClipPlane());
    ground->SetFarClipPlane(eye.FarClipPlane());
    ground->SetBackgroundColor(eye.BackgroundColor());
    ground->Render();
    ++renders;
}

}  // namespace Snowpaint
