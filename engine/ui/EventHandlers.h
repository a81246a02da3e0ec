// engine/ui/EventHandlers.h - pointer event data and the handler interfaces of UI components
//
// A component receives an event by also deriving from the matching handler interface. The
// event system delivers each event to the topmost ray-cast-target graphic's object, or, when
// no enabled component there handles that event, to the nearest parent that does (every
// handling component on that object gets it, in component order).
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class SceneObject;

// What one pointer is doing, as the handlers see it.
struct PointerEventData {
    Vector2 position;                  // screen pixels, origin bottom-left, y up
    Vector2 delta;                     // movement since the previous frame
    Vector2 pressPosition;             // where the press began
    bool dragging = false;             // a drag has begun
    SceneObject* hit = nullptr;        // object of the topmost graphic under the pointer
    SceneObject* pointerPress = nullptr;   // object that took the press (down handler)
    SceneObject* pointerClick = nullptr;   // object that will be clicked on release
    SceneObject* pointerDrag = nullptr;    // object receiving the drag
    SceneObject* pointerEnter = nullptr;   // object the pointer is over
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& event) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& event) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};

// Selection (keyboard focus): input fields take it on a press and give it up on another.
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() = 0;
};

class DeselectHandler {
public:
    virtual ~DeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace engine
