// Input: the state of the current frame's pointer, touches, mouse buttons, keys, typed text and
// scroll, read by components during the frame. The frame loop calls BeginFrame() once per
// frame, which turns the events a backend posted to Feed() since the last frame into this
// frame's state. Main thread only (posting to the feed is safe from any thread).
//
// Rules of a frame:
// - "Down" (pressed this frame) and "Up" (released this frame) report transitions seen among
//   this frame's events; "Held" reports the state after all of them. A press and a release in
//   the same frame therefore show as both pressed and released, with held false.
// - The primary pointer is the left mouse button or a finger. It is taken by whichever goes
//   down while no primary pointer is down, and it is released when that same button or finger
//   goes up. Fingers that join while it is held do not move it, and when it is released a
//   finger still on the screen does not take over (so its position never jumps mid-gesture);
//   the next press does.
// - Positions are screen pixels, origin at the bottom-left corner, y up.
// - A touch that ends is listed once more, in the next frame, with phase Ended or Canceled; a
//   touch that begins and ends within one frame is listed as Began, then as Ended.
// - ResetInputAxes() blanks the rest of this frame (nothing pressed, held or released, no
//   touches, text or scroll); the physical state stays, so next frame a button still down
//   reads as held again, without a new press.
#pragma once

#include <span>
#include <string>

#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

class Input {
public:
    // ---- Frame (frame loop, backend) -------------------------------------------------------

    // The queue the backend posts raw events to.
    static InputFeed& Feed();
    // Turns the queued events into this frame's state.
    static void BeginFrame();
    // Blanks this frame's state; see the rules above.
    static void ResetInputAxes();
    // Forgets everything, physical state and queued events included (new session, tests).
    static void Clear();

    // ---- Primary pointer -------------------------------------------------------------------

    static bool PointerPressed();      // the primary pointer went down this frame
    static bool PointerHeld();         // the primary pointer is down after this frame's events
    static bool PointerReleased();     // the primary pointer went up this frame
    static Vector2 PointerPosition();  // where the primary pointer is (or was last), in pixels

    // ---- Mouse -----------------------------------------------------------------------------

    static bool MouseButtonDown(MouseButton button);  // the button went down this frame
    static bool MouseButtonHeld(MouseButton button);  // the button is down after this frame's events
    static bool MouseButtonUp(MouseButton button);    // the button went up this frame
    static Vector2 MousePosition();                   // last known mouse position, in pixels
    static bool MousePresent();                       // a mouse has reported at least once
    static Vector2 ScrollDelta();                     // wheel movement this frame

    // ---- Touches ---------------------------------------------------------------------------

    static int TouchCount();                 // touches listed this frame
    static const Touch& GetTouch(int index); // touch by index (0 .. TouchCount() - 1); throws if out of range
    static std::span<const Touch> Touches(); // all touches listed this frame, oldest first

    // ---- Keyboard --------------------------------------------------------------------------

    static bool KeyDown(KeyCode key);        // the key went down this frame
    static bool KeyHeld(KeyCode key);        // the key is down after this frame's events
    static bool KeyUp(KeyCode key);          // the key went up this frame
    static bool AnyKeyDown();                // some key or mouse button went down this frame
    static const std::string& InputString(); // UTF-8 text typed this frame
};

} // namespace engine
