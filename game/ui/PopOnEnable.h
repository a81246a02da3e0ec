// game/ui/PopOnEnable.h - a short grow-in each time the object appears
//
// When its object becomes active the rectangle starts at startScale and grows to its full size
// over duration seconds (out-quad). Showing an object that is already shown does nothing, so
// repeated show calls pop only once. Used by the done button.
#pragma once

#include "engine/core/Component.h"

namespace Snowpaint {

class PopOnEnable : public engine::CopyableComponent<PopOnEnable> {
public:
    float startScale = 0.6f;   // scale the pop starts from
    float duration = 0.18f;    // seconds of game time

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Snowpaint
