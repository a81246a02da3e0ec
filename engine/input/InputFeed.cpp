// InputFeed: the locked queue between a backend and the per-frame input state.
#include "engine/input/InputFeed.h"

#include <utility>

namespace engine {

namespace {

// An event of the given kind at a position.
InputEvent At(InputEvent::Kind kind, Vector2 position) {
    InputEvent event;
    event.kind = kind;
    event.position = position;
    return event;
}

// A touch event of the given kind.
InputEvent TouchEvent(InputEvent::Kind kind, int fingerId, Vector2 position) {
    InputEvent event = At(kind, position);
    event.fingerId = fingerId;
    return event;
}

// A mouse button event of the given kind.
InputEvent ButtonEvent(InputEvent::Kind kind, MouseButton button, Vector2 position) {
    InputEvent event = At(kind, position);
    event.button = button;
    return event;
}

// A key event of the given kind.
InputEvent KeyEvent(InputEvent::Kind kind, KeyCode key) {
    InputEvent event;
    event.kind = kind;
    event.key = key;
    return event;
}

} // namespace

// Queues a mouse button press.
void InputFeed::MouseDown(MouseButton button, Vector2 position) {
    Post(ButtonEvent(InputEvent::Kind::MouseDown, button, position));
}

// Queues a mouse button release.
void InputFeed::MouseUp(MouseButton button, Vector2 position) {
    Post(ButtonEvent(InputEvent::Kind::MouseUp, button, position));
}

// Queues a mouse move.
void InputFeed::MouseMove(Vector2 position) { Post(At(InputEvent::Kind::MouseMove, position)); }

// Queues a wheel turn.
void InputFeed::Scroll(Vector2 delta) { Post(At(InputEvent::Kind::Scroll, delta)); }

// Queues a finger going down.
void InputFeed::TouchBegan(int fingerId, Vector2 position) {
    Post(TouchEvent(InputEvent::Kind::TouchBegan, fingerId, position));
}

// Queues a finger moving.
void InputFeed::TouchMoved(int fingerId, Vector2 position) {
    Post(TouchEvent(InputEvent::Kind::TouchMoved, fingerId, position));
}

// Queues a finger being lifted.
void InputFeed::TouchEnded(int fingerId, Vector2 position) {
    Post(TouchEvent(InputEvent::Kind::TouchEnded, fingerId, position));
}

// Queues a finger taken away by the system.
void InputFeed::TouchCanceled(int fingerId, Vector2 position) {
    Post(TouchEvent(InputEvent::Kind::TouchCanceled, fingerId, position));
}

// Queues a key press.
void InputFeed::KeyDown(KeyCode key) { Post(KeyEvent(InputEvent::Kind::KeyDown, key)); }

// Queues a key release.
void InputFeed::KeyUp(KeyCode key) { Post(KeyEvent(InputEvent::Kind::KeyUp, key)); }

// Queues typed text; empty text carries nothing and is dropped.
void InputFeed::Text(std::string utf8) {
    if (utf8.empty()) return;
    InputEvent event;
    event.kind = InputEvent::Kind::Text;
    event.text = std::move(utf8);
    Post(std::move(event));
}

// Queues a loss of focus.
void InputFeed::ReleaseAll() {
    InputEvent event;
    event.kind = InputEvent::Kind::ReleaseAll;
    Post(std::move(event));
}

// Swaps the queue out so the lock is held only for the swap.
void InputFeed::TakeEvents(std::vector<InputEvent>& out) {
    out.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    out.swap(queue_);
}

// Empties the queue.
void InputFeed::Discard() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
}

// Appends under the lock.
void InputFeed::Post(InputEvent event) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(event));
}

} // namespace engine
