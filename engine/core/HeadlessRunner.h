// engine/core/HeadlessRunner.h - runs the frame loop without a window, at a fixed time step
//
// Used by tests and by the game's headless mode. Each Step advances real time by the fixed
// step (1/60 s by default), so game and real time are exact multiples and runs are repeatable.
// Constructing a runner starts from a clean world (FrameLoop::Shutdown); destroying it cleans
// up again. Scripted pointer input is plugged in through the PollInput hook: SetInputScript
// installs a callback called with the frame number at the start of every frame's input step.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/FrameLoop.h"

namespace engine {

class HeadlessRunner {
public:
    explicit HeadlessRunner(double fixedStepSeconds = 1.0 / 60.0);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // Runs frames frames of the fixed step.
    void Step(int frames = 1);
    // Runs one frame that took realSeconds (to play a stall or an uneven frame).
    void StepSeconds(double realSeconds);
    // Runs frames until at least seconds of real time have passed.
    void RunFor(double seconds);
    // Runs frames until done() is true or maxFrames ran; true when done() became true.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 10000);

    double FixedStep() const { return fixedStep; }
    void SetFixedStep(double seconds);                    // ArgumentOutOfRangeError if <= 0
    // A callback run in the input step of every frame with the frame number (empty: none).
    void SetInputScript(std::function<void(uint64_t frame)> script);

private:
    double fixedStep;
    std::function<void(uint64_t)> inputScript;
    FrameLoop::HookId inputHook = 0;
};

}  // namespace engine
