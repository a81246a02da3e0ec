// engine/backend/EngineHost.cpp - the frame hooks of a running program
#include "engine/backend/EngineHost.h"

#include <algorithm>
#include <thread>

#include "engine/backend/HostPlatform.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/UiSystem.h"
#include "runtime/Errors.h"

namespace engine {

// ---- Surface size ------------------------------------------------------------------------------

// Screen first (input and canvases read it), then the frame buffer.
void ApplySurfaceSize(int width, int height) {
    if (width < 1 || height < 1) return;
    Screen::SetSize(width, height);
    Graphics::SetScreenSize(width, height);
}

// Focus to Application; a lost focus lets go of everything held.
void ApplyFocus(bool focused) {
    if (!focused) Input::Feed().ReleaseAll();
    Application::NotifyFocus(focused);
}

void ApplyPause(bool paused) { Application::NotifyPause(paused); }

// ---- Host --------------------------------------------------------------------------------------

// Adds the input and present hooks and makes sure the UI draws in the render step.
EngineHost::EngineHost(HostPlatform& platform, const EngineHostOptions& options) : platform(platform) {
    if (current != nullptr) throw runtime::InvalidOperationError("Only one engine host can run at a time.");
    Application::SetPlatform(options.platform);
    SetThreadCount(options.threadCount);
    UiSystem::Install();
    inputHook = FrameLoop::AddHook(
        FramePhase::PollInput,
        [this] {
            // A platform that fails half-way still gets this frame's input taken in.
            try {
                this->platform.PumpEvents();
            } catch (...) {
                Input::BeginFrame();
                throw;
            }
            Input::BeginFrame();
        },
        0, "host input");
    presentHook = FrameLoop::AddHook(
        FramePhase::Present,
        [this] {
            this->platform.Present(Graphics::Screen());
            ++presented;
        },
        0, "host present");
    current = this;
}

// Takes the hooks away again.
EngineHost::~EngineHost() {
    FrameLoop::RemoveHook(inputHook);
    FrameLoop::RemoveHook(presentHook);
    current = nullptr;
}

void EngineHost::RunFrame() { FrameLoop::RunFrame(platform.FrameSeconds()); }

uint64_t EngineHost::Run(uint64_t maxFrames) {
    uint64_t frames = 0;
    while (!ShouldStop() && (maxFrames == 0 || frames < maxFrames)) {
        RunFrame();
        ++frames;
    }
    return frames;
}

bool EngineHost::ShouldStop() const { return Application::IsQuitRequested() || platform.CloseRequested(); }

// Zero asks for one thread per core.
void EngineHost::SetThreadCount(int count) {
    if (count <= 0) count = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    Graphics::SetThreadCount(count);
}

}  // namespace engine
