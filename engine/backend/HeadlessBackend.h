// engine/backend/HeadlessBackend.h - the engine host without a window
//
// A clean world (HeadlessRunner), a frame buffer of a chosen size and the same EngineHost
// hooks a window program has, so a test plays exactly the frame a player would see: a fixed
// time step, scripted pointer input posted through Input::Feed() (the real input path), and
// any frame written to a PNG file.
//
// Pointer helpers take screen pixels with the origin at the bottom-left corner. PressAt,
// MoveTo and Release only post events; the next Step takes them in. Tap and Drag step frames
// themselves:
//   Tap(at)                 press, one frame, release, one frame
//   Drag(from, to, frames)  press at from, one frame; `frames` moves evenly to `to`, one frame
//                           each (at least one); release at to, one frame
// The pointer is the left mouse button, or the first finger when SetPointerKind(Touch).
// Resize(width, height) acts like a window resize: it reaches Screen and the frame buffer in
// the input step of the next frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/EngineHost.h"
#include "engine/backend/HostPlatform.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

// What a saved PNG does with the texture's alpha.
enum class PngAlpha {
    Opaque,  // every pixel fully opaque, as on screen
    Keep,    // the texture's own alpha
};

// What the scripted pointer pretends to be.
enum class ScriptedPointer { Mouse, Touch };

struct HeadlessOptions {
    int width = 1280;                        // frame buffer size in pixels
    int height = 720;
    float dpi = 0.0f;                        // Screen::Dpi (0: unknown)
    double fixedStep = 1.0 / 60.0;           // seconds per frame
    int threadCount = 1;                     // renderer threads; 0: one per core
    ScriptedPointer pointer = ScriptedPointer::Mouse;
};

class HeadlessBackend : public HostPlatform {
public:
    explicit HeadlessBackend(const HeadlessOptions& options = {});
    ~HeadlessBackend() override;

    // ---- Frames ----------------------------------------------------------------------------
    void Step(int frames = 1);                          // runs frames of the fixed step
    HeadlessRunner& Runner() { return runner; }         // RunUntil, RunFor, StepSeconds
    EngineHost& Host() { return host; }
    uint64_t PresentedFrames() const { return host.PresentedFrames(); }

    // ---- Scripted pointer ------------------------------------------------------------------
    void SetPointerKind(ScriptedPointer kind);          // only while the pointer is up
    void PressAt(Vector2 at);                           // pointer goes down at `at`
    void PressAt(float x, float y) { PressAt(Vector2(x, y)); }
    void MoveTo(Vector2 at);                            // pointer moves (held or hovering)
    void MoveTo(float x, float y) { MoveTo(Vector2(x, y)); }
    void Release();                                     // pointer goes up where it is
    void Tap(Vector2 at);                               // press and release, two frames
    void Drag(Vector2 from, Vector2 to, int frames);    // a held move, frames + 2 frames
    bool PointerDown() const { return pointerDown; }
    Vector2 PointerAt() const { return pointerAt; }

    // ---- Other input -----------------------------------------------------------------------
    void RightPressAt(Vector2 at);                      // right mouse button down
    void RightRelease();                                // right mouse button up
    void PressKey(KeyCode key);                         // key down and up, taken next frame
    void TypeText(const std::string& utf8);             // typed text, taken next frame

    // ---- Surface ---------------------------------------------------------------------------
    void Resize(int width, int height);                 // applied in the next input step
    void SetFocus(bool focused);                        // as a window gaining or losing focus, next input step
    void SetMinimized(bool minimized);                  // as a window minimised or restored, next input step
    const RenderTexture& Frame() const;                 // the frame buffer (Graphics::Screen)
    // Writes the current frame buffer as an opaque PNG (top row first, as image files are), the
    // picture a window shows: translucent effects leave alpha below 1 in the buffer, which a
    // window ignores and so does the file. runtime::IOError naming the file when it cannot be
    // written. The file is replaced whole.
    void SaveFrame(const std::string& path) const;
    // Any render texture as a PNG file, the same way: opaque unless `alpha` keeps its alpha.
    static void SaveTexture(const RenderTexture& texture, const std::string& path,
                            PngAlpha alpha = PngAlpha::Opaque);

    // ---- Platform (called by the host) -----------------------------------------------------
    void PumpEvents() override;
    void Present(const RenderTexture& frame) override;
    double FrameSeconds() override { return runner.FixedStep(); }
    bool CloseRequested() const override { return false; }

private:
    static constexpr int kFingerId = 1;                 // the scripted finger

    HeadlessRunner runner;                              // clean world, fixed step
    EngineHost host;                                    // the program's frame hooks
    ScriptedPointer pointerKind;                        // mouse or finger
    bool pointerDown = false;                           // scripted pointer held
    Vector2 pointerAt;                                  // last scripted position
    std::vector<std::function<void()>> pendingSurface;  // surface changes for the input step
};

}  // namespace engine
