// game/ui/PopOnEnable.cpp - the scale tween
#include "game/ui/PopOnEnable.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Tween.h"

namespace Snowpaint {

// From startScale to 1 on both axes.
void PopOnEnable::OnEnable() {
    engine::Transform* rect = transform();
    engine::Tweens::KillTweensOf(this);
    rect->SetLocalScale({startScale, startScale, 1.0f});
    engine::Tweens::To([rect] { return rect->LocalScale().x; },
                       [rect](float s) { rect->SetLocalScale({s, s, 1.0f}); }, 1.0f, duration, this)
        .SetEase(engine::Ease::OutQuad);
}

// Hidden mid-pop: the pop stops and the rectangle is left at its full size.
void PopOnEnable::OnDisable() {
    engine::Tweens::KillTweensOf(this);
    if (!Owner()->IsBeingDestroyed()) transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
}

}  // namespace Snowpaint
