// engine/ui/CanvasGroup.h - alpha and input switches for a whole UI subtree
//
// A canvas group on a scene object affects it and everything below it: Alpha multiplies into
// the drawn alpha of every graphic (groups nest by multiplying), Interactable false makes the
// controls below refuse input, BlocksRaycasts false makes the graphics below invisible to the
// pointer, so clicks pass through to whatever lies under them. A disabled group has no effect.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class SceneObject;

class CanvasGroup : public CopyableComponent<CanvasGroup> {
public:
    float Alpha() const { return alpha; }                      // 0..1
    void SetAlpha(float value);                                // clamped to 0..1
    bool Interactable() const { return interactable; }         // controls below accept input
    void SetInteractable(bool value) { interactable = value; }
    bool BlocksRaycasts() const { return blocksRaycasts; }     // graphics below can be hit
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }

    // Whether every enabled group at or above object lets its controls be used.
    static bool AllowsInteraction(const SceneObject* object);

private:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace engine
