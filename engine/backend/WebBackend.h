// engine/backend/WebBackend.h - the browser page as a platform: a canvas, the page's events
// and its animation frames (Emscripten builds only)
//
// Present puts Graphics::Screen() into the canvas with one putImageData of its RGBA rows. The
// frame's row 0 is at the bottom; the page turns the canvas over (CSS scaleY(-1)), so no copy
// is made to flip it. The canvas is expected to fill the page from its top-left corner
// (web/index.html), so the page's client coordinates are canvas coordinates.
// PumpEvents applies size changes: the canvas's CSS size times the device pixel ratio, the
// ratio capped at maxPixelRatio and the whole at maxPixels (a phone's 3x screen would cost the
// CPU renderer nine times the pixels), and Screen's dpi follows the ratio.
// Input arrives from the page's event callbacks straight into Input::Feed():
//   mouse     left, right and middle buttons on the canvas (a release anywhere counts), moves,
//             the wheel
//   touch     each finger gets a small stable id; the first finger down is the primary
//             pointer; every finger reaches the touch list; the page does not scroll or zoom
//   keys      the keys of KeyCode (repeats are not new presses) and typed characters
//   page      hidden -> Application::NotifyPause(true) at once (animation frames stop while
//             hidden), then the onHidden handler (save and store); visible again -> resumed;
//             window blur / focus -> Application::NotifyFocus
// RunFrameLoop runs the host's frames from the browser's animation frames, timing each
// frame's work. SyncStorage copies the in-memory file system's persistent folders to the
// browser's storage (IndexedDB, mounted by the page); its outcome goes to the page's
// Module.onStorageResult. One backend per page; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/HostPlatform.h"
#include "engine/math/Vector2.h"

namespace engine {

class EngineHost;

struct WebOptions {
    std::string canvas = "#canvas";    // CSS selector of the canvas element
    double maxPixelRatio = 2.0;        // device pixels per CSS pixel, at most
    int maxPixels = 1600 * 1000;       // frame pixels, at most (the ratio is lowered to fit)
};

class WebBackend : public HostPlatform {
public:
    explicit WebBackend(const WebOptions& options = {});
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // ---- Platform (called by the host) -----------------------------------------------------
    void PumpEvents() override;                        // size and visibility changes
    void Present(const RenderTexture& frame) override; // one putImageData into the canvas
    double FrameSeconds() override;                    // since the previous animation frame
    bool CloseRequested() const override { return false; }  // a page is closed, not asked

    // ---- Frames ----------------------------------------------------------------------------
    // Runs a host frame on every animation frame, then afterFrame; returns at once (the
    // browser calls back). A frame that throws is reported on the page and ends the loop.
    void RunFrameLoop(EngineHost& host, std::function<void()> afterFrame);
    double LastFrameMilliseconds() const { return lastWorkMs; }  // work of the last frame
    double AverageFrameMilliseconds() const;           // work per frame over the recent frames
    double MedianFrameMilliseconds() const;            // the middle one of the recent frames

    // ---- Page ------------------------------------------------------------------------------
    int PixelWidth() const { return pixelWidth; }
    int PixelHeight() const { return pixelHeight; }
    bool IsHidden() const { return hidden; }
    // Copies the persistent folders to the browser's storage now (one copy at a time; a
    // request during a copy makes one more afterwards).
    static void SyncStorage();

    std::function<void()> onHidden;                    // the page was hidden (save here)

private:
    void RefreshSize();                                // CSS size x ratio -> canvas and Screen
    void Register();                                   // the page's event callbacks
    void Unregister();
    Vector2 ToPixels(double clientX, double clientY) const;  // page -> frame pixels, y up

    struct Finger {
        long identifier = 0;                           // the page's touch identifier
        int id = 0;                                    // ours
    };

    friend struct WebEvents;                           // the callbacks below reach in

    WebOptions options;
    int pixelWidth = 1, pixelHeight = 1;               // frame size
    double cssWidth = 1.0, cssHeight = 1.0;            // canvas size on the page
    bool sizeDirty = true;                             // the page was resized
    bool hidden = false;                               // the page is hidden (paused)
    std::vector<Finger> fingers;                       // fingers down now
    int nextFingerId = 1;
    double lastFrameTime = -1.0;                       // the previous animation frame, ms
    double frameSeconds = 1.0 / 60.0;                  // the coming frame's duration
    double lastWorkMs = 0.0;                           // work of the last frame
    std::vector<double> recentWorkMs;                  // ring of recent frames' work
    std::size_t recentNext = 0;
    EngineHost* host = nullptr;                        // set by RunFrameLoop
    std::function<void()> afterFrame;
};

}  // namespace engine
