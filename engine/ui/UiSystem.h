// engine/ui/UiSystem.h - how the UI plugs into the frame loop and where it draws
//
// Install() (called by canvases, tweens and the immediate GUI on first use; harmless to call
// again) adds the frame hooks:
//   Tweens phase                       Tweens::Update (fades and their callbacks)
//   Render, kRenderCanvases            every root canvas draws into the screen target
//   Render, kRenderGui - 1 / + 1       the immediate-mode GUI pass begins / ends around OnGui
// The screen target is the RGBA8 buffer the UI draws into: the one set here (a RenderTexture
// or any pixel buffer), else the graphics device's frame buffer (Graphics::Screen) once it
// has a size. Without any the canvases still lay themselves out but draw nothing.
// PrepareCanvas does a canvas's first-draw work (text layout, glyphs) ahead of time.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

class Canvas;
class RenderTexture;

class UiSystem {
public:
    // Adds the frame hooks once.
    static void Install();
    // Draws into a render texture (created on demand); null goes back to the frame buffer.
    static void SetScreenTarget(RenderTexture* target);
    // Draws into a caller-owned buffer that outlives its use as target.
    static void SetScreenTarget(PixelTarget target);
    // The buffer the canvases and the immediate GUI draw into now (invalid when none).
    static PixelTarget ScreenTarget();
    // Draws every root canvas into target, bottom first (the Render hook does this each frame):
    // the draws are recorded, then replayed over row bands on the worker pool, still images
    // through ImageCache::Screen (one frame of it per call).
    static void RenderCanvases(PixelTarget target);
    // Lays canvas out for the screen and goes through a draw of it that is dropped: its texts
    // lay out and render their glyphs and edges now (while loading), not in the frame that
    // first shows them. Nothing is drawn; without a screen size it does nothing.
    static void PrepareCanvas(Canvas& canvas);

private:
    static inline bool installed = false;
    static inline Ref<RenderTexture> targetTexture;
    static inline PixelTarget targetBuffer;
    static inline UiRenderer frameRenderer;       // RenderCanvases's, its lists' memory kept
};

// The pixels of a render texture as a target (created first when needed).
PixelTarget PixelTargetOf(RenderTexture& texture);

}  // namespace engine
