// game/ui/ScreenPointFollower.cpp - world point to canvas position, once per rendered frame
#include "game/ui/ScreenPointFollower.h"

#include <algorithm>
#include <vector>

#include "engine/core/CloneContext.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Snowpaint {

namespace {

std::vector<ScreenPointFollower*>& Followers() {
    static auto* followers = new std::vector<ScreenPointFollower*>();
    return *followers;
}

// One render hook, just before the canvases, moves every enabled follower.
void InstallHook() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    engine::FrameLoop::AddHook(
        engine::FramePhase::Render,
        [] {
            const std::vector<ScreenPointFollower*> snapshot = Followers();
            for (ScreenPointFollower* follower : snapshot) follower->Follow();
        },
        engine::FrameLoop::kRenderCanvases - 1, "screen point followers");
}

}  // namespace

// Screen pixels of the target through the canvas scale into the parent rectangle.
bool ScreenPointFollower::Follow() {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    engine::Transform* point = target.Get();
    engine::Camera* eye = camera.Get() ? camera.Get() : engine::Camera::Main();
    engine::Canvas* canvas = GetComponentInParent<engine::Canvas>(true);
    if (rect == nullptr || point == nullptr || eye == nullptr || canvas == nullptr) return false;
    const engine::Vector3 screen = eye->WorldToScreenPoint(point->Position());
    if (!(screen.z > 0.0f)) return false;
    canvas->RefreshLayout();
    const float scale = canvas->ScaleFactor();
    rect->SetAnchors(engine::Vector2::zero(), engine::Vector2::zero());
    rect->SetAnchoredPosition({screen.x / scale, screen.y / scale});
    return true;
}

// Joins the followers moved before each render, and takes its place now.
void ScreenPointFollower::OnEnable() {
    InstallHook();
    auto& list = Followers();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    Follow();
}

// Leaves the followers.
void ScreenPointFollower::OnDisable() {
    auto& list = Followers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// A copy follows the copied target when it was copied too.
void ScreenPointFollower::RemapReferences(const engine::CloneContext& context) {
    context.RemapInPlace(target);
    context.RemapInPlace(camera);
}

}  // namespace Snowpaint
