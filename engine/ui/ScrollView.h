// engine/ui/ScrollView.h - a vertical scroll view: a clipped viewport over a taller content
//
// Put it on the viewport object (a rectangle with a ray-cast-target graphic, so drags between
// the content's controls reach it); Content is a child rectangle anchored to the viewport's top
// edge with pivot (0.5, 1), usually with a VerticalLayout. The viewport clips (a RectMask is
// added at creation when missing). A drag that starts anywhere in the view (not on a control
// that takes drags itself, like a slider) moves the content with the pointer; the mouse wheel
// over the viewport scrolls WheelStep canvas units per notch. The offset (how far the content's
// top sits above the viewport's top, canvas units) stays within 0 .. MaxScrollOffset(), which
// is the content's overflow; content shorter than the view does not move. An optional
// scrollbar handle (a rectangle inside a vertical track) shows which part of the content is in
// view; it is hidden while everything fits.
#pragma once

#include "engine/core/CloneContext.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollView : public CopyableComponent<ScrollView>, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    RectTransform* Content() const { return content.Get(); }
    void SetContent(RectTransform* value) { content = value; }
    RectTransform* ScrollbarHandle() const { return handle.Get(); }
    void SetScrollbarHandle(RectTransform* value) { handle = value; }
    float WheelStep() const { return wheelStep; }                     // canvas units per notch
    void SetWheelStep(float value) { wheelStep = value; }

    float ScrollOffset() const { return offset; }                     // 0 at the top
    void SetScrollOffset(float value);                                // clamped into range
    float MaxScrollOffset() const;                                    // content overflow, >= 0
    bool IsDragging() const { return dragging; }

    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;

    void OnCreate() override;
    void OnUpdate() override;                                         // wheel, and re-clamps
    void RemapReferences(const CloneContext& context) override {
        context.RemapInPlace(content);
        context.RemapInPlace(handle);
    }

private:
    RectTransform* Viewport() const;
    float CanvasScale() const;                                        // pixels per canvas unit
    void Apply();                                                     // puts the content at offset
    void ShowScrollbar();                                             // the handle's span

    Ref<RectTransform> content;
    Ref<RectTransform> handle;
    float wheelStep = 60.0f;
    float offset = 0.0f;
    bool dragging = false;
};

}  // namespace engine
