// engine/ui/Tween.h - fades of canvas-group alpha (and other floats) over time
//
// Tweens::Fade(group, to, duration) moves the group's alpha from its value when the tween
// first runs to `to` over `duration` seconds of scaled game time (Time::DeltaTime: a paused
// game pauses its fades), along the easing curve (out-quad unless set). Tweens advance in the
// tween step of every frame (UiSystem installs the hook); when one reaches its end it sets the
// final value and calls its completion callback exactly once. A duration of zero or less ends
// at the next update. Kill stops a tween without its callback (or, with complete, jumps to
// the end and calls it). A tween whose target object is destroyed is dropped silently.
// Tweens made inside a callback start running at the next update. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "runtime/Delegate.h"

namespace engine {

class CanvasGroup;
class Object;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

// The curve value at t in 0..1.
float Evaluate(Ease ease, float t);

// A handle to a running tween; it reads as inactive once the tween ended or was killed.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id(id) {}

    bool IsActive() const;                                   // still running
    // Sets the completion callback (replacing one set before).
    TweenHandle& OnComplete(runtime::Action<> callback);
    TweenHandle& SetEase(Ease ease);
    // Stops it; with complete, sets the end value and calls the callback first.
    void Kill(bool complete = false);
    uint64_t Id() const { return id; }

private:
    uint64_t id = 0;
};

class Tweens {
public:
    // Fades group's alpha to endValue over duration seconds.
    static TweenHandle Fade(CanvasGroup* group, float endValue, float duration);
    // A general float tween: read start from getter, write with setter; target (optional)
    // ends it silently when destroyed.
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                          float duration, const Object* target = nullptr);

    // Advances every tween by this frame's game time.
    static void Update();
    // Advances every tween by deltaSeconds.
    static void Update(float deltaSeconds);
    // Kills the tweens of a target; returns how many (with complete, callbacks run).
    static int KillTweensOf(const Object* target, bool complete = false);
    static void KillAll();
    static int ActiveCount();
};

}  // namespace engine
