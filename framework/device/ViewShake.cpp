// framework/device/ViewShake.cpp - a fading to-and-fro offset across the view
#include "framework/device/ViewShake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"

// Undoes last frame's offset, takes a new request, and applies this frame's offset.
void ViewShake::OnUpdate() {
    engine::Transform* self = transform();
    const engine::Vector3 current = self->Position();
    // Moved by someone else since the last frame: the new place is the one to shake around.
    const bool untouched = (current - placed).SqrMagnitude() < 1e-12f;
    const engine::Vector3 base = untouched ? current - applied : current;
    if (const std::optional<engine::HapticPulse> pulse = engine::Haptics::TakeShake()) {
        duration = std::max(static_cast<float>(pulse->milliseconds) / 1000.0f, minimumSeconds);
        remaining = duration;
        strength = std::clamp(pulse->strength, 0.0f, 1.0f);
    } else if (remaining > 0.0f) {
        remaining = std::max(0.0f, remaining - engine::Time::UnscaledDeltaTime());
    }
    engine::Vector3 offset;
    if (remaining > 0.0f) {
        const float elapsed = duration - remaining;
        const float fade = remaining / duration;
        const float swing = std::sin(elapsed * frequency * 6.2831853f);
        const float sway = std::cos(elapsed * frequency * 0.7f * 6.2831853f);
        offset = self->Right() * (swing * maxOffset * strength * fade) + self->Up() * (sway * 0.5f * maxOffset * strength * fade);
    }
    const bool atRest = offset.SqrMagnitude() == 0.0f && (!untouched || applied.SqrMagnitude() == 0.0f);
    if (atRest) {
        applied = offset;
        placed = current;
        return;   // at rest: the object keeps its place untouched
    }
    self->SetPosition(base + offset);
    applied = offset;
    placed = self->Position();
}
