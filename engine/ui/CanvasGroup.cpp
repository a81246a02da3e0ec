// engine/ui/CanvasGroup.cpp - group alpha and input switches
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Scalar.h"

namespace engine {

// Stores the alpha clamped into 0..1.
void CanvasGroup::SetAlpha(float value) { alpha = Clamp01(value); }

// Walks up the parents looking for a group that refuses interaction.
bool CanvasGroup::AllowsInteraction(const SceneObject* object) {
    bool allows = true;
    for (const SceneObject* at = object; at != nullptr && allows; at = at->Parent())
        at->ForEachComponent<CanvasGroup>([&](const CanvasGroup& group) {
            if (group.Enabled() && !group.Interactable()) allows = false;
        });
    return allows;
}

}  // namespace engine
