// engine/ui/Button.h - a control that raises onClick when it is clicked
//
// A click is a press and a release on the button (EventSystem). Handlers are runtime::Action
// entries added and removed by value: button->onClick += runtime::Bind(this, &X::OnClicked).
// Nothing is raised while the button is not interactable.
#pragma once

#include "engine/ui/Selectable.h"
#include "runtime/Delegate.h"

namespace engine {

class Button : public CopyableComponent<Button, Selectable>, public PointerClickHandler {
public:
    runtime::Action<> onClick;                        // raised on each click

    // Raises onClick when interactable, as a click would.
    void Press();
    void OnPointerClick(PointerEventData& event) override;
};

}  // namespace engine
