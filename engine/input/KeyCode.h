// Keys, mouse buttons and touch phases known to the input layer. Only the keys that text
// fields and menus need are named; a backend maps its own key codes onto these.
#pragma once

namespace engine {

// Keyboard keys that text fields and menus react to.
enum class KeyCode {
    None,        // not a key we track
    Escape,      // back / cancel
    Backspace,   // delete before the caret
    Delete,      // delete after the caret
    Enter,       // return or keypad enter
    Tab,         // next field
    LeftArrow,   // caret left
    RightArrow,  // caret right
    UpArrow,     // previous line / item
    DownArrow,   // next line / item
    Home,        // start of line
    End,         // end of line
    F3,          // developer overlay switch
    Count        // number of keys above (not a key)
};

// Mouse buttons.
enum class MouseButton {
    Left,    // the primary pointer on a desktop
    Right,   // secondary button
    Middle,  // wheel button
    Count    // number of buttons above (not a button)
};

// Where a finger is in its life, as seen by one frame.
enum class TouchPhase {
    Began,       // the finger went down this frame
    Moved,       // the finger moved this frame
    Stationary,  // the finger is down and did not move this frame
    Ended,       // the finger was lifted (shown in the frame after its last state)
    Canceled     // the system took the touch away (shown like Ended)
};

} // namespace engine
