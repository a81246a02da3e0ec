// game/ui/AimAvailability.cpp - the muted crosshair outside the playable area
#include "game/ui/AimAvailability.h"

#include "engine/input/Input.h"

namespace Snowpaint {

// A hidden crosshair has no aim to show; a placed one is blocked off the playable area.
void AimAvailability::Refresh() {
    const Crosshair* marker = crosshair.Get();
    const bool placed = marker != nullptr && marker->Owner()->ActiveInHierarchy();
    ShowBlocked(placed && !marker->IsInPlayableArea());
}

// Just before the canvases, like the marker's own placement.
void AimAvailability::OnEnable() {
    blocked = false;
    if (hook == 0)
        hook = engine::FrameLoop::AddHook(engine::FramePhase::Render, [this] { Refresh(); },
                                          engine::FrameLoop::kRenderCanvases - 2, "aim availability");
}

// Hook off; the marker gets its own colours back and the muted bar hides.
void AimAvailability::OnDisable() {
    if (hook != 0) engine::FrameLoop::RemoveHook(hook);
    hook = 0;
    ShowBlocked(false);
}

// The muted bar stands in for the charge bar only while a finger holds the blocked aim.
void AimAvailability::ShowBlocked(bool isBlocked) {
    if (isBlocked && !blocked) {
        ownColors.clear();
        for (const engine::Ref<engine::Graphic>& graphic : graphics) {
            engine::Graphic* live = graphic.Get();
            ownColors.push_back(live != nullptr ? live->GetColor() : engine::Color());
            if (live != nullptr) live->SetColor(muted);
        }
    } else if (!isBlocked && blocked) {
        for (std::size_t i = 0; i < graphics.size() && i < ownColors.size(); ++i)
            if (engine::Graphic* live = graphics[i].Get()) live->SetColor(ownColors[i]);
    }
    blocked = isBlocked;
    engine::SceneObject* bar = blockedBar.Get();
    if (bar == nullptr) return;
    const engine::SceneObject* charge = chargeBar.Get();
    const bool charging = charge != nullptr && charge->ActiveSelf();
    const bool show = blocked && engine::Input::PointerHeld() && !charging;
    if (bar->ActiveSelf() != show) bar->SetActive(show);
}

}  // namespace Snowpaint
