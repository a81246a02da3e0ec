// game/ui/DebugOverlay.h - what the debug overlay shows in a development run
//
// While CustomGUI shows the overlay, a panel at the bottom left lists frames per second (over
// the last half second of the engine's real time), the last frame's time split into update (input, components,
// tasks, tweens), render (cameras, canvases, GUI, end of frame) and present, the resident
// memory and the snow's measured coverage. The times come from frame hooks around those
// steps; the memory is read twice a second. Needs a Snow to show the coverage (else "-").
// Main thread only.
#pragma once

#include <chrono>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Ref.h"
#include "game/Snow.h"

namespace Snowpaint {

class DebugOverlay : public engine::Component {
public:
    engine::Ref<Snow> snow;                               // whose coverage is shown

    // The lines of the panel, as drawn.
    std::string Text() const;
    // Resident memory of this process in megabytes (0 when the system does not say).
    static double ResidentMegabytes();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    using Clock = std::chrono::steady_clock;
    void Draw();                                          // the overlay's GUI pass
    void Mark(int step);                                  // a frame-hook time stamp
    void RemoveHooks();

    engine::FrameLoop::HookId hooks[4] = {};              // input end, render start, present start, end
    Clock::time_point marks[4];                           // this frame's stamps
    double updateMs = 0.0, renderMs = 0.0, presentMs = 0.0;   // the last whole frame
    double windowStart = 0.0;                             // frames-per-second window (real time)
    int windowFrames = 0;
    double framesPerSecond = 0.0;
    double residentMb = 0.0;
};

}  // namespace Snowpaint
