// engine/ui/EventSystem.cpp - pointer routing: hits, presses, drags, clicks, hover, focus
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

std::vector<EventSystem*>& EnabledSystems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// RaycastAll's copy of the receivers (a receiver's layout may switch receivers on or off), its
// memory kept; a raycast made from inside one (by a hit test) takes a list of its own.
std::vector<UiRaycaster*> receiverScratch;
int raycastDepth = 0;

// Counts the raycasts in progress for as long as it lives.
struct RaycastDepth {
    RaycastDepth() { ++raycastDepth; }
    ~RaycastDepth() { --raycastDepth; }
};

}  // namespace

// ---- Queries ---------------------------------------------------------------------------------

// The first enabled event system.
EventSystem* EventSystem::Current() {
    const auto& list = EnabledSystems();
    return list.empty() ? nullptr : list.front();
}

// A fresh hit test at the pointer.
bool EventSystem::IsPointerOverUi() const { return static_cast<bool>(RaycastAll(Input::PointerPosition())); }

// The best hit over every receiver, in the order they were enabled when the raycast began.
UiRaycastResult EventSystem::RaycastAll(Vector2 screenPoint) {
    UiRaycastResult best;
    std::vector<UiRaycaster*> nested;
    std::vector<UiRaycaster*>& receivers = raycastDepth == 0 ? receiverScratch : nested;
    receivers = UiRaycaster::ActiveRaycasters();
    const RaycastDepth inside;
    for (const UiRaycaster* receiver : receivers) {
        const UiRaycastResult hit = receiver->Raycast(screenPoint);
        if (IsAbove(hit, best)) best = hit;
    }
    return best;
}

// Moves keyboard focus, telling the old and new owners.
void EventSystem::SetSelectedObject(SceneObject* object) {
    SceneObject* old = selected.Get();
    if (old == object) return;
    selected = object;
    if (old != nullptr) Deliver<DeselectHandler>(old, [](DeselectHandler& h) { h.OnDeselect(); });
    if (object != nullptr && selected.Get() == object)
        Deliver<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
}

// ---- Frame -----------------------------------------------------------------------------------

// One frame of the primary pointer.
void EventSystem::Process() {
    if (Current() != this) return;
    PointerEventData event;
    event.position = Input::PointerPosition();
    event.delta = event.position - lastPosition;
    const UiRaycastResult hit = RaycastAll(event.position);
    event.hit = hit ? hit.graphic->Owner() : nullptr;
    UpdateHover(event);
    if (Input::PointerPressed()) ProcessPress(event);
    if (pressed && (Input::PointerHeld() || Input::PointerReleased())) ProcessMove(event);
    if (pressed && Input::PointerReleased()) {
        ProcessRelease(event, true);
        if (!Input::MousePresent()) {
            event.hit = nullptr;
            UpdateHover(event);
        }
    } else if (pressed && !Input::PointerHeld()) {
        // The pointer went away without a release (input reset): end it without a click.
        ProcessRelease(event, false);
    }
    lastPosition = event.position;
}

// Down: remember who takes the press, the click and the drag.
void EventSystem::ProcessPress(PointerEventData& event) {
    if (pressed) ProcessRelease(event, false);
    pressed = true;
    dragging = false;
    pressPosition = event.position;
    lastPosition = event.position;
    event.pressPosition = pressPosition;
    event.delta = Vector2::zero();
    SceneObject* down = FindHandler<PointerDownHandler>(event.hit);
    clickObject = FindHandler<PointerClickHandler>(event.hit);
    dragObject = FindHandler<DragHandler>(event.hit);
    if (!dragObject) dragObject = FindHandler<BeginDragHandler>(event.hit);
    pressObject = down ? down : clickObject.Get();
    event.pointerPress = pressObject.Get();
    event.pointerClick = clickObject.Get();
    event.pointerDrag = dragObject.Get();
    SetSelectedObject(FindHandler<SelectHandler>(event.hit));
    if (down != nullptr) Deliver<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.OnPointerDown(event); });
}

// Held: begin the drag past the threshold, then follow the pointer.
void EventSystem::ProcessMove(PointerEventData& event) {
    event.pressPosition = pressPosition;
    event.delta = event.position - lastPosition;
    event.pointerPress = pressObject.Get();
    event.pointerClick = clickObject.Get();
    event.pointerDrag = dragObject.Get();
    SceneObject* drag = dragObject.Get();
    if (drag == nullptr) return;
    bool began = false;
    if (!dragging) {
        const float moved = (event.position - pressPosition).Magnitude();
        if (moved <= static_cast<float>(dragThreshold)) return;
        dragging = true;
        began = true;
        event.dragging = true;
        Deliver<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(event); });
        // A press taken by another object than the dragged one is cancelled (no click).
        SceneObject* press = pressObject.Get();
        if (press != nullptr && press != drag) {
            Deliver<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(event); });
            pressObject.Reset();
            clickObject.Reset();
        }
    }
    event.dragging = true;
    drag = dragObject.Get();
    if (drag != nullptr && (began || event.delta != Vector2::zero()))
        Deliver<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(event); });
}

// Up: release, click when it lands on the clicked object, then end the drag.
void EventSystem::ProcessRelease(PointerEventData& event, bool allowClick) {
    event.pressPosition = pressPosition;
    event.pointerPress = pressObject.Get();
    event.pointerClick = clickObject.Get();
    event.pointerDrag = dragObject.Get();
    event.dragging = dragging;
    // Objects moved by the drag are hit where they are now.
    const UiRaycastResult hit = RaycastAll(event.position);
    event.hit = hit ? hit.graphic->Owner() : nullptr;
    if (SceneObject* press = pressObject.Get())
        Deliver<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(event); });
    SceneObject* click = clickObject.Get();
    if (allowClick && click != nullptr && FindHandler<PointerClickHandler>(event.hit) == click)
        Deliver<PointerClickHandler>(click, [&](PointerClickHandler& h) { h.OnPointerClick(event); });
    if (dragging) {
        if (SceneObject* drag = dragObject.Get())
            Deliver<EndDragHandler>(drag, [&](EndDragHandler& h) { h.OnEndDrag(event); });
    }
    ResetPointer();
}

// Enter and exit as the handler object under the pointer changes.
void EventSystem::UpdateHover(PointerEventData& event) {
    SceneObject* now = FindHandler<PointerEnterHandler>(event.hit);
    SceneObject* before = enterObject.Get();
    SceneObject* exitTarget = FindHandler<PointerExitHandler>(before);
    if (now == before) return;
    enterObject = now;
    event.pointerEnter = now;
    if (exitTarget != nullptr) Deliver<PointerExitHandler>(exitTarget, [&](PointerExitHandler& h) { h.OnPointerExit(event); });
    if (now != nullptr && enterObject.Get() == now)
        Deliver<PointerEnterHandler>(now, [&](PointerEnterHandler& h) { h.OnPointerEnter(event); });
}

// Forgets the press.
void EventSystem::ResetPointer() {
    pressed = false;
    dragging = false;
    pressObject.Reset();
    clickObject.Reset();
    dragObject.Reset();
}

// ---- Hooks -----------------------------------------------------------------------------------

// Joins the event systems.
void EventSystem::OnEnable() {
    auto& list = EnabledSystems();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

// Leaves them, ending a press in progress.
void EventSystem::OnDisable() {
    auto& list = EnabledSystems();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    ResetPointer();
}

}  // namespace engine
