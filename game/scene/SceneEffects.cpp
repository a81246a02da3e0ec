// game/scene/SceneEffects.cpp - the hint's hand motion, the confetti restart, the stream's
// shadow and drawing above the interface
#include "game/scene/SceneEffects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

namespace Snowpaint {

// Starts the sweep from the placed position.
void HintMotion::OnEnable() {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    if (rect == nullptr) return;
    if (!hasRest) {
        rest = rect->AnchoredPosition();
        hasRest = true;
    }
    clock = 0.0f;
    rect->SetAnchoredPosition(rest);
}

// A smooth side-to-side sweep with a slight dip in the middle, like a finger dragging.
void HintMotion::OnUpdate() {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    if (rect == nullptr || !hasRest || period <= 0.0f) return;
    clock += engine::Time::DeltaTime();
    const float phase = std::sin(clock / period * 6.2831853f);
    const float dip = -14.0f * (1.0f - phase * phase);
    rect->SetAnchoredPosition(engine::Vector2(rest.x + phase * distance * 0.5f, rest.y + dip));
}

// A fresh burst every time the confetti is shown.
void ConfettiBurst::OnEnable() {
    auto* particles = GetComponent<engine::ParticleSystem>();
    if (particles == nullptr) return;
    particles->Stop(engine::ParticleStopBehavior::StopEmittingAndClear);
    particles->Play();
}

// Stored curve points are (x, z, y) of the world point. Samples are spread evenly over the
// curve's points; a growing or shrinking curve casts a shorter shadow.
void StreamShadow::OnUpdate() {
    engine::ParticleSystem* particles = shadow.Get();
    const PeeJet* source = jet.Get();
    if (particles == nullptr || source == nullptr) return;
    particles->Clear();
    const std::vector<engine::Vector3>& curve = source->Trajectory();
    if (curve.empty() || samples < 1) return;
    const std::size_t last = curve.size() - 1;
    const int count = std::min<int>(samples, static_cast<int>(curve.size()));
    engine::EmitParams params;
    params.velocity = engine::Vector3::zero();
    for (int k = 0; k < count; ++k) {
        const std::size_t index = count > 1 ? last * static_cast<std::size_t>(k) / static_cast<std::size_t>(count - 1) : last;
        const engine::Vector3 stored = curve[index];
        const float height = std::max(0.0f, stored.z - groundHeight);
        params.position = engine::Vector3(stored.x + shiftPerHeight.x * height, groundHeight,
                                          stored.y + shiftPerHeight.y * height);
        params.startSize = size + sizePerHeight * height;
        engine::Color tint = color;
        tint.a = color.a / (1.0f + fadePerHeight * height);
        params.startColor = tint;
        particles->Emit(params, 1);
    }
}

// Between the canvases and the immediate GUI pass, so the layer lies over every canvas.
void AboveInterface::OnEnable() {
    if (hook != 0) return;
    hook = engine::FrameLoop::AddHook(engine::FramePhase::Render, [this] { Render(); },
                                      engine::FrameLoop::kRenderCanvases + 50, "above interface");
}

// Hidden, it draws nothing more.
void AboveInterface::OnDisable() {
    if (hook == 0) return;
    engine::FrameLoop::RemoveHook(hook);
    hook = 0;
}

// The main camera may be refitted at any time; its projection is copied just before drawing.
void AboveInterface::Render() {
    engine::Camera* drawing = camera.Get();
    if (drawing == nullptr) return;
    if (const engine::Camera* source = view.Get()) {
        drawing->SetOrthographic(source->Orthographic());
        drawing->SetOrthographicSize(source->OrthographicSize());
        drawing->SetFieldOfView(source->FieldOfView());
        drawing->SetNearClipPlane(source->NearClipPlane());
        drawing->SetFarClipPlane(source->FarClipPlane());
        drawing->SetViewportRect(source->ViewportRect());
    }
    drawing->Render();
}

}  // namespace Snowpaint
