// engine/backend/EngineHost.h - one frame loop for a program, wired to a platform
//
// Constructing a host adds the frame hooks a running program needs and removes them again
// when it is destroyed:
//   PollInput (order 0)   platform.PumpEvents(), then Input::BeginFrame()
//   Render                cameras by depth into their targets, the screen cameras into
//                         Graphics::Screen() (kRenderCameras, hooked by the graphics module),
//                         then the screen-space canvases (kRenderCanvases) and the
//                         immediate-mode GUI pass (kRenderGui), both hooked by UiSystem::Install
//   Present (order 0)     platform.Present(Graphics::Screen())
// Run() runs frames until Application::IsQuitRequested() or the platform reports a close.
// Only one host may exist at a time (the hooks are process-wide); a second one throws
// InvalidOperationError. The renderer's thread count is set on construction and can be changed.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/FrameLoop.h"
#include "engine/platform/Application.h"

namespace engine {

class HostPlatform;

struct EngineHostOptions {
    int threadCount = 1;                                   // renderer threads; 0: one per core
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;  // reported by Application::Platform
};

class EngineHost {
public:
    explicit EngineHost(HostPlatform& platform, const EngineHostOptions& options = {});
    ~EngineHost();
    EngineHost(const EngineHost&) = delete;
    EngineHost& operator=(const EngineHost&) = delete;

    // Runs one frame covering the platform's FrameSeconds().
    void RunFrame();
    // Runs frames until a quit is requested, the platform closes, or maxFrames ran (0: no
    // limit). Returns the number of frames run.
    uint64_t Run(uint64_t maxFrames = 0);
    // True once a quit was requested or the platform was closed.
    bool ShouldStop() const;

    void SetThreadCount(int count);                        // 0: one per core
    HostPlatform& Platform() const { return platform; }
    uint64_t PresentedFrames() const { return presented; } // frames that reached Present

    // The host that exists now, or null.
    static EngineHost* Current() { return current; }

private:
    HostPlatform& platform;                 // pumps events, shows frames
    FrameLoop::HookId inputHook = 0;        // PollInput hook
    FrameLoop::HookId presentHook = 0;      // Present hook
    uint64_t presented = 0;                 // frames presented so far

    static inline EngineHost* current = nullptr;
};

}  // namespace engine
