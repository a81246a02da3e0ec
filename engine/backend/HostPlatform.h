// engine/backend/HostPlatform.h - what a host needs from the thing it runs on
//
// A platform (a desktop window, a headless frame buffer, later a phone surface) delivers raw
// events and shows finished frames; the EngineHost wires it into the frame loop:
//   PumpEvents()   in the input step, before Input::BeginFrame: post input to Input::Feed(),
//                  report surface size, focus and pause changes
//   Present(frame) in the present step: show Graphics::Screen() (RGBA8, row 0 at the bottom)
//   FrameSeconds() real seconds the coming frame covers (measured or fixed)
//   CloseRequested() the user asked to close (the host's Run ends)
// All calls come from the main thread.
#pragma once

namespace engine {

class RenderTexture;

class HostPlatform {
public:
    virtual ~HostPlatform() = default;

    virtual void PumpEvents() = 0;                          // input and surface changes in
    virtual void Present(const RenderTexture& frame) = 0;   // the finished frame out
    virtual double FrameSeconds() = 0;                      // real duration of the coming frame
    virtual bool CloseRequested() const = 0;                // the user closed the surface
};

// Records a new surface size everywhere it matters: Screen (input, canvases) and the
// graphics device's frame buffer. Sizes below 1 are ignored.
void ApplySurfaceSize(int width, int height);
// Reports a focus change to Application; losing focus also lets go of every button, key and
// finger (the release events would go to another window).
void ApplyFocus(bool focused);
// Reports going to the background (minimised) or coming back to Application.
void ApplyPause(bool paused);

}  // namespace engine
