// engine/ui/UiSystem.cpp - frame hooks and the screen target of the UI
#include "engine/ui/UiSystem.h"

#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageCache.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/Tween.h"

namespace engine {

// Registers the tween and render hooks the first time.
void UiSystem::Install() {
    if (installed) return;
    installed = true;
    FrameLoop::AddHook(FramePhase::Tweens, [] { Tweens::Update(); }, 0, "ui tweens");
    FrameLoop::AddHook(FramePhase::Render, [] { RenderCanvases(ScreenTarget()); },
                       FrameLoop::kRenderCanvases, "ui canvases");
    FrameLoop::AddHook(FramePhase::Render, [] { ImmediateGui::BeginPass(ScreenTarget()); },
                       FrameLoop::kRenderGui - 1, "immediate gui begin");
    FrameLoop::AddHook(FramePhase::Render, [] { ImmediateGui::EndPass(); },
                       FrameLoop::kRenderGui + 1, "immediate gui end");
}

// A render texture as the screen.
void UiSystem::SetScreenTarget(RenderTexture* target) {
    targetTexture = target;
    targetBuffer = PixelTarget{};
}

// A plain buffer as the screen.
void UiSystem::SetScreenTarget(PixelTarget target) {
    targetTexture.Reset();
    targetBuffer = target;
}

// The current screen buffer.
PixelTarget UiSystem::ScreenTarget() {
    if (RenderTexture* texture = targetTexture.Get()) return PixelTargetOf(*texture);
    if (targetBuffer.IsValid()) return targetBuffer;
    RenderTexture& screen = Graphics::Screen();
    if (screen.Width() > 0 && screen.Height() > 0) return PixelTargetOf(screen);
    return {};
}

// Lays out and draws the root canvases in order.
void UiSystem::RenderCanvases(PixelTarget target) {
    std::vector<Canvas*> canvases = Canvas::RootCanvases();
    if (!target.IsValid()) {
        for (Canvas* canvas : canvases) canvas->RefreshLayout();
        return;
    }
    // Still images are kept at their on-screen size from one frame to the next.
    ImageCache::Screen().NextFrame();
    UiRenderer& renderer = frameRenderer;
    renderer.SetTarget(target);
    renderer.SetImageCache(&ImageCache::Screen());
    // The draws are kept, then drawn over row bands (in parallel when there are threads), which
    // leaves out what a later opaque draw covers.
    renderer.BeginRecording();
    for (Canvas* canvas : canvases) canvas->Render(renderer);
    if (renderer.IsRecording()) renderer.Replay();
}

// The draws are recorded into a scratch target of the screen's size and never replayed.
// (The screen's own pixels are not asked for: that would ready them for drawing.)
void UiSystem::PrepareCanvas(Canvas& canvas) {
    int width = 0, height = 0;
    if (const RenderTexture* texture = targetTexture.Get()) {
        width = texture->Width();
        height = texture->Height();
    } else if (targetBuffer.IsValid()) {
        width = targetBuffer.width;
        height = targetBuffer.height;
    } else {
        width = Graphics::Screen().Width();
        height = Graphics::Screen().Height();
    }
    if (width <= 0 || height <= 0) return;
    std::vector<Color32> scratch(static_cast<size_t>(width) * static_cast<size_t>(height));
    UiRenderer renderer(PixelTarget{scratch.data(), width, height, width});
    renderer.BeginRecording();
    canvas.Render(renderer);
}

// The render texture's pixels; the UI tells it every box it draws.
PixelTarget PixelTargetOf(RenderTexture& texture) {
    texture.EnsureCreated();
    if (!texture.IsCreated()) return {};
    return {texture.DataForDrawing(), texture.Width(), texture.Height(), texture.Width(), &texture};
}

}  // namespace engine
