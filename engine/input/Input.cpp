// Input: folds a frame's raw events into per-frame button, pointer, touch, key and text state.
// All state lives in one file-local object; buffers keep their capacity across frames so a
// frame without new fingers allocates nothing.
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <vector>

#include "runtime/Errors.h"

namespace engine {

namespace {

// One button's physical state and its transitions in the current frame.
struct ButtonState {
    bool down = false;      // physically down after the events seen so far
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
    bool held = false;      // reported as held this frame

    // Starts a new frame: transitions are forgotten.
    void BeginFrame() { pressed = released = false; }
    // Applies a press.
    void Press() {
        if (!down) {
            down = true;
            pressed = true;
        }
    }
    // Applies a release.
    void Release() {
        if (down) {
            down = false;
            released = true;
        }
    }
    // Fixes the held value once all events are in.
    void EndFrame() { held = down; }
    // Blanks the frame's view, keeping the physical state.
    void Blank() { pressed = released = held = false; }
};

// A finger as tracked between frames.
struct Finger {
    int id = 0;                    // backend id
    Vector2 position;              // latest position
    Vector2 framePosition;         // position at the start of this frame
    bool beganThisFrame = false;   // went down in this frame's events
    bool movedThisFrame = false;   // moved in this frame's events
    bool ended = false;            // lifted or canceled (listed once more, then dropped)
    bool canceled = false;         // taken away rather than lifted
    bool endListed = false;        // its end has been listed in a frame
};

// Who holds the primary pointer.
enum class PrimarySource { None, Mouse, Finger };

// The whole input state.
struct State {
    InputFeed feed;                                                         // backend queue
    std::vector<InputEvent> events;                                         // this frame's events
    std::array<ButtonState, static_cast<int>(MouseButton::Count)> mouse{};  // mouse buttons
    std::array<ButtonState, static_cast<int>(KeyCode::Count)> keys{};       // keys
    ButtonState pointer;                                                    // primary pointer
    PrimarySource primarySource = PrimarySource::None;                      // who holds it
    int primaryFinger = 0;                                                  // its finger id
    Vector2 pointerPosition;                                                // its position
    Vector2 mousePosition;                                                  // last mouse position
    bool mousePresent = false;                                              // mouse seen
    Vector2 scroll;                                                         // wheel this frame
    std::vector<Finger> fingers;                                            // fingers being tracked
    std::vector<Touch> touches;                                             // this frame's list
    std::string text;                                                       // text typed this frame
    bool anyKeyDown = false;                                                // some press this frame
};

// The process-wide input state.
State& S() {
    static State state;
    return state;
}

// The state of a mouse button, or nullptr for Count.
ButtonState* Mouse(MouseButton button) {
    const int index = static_cast<int>(button);
    if (index < 0 || index >= static_cast<int>(MouseButton::Count)) return nullptr;
    return &S().mouse[index];
}

// The state of a key, or nullptr for None and Count.
ButtonState* Key(KeyCode key) {
    const int index = static_cast<int>(key);
    if (index <= 0 || index >= static_cast<int>(KeyCode::Count)) return nullptr;
    return &S().keys[index];
}

// The tracked finger with this id that is still down, or nullptr.
Finger* FindLiveFinger(int id) {
    for (Finger& finger : S().fingers)
        if (finger.id == id && !finger.ended) return &finger;
    return nullptr;
}

// Forgets fingers whose end was listed last frame; marks the rest for a new frame.
void StartFingerFrame() {
    auto& fingers = S().fingers;
    fingers.erase(std::remove_if(fingers.begin(), fingers.end(), [](const Finger& f) { return f.endListed; }),
                  fingers.end());
    for (Finger& finger : fingers) {
        finger.framePosition = finger.position;
        finger.beganThisFrame = false;
        finger.movedThisFrame = false;
    }
}

// Presses the primary pointer from a source, unless it is already held.
void PressPrimary(PrimarySource source, int fingerId, Vector2 position) {
    State& s = S();
    if (s.primarySource != PrimarySource::None) return;
    s.primarySource = source;
    s.primaryFinger = fingerId;
    s.pointerPosition = position;
    s.pointer.Press();
}

// Releases the primary pointer if this source holds it.
void ReleasePrimary(PrimarySource source, int fingerId, Vector2 position) {
    State& s = S();
    if (s.primarySource != source) return;
    if (source == PrimarySource::Finger && s.primaryFinger != fingerId) return;
    s.pointerPosition = position;
    s.primarySource = PrimarySource::None;
    s.pointer.Release();
}

// Moves the primary pointer if this source holds it (or if nothing holds it and the mouse moved).
void MovePrimary(PrimarySource source, int fingerId, Vector2 position) {
    State& s = S();
    const bool holder = s.primarySource == source &&
                        (source != PrimarySource::Finger || s.primaryFinger == fingerId);
    const bool hoverMouse = s.primarySource == PrimarySource::None && source == PrimarySource::Mouse;
    if (holder || hoverMouse) s.pointerPosition = position;
}

// Ends a finger (lifted or canceled).
void EndFinger(const InputEvent& event, bool canceled) {
    Finger* finger = FindLiveFinger(event.fingerId);
    if (finger == nullptr) return;  // unknown finger: nothing to end
    finger->position = event.position;
    finger->ended = true;
    finger->canceled = canceled;
    ReleasePrimary(PrimarySource::Finger, event.fingerId, event.position);
}

// Applies one raw event to the state.
void Apply(const InputEvent& event) {
    State& s = S();
    switch (event.kind) {
    case InputEvent::Kind::MouseDown:
        s.mousePosition = event.position;
        s.mousePresent = true;
        if (ButtonState* button = Mouse(event.button)) {
            if (!button->down) s.anyKeyDown = true;
            button->Press();
        }
        if (event.button == MouseButton::Left) PressPrimary(PrimarySource::Mouse, 0, event.position);
        break;
    case InputEvent::Kind::MouseUp:
        s.mousePosition = event.position;
        s.mousePresent = true;
        if (ButtonState* button = Mouse(event.button)) button->Release();
        if (event.button == MouseButton::Left) ReleasePrimary(PrimarySource::Mouse, 0, event.position);
        break;
    case InputEvent::Kind::MouseMove:
        s.mousePosition = event.position;
        s.mousePresent = true;
        MovePrimary(PrimarySource::Mouse, 0, event.position);
        break;
    case InputEvent::Kind::Scroll:
        s.scroll += event.position;
        break;
    case InputEvent::Kind::TouchBegan: {
        if (FindLiveFinger(event.fingerId) != nullptr) break;  // a second begin for a live finger is noise
        Finger finger;
        finger.id = event.fingerId;
        finger.position = finger.framePosition = event.position;
        finger.beganThisFrame = true;
        s.fingers.push_back(finger);
        PressPrimary(PrimarySource::Finger, event.fingerId, event.position);
        break;
    }
    case InputEvent::Kind::TouchMoved:
        if (Finger* finger = FindLiveFinger(event.fingerId)) {
            finger->position = event.position;
            finger->movedThisFrame = true;
            MovePrimary(PrimarySource::Finger, event.fingerId, event.position);
        }
        break;
    case InputEvent::Kind::TouchEnded:
        EndFinger(event, false);
        break;
    case InputEvent::Kind::TouchCanceled:
        EndFinger(event, true);
        break;
    case InputEvent::Kind::KeyDown:
        if (ButtonState* key = Key(event.key)) {
            if (!key->down) s.anyKeyDown = true;
            key->Press();
        }
        break;
    case InputEvent::Kind::KeyUp:
        if (ButtonState* key = Key(event.key)) key->Release();
        break;
    case InputEvent::Kind::Text:
        s.text += event.text;
        break;
    case InputEvent::Kind::ReleaseAll:
        for (ButtonState& button : s.mouse) button.Release();
        for (ButtonState& key : s.keys) key.Release();
        for (Finger& finger : s.fingers)
            if (!finger.ended) {
                finger.ended = true;
                finger.canceled = true;
            }
        if (s.primarySource != PrimarySource::None) {
            s.primarySource = PrimarySource::None;
            s.pointer.Release();
        }
        break;
    }
}

// The phase a tracked finger shows in this frame.
TouchPhase PhaseOf(const Finger& finger) {
    if (finger.beganThisFrame) return TouchPhase::Began;
    if (finger.ended) return finger.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    return finger.movedThisFrame ? TouchPhase::Moved : TouchPhase::Stationary;
}

// Builds this frame's touch list from the tracked fingers.
void ListTouches() {
    State& s = S();
    s.touches.clear();
    for (Finger& finger : s.fingers) {
        Touch touch;
        touch.fingerId = finger.id;
        touch.position = finger.position;
        touch.deltaPosition = finger.position - finger.framePosition;
        touch.phase = PhaseOf(finger);
        // An end is listed in the first frame that does not list the begin.
        if (finger.ended && !finger.beganThisFrame) finger.endListed = true;
        s.touches.push_back(touch);
    }
}

} // namespace

// The backend's queue.
InputFeed& Input::Feed() { return S().feed; }

// Clears transitions, applies every queued event in order, then fixes held states and touches.
void Input::BeginFrame() {
    State& s = S();
    for (ButtonState& button : s.mouse) button.BeginFrame();
    for (ButtonState& key : s.keys) key.BeginFrame();
    s.pointer.BeginFrame();
    s.scroll = Vector2::zero();
    s.text.clear();
    s.anyKeyDown = false;
    StartFingerFrame();

    s.feed.TakeEvents(s.events);
    for (const InputEvent& event : s.events) Apply(event);
    s.events.clear();

    for (ButtonState& button : s.mouse) button.EndFrame();
    for (ButtonState& key : s.keys) key.EndFrame();
    s.pointer.EndFrame();
    ListTouches();
}

// Blanks what this frame reports, keeping what is physically down.
void Input::ResetInputAxes() {
    State& s = S();
    for (ButtonState& button : s.mouse) button.Blank();
    for (ButtonState& key : s.keys) key.Blank();
    s.pointer.Blank();
    s.touches.clear();
    s.scroll = Vector2::zero();
    s.text.clear();
    s.anyKeyDown = false;
}

// Back to the state of a fresh program.
void Input::Clear() {
    State& s = S();
    s.feed.Discard();
    s.events.clear();
    s.mouse = {};
    s.keys = {};
    s.pointer = {};
    s.primarySource = PrimarySource::None;
    s.primaryFinger = 0;
    s.pointerPosition = Vector2::zero();
    s.mousePosition = Vector2::zero();
    s.mousePresent = false;
    s.scroll = Vector2::zero();
    s.fingers.clear();
    s.touches.clear();
    s.text.clear();
    s.anyKeyDown = false;
}

// Primary pointer went down this frame.
bool Input::PointerPressed() { return S().pointer.pressed; }

// Primary pointer is down after this frame's events.
bool Input::PointerHeld() { return S().pointer.held; }

// Primary pointer went up this frame.
bool Input::PointerReleased() { return S().pointer.released; }

// Position of the primary pointer.
Vector2 Input::PointerPosition() { return S().pointerPosition; }

// Mouse button went down this frame.
bool Input::MouseButtonDown(MouseButton button) {
    const ButtonState* state = Mouse(button);
    return state != nullptr && state->pressed;
}

// Mouse button is down after this frame's events.
bool Input::MouseButtonHeld(MouseButton button) {
    const ButtonState* state = Mouse(button);
    return state != nullptr && state->held;
}

// Mouse button went up this frame.
bool Input::MouseButtonUp(MouseButton button) {
    const ButtonState* state = Mouse(button);
    return state != nullptr && state->released;
}

// Last mouse position.
Vector2 Input::MousePosition() { return S().mousePosition; }

// A mouse has reported.
bool Input::MousePresent() { return S().mousePresent; }

// Wheel movement this frame.
Vector2 Input::ScrollDelta() { return S().scroll; }

// Number of touches listed this frame.
int Input::TouchCount() { return static_cast<int>(S().touches.size()); }

// Touch by index; an index outside the list is a caller error.
const Touch& Input::GetTouch(int index) {
    const auto& touches = S().touches;
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw runtime::IndexOutOfRangeError();
    return touches[static_cast<std::size_t>(index)];
}

// All touches listed this frame.
std::span<const Touch> Input::Touches() { return S().touches; }

// Key went down this frame.
bool Input::KeyDown(KeyCode key) {
    const ButtonState* state = Key(key);
    return state != nullptr && state->pressed;
}

// Key is down after this frame's events.
bool Input::KeyHeld(KeyCode key) {
    const ButtonState* state = Key(key);
    return state != nullptr && state->held;
}

// Key went up this frame.
bool Input::KeyUp(KeyCode key) {
    const ButtonState* state = Key(key);
    return state != nullptr && state->released;
}

// Some key or mouse button went down this frame.
bool Input::AnyKeyDown() { return S().anyKeyDown; }

// Text typed this frame.
const std::string& Input::InputString() { return S().text; }

} // namespace engine
