// InputFeed: the backend side of input. A window or touch backend posts raw events here as
// they arrive; Input::BeginFrame() takes them all, in order, and turns them into one frame's
// state. Posting is safe from any thread (a short lock guards the queue); the events of one
// frame are whatever was posted before BeginFrame took them.
//
// Positions are screen pixels with the origin at the bottom-left corner and y up; a backend
// whose system reports top-left positions converts them before posting.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

// One raw event as posted by a backend.
struct InputEvent {
    enum class Kind {
        MouseDown,     // a mouse button went down at position
        MouseUp,       // a mouse button went up at position
        MouseMove,     // the mouse moved to position
        Scroll,        // the wheel turned by delta
        TouchBegan,    // finger id went down at position
        TouchMoved,    // finger id moved to position
        TouchEnded,    // finger id was lifted at position
        TouchCanceled, // finger id was taken away by the system
        KeyDown,       // key went down
        KeyUp,         // key went up
        Text,          // UTF-8 text was typed
        ReleaseAll     // focus lost: every button, key and finger is up
    };
    Kind kind = Kind::MouseMove;             // what happened
    Vector2 position;                        // pointer position, or scroll delta
    int fingerId = 0;                        // touch events: the finger
    MouseButton button = MouseButton::Left;  // mouse button events: the button
    KeyCode key = KeyCode::None;             // key events: the key
    std::string text;                        // text events: the typed text
};

class InputFeed {
public:
    // ---- Posting (backend) -----------------------------------------------------------------

    void MouseDown(MouseButton button, Vector2 position);   // a mouse button went down
    void MouseUp(MouseButton button, Vector2 position);     // a mouse button went up
    void MouseMove(Vector2 position);                       // the mouse moved
    void Scroll(Vector2 delta);                             // the wheel turned (y up is away from the user)
    void TouchBegan(int fingerId, Vector2 position);        // a finger went down
    void TouchMoved(int fingerId, Vector2 position);        // a finger moved
    void TouchEnded(int fingerId, Vector2 position);        // a finger was lifted
    void TouchCanceled(int fingerId, Vector2 position);     // the system took a finger away
    void KeyDown(KeyCode key);                              // a key went down
    void KeyUp(KeyCode key);                                // a key went up
    void Text(std::string utf8);                            // text was typed (empty text is ignored)
    void ReleaseAll();                                      // focus lost: everything goes up

    // ---- Taking (Input) --------------------------------------------------------------------

    // Moves every queued event into `out` (cleared first) and leaves the queue empty.
    void TakeEvents(std::vector<InputEvent>& out);
    // Drops every queued event.
    void Discard();

private:
    // Appends one event under the lock.
    void Post(InputEvent event);

    std::mutex mutex_;                 // guards queue_
    std::vector<InputEvent> queue_;    // events posted since the last TakeEvents
};

} // namespace engine
