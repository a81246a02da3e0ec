// devmenu/DraggableButton.h - the floating button that opens the developer menu
//
// Sits on an object with a Button (and usually an Image) on a screen-overlay canvas. A tap
// raises OnClick. Dragging moves the button to the pointer and takes its click handler away,
// so the release that ends the drag (which the event system delivers as a click before the end
// of the drag) opens nothing; the end of the drag gives the handler back. HideImage makes the
// image fully transparent; the button still takes taps. ShowImage restores the image's colour
// from the button's creation.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "runtime/Delegate.h"

namespace DevMenu {

class DraggableButton : public engine::CopyableComponent<DraggableButton>,
                        public engine::DragHandler,
                        public engine::EndDragHandler {
public:
    runtime::Action<> OnClick;                           // the button was tapped

    void ShowImage();                                    // the image's colour from creation
    void HideImage();                                    // fully transparent, still tappable

    void OnCreate() override;
    void OnDrag(engine::PointerEventData& event) override;
    void OnEndDrag(engine::PointerEventData& event) override;
    void RemapReferences(const engine::CloneContext& context) override;

private:
    engine::Image* Image();                              // found on the object on first use
    void Click();                                        // raises OnClick

    engine::Ref<engine::Button> button;                  // found at creation
    engine::Ref<engine::Image> image;                    // found on first use
    engine::Color imageStartColor = engine::Color::white();   // at creation
};

}  // namespace DevMenu
