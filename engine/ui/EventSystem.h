// engine/ui/EventSystem.h - routes the primary pointer to UI handlers
//
// One event system per scene (the first enabled one is Current()). Every frame (its OnUpdate)
// it reads the primary pointer from engine::Input and, through the enabled UiRaycaster
// receivers, finds the topmost ray-cast-target graphic under it: higher canvas sort order
// first, then the later-enabled canvas, then the graphic drawn later. Then:
//   press     PointerDown to the hit's handler (bubbling); the object that would take a click
//             and the one that would take a drag are remembered, and the selection moves to
//             the nearest SelectHandler above the hit (or to nothing);
//   hold      once the pointer has moved more than DragThreshold pixels from the press,
//             BeginDrag, then Drag whenever it moves (the first Drag in the same frame);
//   release   PointerUp to the pressed object, PointerClick when the release lands on the
//             object that would take the click, then EndDrag if a drag was going on.
// So a release that ends a drag delivers the click before the end of the drag. PointerEnter
// and PointerExit follow the object under the pointer. Objects destroyed in between are
// skipped safely.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {

class EventSystem : public CopyableComponent<EventSystem> {
public:
    // The first enabled event system (null when none).
    static EventSystem* Current();

    // Whether the pointer is over a graphic some receiver would hit, now.
    bool IsPointerOverUi() const;
    // The topmost hit at a screen point across every enabled receiver.
    static UiRaycastResult RaycastAll(Vector2 screenPoint);

    int DragThreshold() const { return dragThreshold; }            // pixels, 10 by default
    void SetDragThreshold(int value) { dragThreshold = value < 0 ? 0 : value; }

    // Keyboard focus.
    SceneObject* SelectedObject() const { return selected.Get(); }
    void SetSelectedObject(SceneObject* object);

    // The handler object for T at or above object (null when none).
    template <class T>
    static SceneObject* FindHandler(SceneObject* object);
    // Calls call(handler) on every enabled T of object; false when there is none.
    template <class T, class F>
    static bool Deliver(SceneObject* object, F&& call);

    // Reads this frame's pointer and sends the events (called from OnUpdate).
    void Process();

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override { Process(); }

private:
    void ProcessPress(PointerEventData& event);
    void ProcessRelease(PointerEventData& event, bool allowClick);
    void ProcessMove(PointerEventData& event);
    void UpdateHover(PointerEventData& event);
    void ResetPointer();

    int dragThreshold = 10;
    bool pressed = false;                 // the pointer is down on our side
    Vector2 lastPosition;
    Vector2 pressPosition;
    Ref<SceneObject> pressObject;
    Ref<SceneObject> clickObject;
    Ref<SceneObject> dragObject;
    Ref<SceneObject> enterObject;
    Ref<SceneObject> selected;
    bool dragging = false;
};

// ---- Template definitions --------------------------------------------------------------------

template <class T>
SceneObject* EventSystem::FindHandler(SceneObject* object) {
    for (SceneObject* at = object; at != nullptr; at = at->Parent()) {
        if (!at->IsAlive()) return nullptr;
        for (int i = 0; i < at->ComponentCount(); ++i) {
            Component* component = at->ComponentAt(i);
            if (component->IsAlive() && component->IsActiveAndEnabled() && dynamic_cast<T*>(component) != nullptr)
                return at;
        }
    }
    return nullptr;
}

template <class T, class F>
bool EventSystem::Deliver(SceneObject* object, F&& call) {
    if (object == nullptr || !object->IsAlive()) return false;
    bool any = false;
    for (int i = 0; i < object->ComponentCount(); ++i) {
        Component* component = object->ComponentAt(i);
        if (!component->IsAlive() || !component->IsActiveAndEnabled()) continue;
        if (T* handler = dynamic_cast<T*>(component)) {
            any = true;
            call(*handler);
            if (!object->IsAlive()) break;
        }
    }
    return any;
}

}  // namespace engine
