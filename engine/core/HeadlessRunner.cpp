// engine/core/HeadlessRunner.cpp - the frame loop at a fixed step, without a window
#include "engine/core/HeadlessRunner.h"

#include <cmath>

#include "engine/core/Time.h"
#include "runtime/Errors.h"

namespace engine {

// Starts from a clean world.
HeadlessRunner::HeadlessRunner(double fixedStepSeconds) : fixedStep(1.0 / 60.0) {
    SetFixedStep(fixedStepSeconds);
    FrameLoop::Shutdown();
}

// Leaves a clean world behind.
HeadlessRunner::~HeadlessRunner() {
    if (inputHook != 0) FrameLoop::RemoveHook(inputHook);
    if (!FrameLoop::InFrame()) FrameLoop::Shutdown();
}

void HeadlessRunner::SetFixedStep(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0)
        throw runtime::ArgumentOutOfRangeError("The fixed time step must be above 0.");
    fixedStep = seconds;
}

void HeadlessRunner::Step(int frames) {
    for (int i = 0; i < frames; ++i) FrameLoop::RunFrame(fixedStep);
}

void HeadlessRunner::StepSeconds(double realSeconds) { FrameLoop::RunFrame(realSeconds); }

// Whole frames until the real clock has moved by seconds.
void HeadlessRunner::RunFor(double seconds) {
    const double end = Time::RealtimeSinceStartup() + seconds - 1e-9;
    while (Time::RealtimeSinceStartup() < end) FrameLoop::RunFrame(fixedStep);
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        FrameLoop::RunFrame(fixedStep);
    }
    return done();
}

// Installs the script as a PollInput hook (replacing a previous one).
void HeadlessRunner::SetInputScript(std::function<void(uint64_t frame)> script) {
    if (inputHook != 0) FrameLoop::RemoveHook(inputHook);
    inputHook = 0;
    inputScript = std::move(script);
    if (inputScript)
        inputHook = FrameLoop::AddHook(
            FramePhase::PollInput, [this] { inputScript(Time::FrameCount()); }, -1000, "headless input script");
}

}  // namespace engine
