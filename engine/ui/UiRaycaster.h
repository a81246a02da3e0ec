// engine/ui/UiRaycaster.h - the canvas's ray-cast receiver: lets the pointer reach its graphics
//
// Put one on a canvas object (or on an object below a canvas). While it is enabled and active
// the event system can hit the ray-cast-target graphics of its canvas that lie in its own
// object's subtree; switched off, those graphics neither receive nor block the pointer, so
// what lies under them is reached instead. A canvas without a receiver takes no input.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Graphic;

// The topmost graphic under a point, as one receiver sees it.
struct UiRaycastResult {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;          // the root canvas it is drawn by
    int sortOrder = 0;                 // the canvas's sort order
    uint64_t canvasSerial = 0;         // later-enabled canvases draw on top of ties
    int order = -1;                    // draw index in the canvas
    explicit operator bool() const { return graphic != nullptr; }
};

class UiRaycaster : public CopyableComponent<UiRaycaster> {
public:
    // The topmost hit of this receiver at a screen point (empty result when none).
    UiRaycastResult Raycast(Vector2 screenPoint) const;
    // The root canvas this receiver serves (null when none is above it).
    Canvas* TargetCanvas() const;

    // Enabled receivers on active objects, in enabling order.
    static const std::vector<UiRaycaster*>& ActiveRaycasters();

    void OnEnable() override;
    void OnDisable() override;

private:
    mutable std::vector<CanvasEntry> entries;   // Raycast's list of the canvas, memory kept
    mutable bool entriesInUse = false;          // a Raycast is walking `entries`
};

// Which of two hits is drawn on top.
bool IsAbove(const UiRaycastResult& a, const UiRaycastResult& b);

}  // namespace engine
