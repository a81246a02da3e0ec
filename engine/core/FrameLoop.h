// engine/core/FrameLoop.h - one frame of the engine, in a fixed order
//
// RunFrame(realSeconds) runs:
//   1 advance time (Time::Advance), then drain the MainThreadQueue
//   2 PollInput hooks (a backend fills this frame's pointer state)
//   3 OnStart of components that are enabled and active and have not started
//   4 OnUpdate, in creation order, of started, enabled components on active objects
//     (components added during steps 3 and 4 start and update next frame)
//   5 frame tasks whose NextFrame / GameSeconds / RealSeconds waits are over
//   6 Tween hooks (fades and their completion callbacks)
//   7 Render hooks in ascending order: kRenderCameras, kRenderCanvases, then the GUI pass
//     (OnGui of enabled components of active objects, creation order) at kRenderGui, then
//     anything later
//   8 frame tasks waiting for EndOfFrame
//   9 deferred destruction (Object::Destroy), Destruction hooks, memory of dead objects freed;
//     then Present hooks
// Hooks are plain callbacks registered by other modules (graphics, UI, backends) so that core
// knows none of them. A hook that throws is reported and the frame goes on. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// The steps other modules may hook into.
enum class FramePhase { PollInput, Tweens, Render, Destruction, Present };

// What the loop is doing now (None between frames).
enum class FrameStep { None, Time, Input, Start, Update, Tasks, Tweens, Render, EndOfFrame, Destruction, Present };

class FrameLoop {
public:
    using HookId = uint64_t;

    // Render hook orders.
    static constexpr int kRenderCameras = 100;
    static constexpr int kRenderCanvases = 200;
    static constexpr int kRenderGui = 300;

    // Adds a hook to a phase; lower order runs first, ties in registration order.
    static HookId AddHook(FramePhase phase, std::function<void()> hook, int order = 0,
                          const std::string& label = "");
    // Removes a hook (safe from inside a hook; unknown ids are ignored).
    static void RemoveHook(HookId id);

    // Runs one whole frame that took realSeconds of real time. InvalidOperationError when called
    // from inside a frame.
    static void RunFrame(double realSeconds);
    static bool InFrame() { return step != FrameStep::None; }
    static FrameStep CurrentStep() { return step; }

    // Runs the deferred destruction now (outside a frame; used by shutdown and tests).
    static void FlushDestruction();
    // Destroys every scene and object (hooks run), stops every task, frees all memory, clears
    // the main-thread queue and resets Time. Registered hooks and scene builders stay.
    static void Shutdown();

private:
    static inline FrameStep step = FrameStep::None;
};

}  // namespace engine
