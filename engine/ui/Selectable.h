// engine/ui/Selectable.h - the base of controls: interactable flag and state tints
//
// A selectable tints its target graphic (the first graphic on its object unless one is set)
// with the colour of its state: normal, highlighted (pointer over it), pressed, disabled. It
// is interactable when its own flag is set and no enabled canvas group above it says
// otherwise (CanvasGroup::AllowsInteraction). The tint is refreshed on every pointer event and
// every frame.
#pragma once

#include "engine/core/CloneContext.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normal{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    bool Interactable() const { return interactable; }          // own flag
    void SetInteractable(bool value);
    bool IsInteractable() const;                                // own flag and canvas groups
    Graphic* TargetGraphic() const { return targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* value);
    const ColorBlock& Colors() const { return colors; }
    void SetColors(const ColorBlock& value);
    bool IsPressed() const { return pressed; }                  // held down on it now
    bool IsHovered() const { return hovered; }                  // pointer over it

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;

    void OnCreate() override;
    void OnUpdate() override { ApplyTint(); }
    void OnDisable() override;
    void RemapReferences(const CloneContext& context) override { context.RemapInPlace(targetGraphic); }

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;
    // Puts the state's colour on the target graphic.
    void ApplyTint();

private:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    bool pressed = false;
    bool hovered = false;
};

}  // namespace engine
