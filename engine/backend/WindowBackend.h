// engine/backend/WindowBackend.h - a desktop window (SDL2) that shows the software frame
//
// Opens a resizable, high-DPI aware window with a vsync'd renderer and a streaming texture.
// Every frame Present uploads Graphics::Screen() (RGBA8, row 0 at the bottom) with its rows
// turned over, since the window's rows run top-down, and shows it. PumpEvents turns SDL's
// events into engine input and state, in window pixels with the origin at the bottom-left:
//   mouse         left button (the primary pointer), right and middle buttons, moves, wheel;
//                 mouse events SDL makes up from touches are dropped (the touch itself counts)
//   fingers       touches with small stable ids; the first finger down is the primary pointer
//   keys, text    the keys of KeyCode (repeats are not new presses); text input is always on
//   window        size changes -> Screen::SetSize + Graphics::SetScreenSize (drawable pixels,
//                 so a high-DPI window gets its full resolution); focus -> Application::
//                 NotifyFocus (losing it lets go of everything held); minimise / restore ->
//                 Application::NotifyPause; closing the window or quitting ends the host's Run
// Construction throws runtime::NotSupportedError with SDL's reason when no window can be
// opened, and also when SDL could only start a video driver that shows nothing ("offscreen"
// or "dummy", which it falls back to without a display) unless SDL_VIDEODRIVER asked for that
// driver. The window's size and renderer are logged in development builds only. One window
// per process; main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/HostPlatform.h"
#include "engine/math/Color32.h"

namespace engine {

struct WindowOptions {
    std::string title = "Snowpaint";   // window title
    int width = 1280;                  // initial size in window units
    int height = 720;
    bool vsync = true;                 // wait for the display's refresh when presenting
    bool hidden = false;               // open without showing (tests)
    std::string renderDriver;          // SDL render driver name ("software", "opengl"); empty: SDL's pick
};

// Pixels read back from the window: width x height, row 0 at the bottom like textures.
struct WindowCapture {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
    Color32 At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

class WindowBackend : public HostPlatform {
public:
    explicit WindowBackend(const WindowOptions& options = {});
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    // ---- Platform (called by the host) -----------------------------------------------------
    void PumpEvents() override;                        // SDL events -> input, size, focus
    void Present(const RenderTexture& frame) override; // upload, draw, show
    double FrameSeconds() override;                    // measured since the previous frame
    bool CloseRequested() const override { return closeRequested; }

    // ---- Window ----------------------------------------------------------------------------
    uint32_t WindowId() const;                         // SDL's id of the window
    int PixelWidth() const;                            // drawable size in pixels
    int PixelHeight() const;
    void SetWindowSize(int width, int height);         // asks for a new size (arrives as an event)
    std::string RendererName() const;                  // the SDL render driver in use
    bool IsMinimized() const { return minimized; }

    // ---- Read-back -------------------------------------------------------------------------
    // Asks the next Present to read the drawn window back before showing it.
    void CaptureNextPresent() { captureRequested = true; }
    // Takes the last capture; false when none was made since the last call.
    bool TakeCapture(WindowCapture& out);

private:
    struct Native;                                     // SDL handles and finger ids

    void RefreshSize();                                // drawable size -> Screen and frame buffer

    std::unique_ptr<Native> native;
    bool closeRequested = false;                       // window closed or quit asked
    bool minimized = false;                            // reported as paused
    bool captureRequested = false;                     // read back at the next Present
    bool captureReady = false;                         // capture holds a fresh read-back
    WindowCapture capture;                             // last read-back
};

}  // namespace engine
