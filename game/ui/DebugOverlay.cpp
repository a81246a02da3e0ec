// game/ui/DebugOverlay.cpp - frame timing hooks and the overlay's panel
#include "game/ui/DebugOverlay.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/ui/ImmediateGui.h"
#include "framework/core/CustomGUI.h"

namespace Snowpaint {

namespace {

// Four frame-loop hooks stamp a steady clock as a frame passes from input through rendering to
// presenting, and the last stamp turns them into update, render and present times. About twice a
// second the same step refreshes the frame rate and resident memory. Drawing only reads these
// stored figures, plus the snow's live progress, when the debug GUI event fires. Enabling installs
// hooks and subscription together, and one shared routine takes them away.
constexpr double kWindowSeconds = 0.5;                    // frames-per-second and memory refresh

// Milliseconds between two stamps.
double Millis(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

// ---- Measures --------------------------------------------------------------------------------

// The second field of /proc/self/statm, in pages (Linux; 0 elsewhere).
double DebugOverlay::ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    // Both numbers must parse, since the wanted one comes second; a file that can't be opened
    // fails here too and gives 0.
    if (!(statm >> size >> resident)) return 0.0;
    const long page = sysconf(_SC_PAGESIZE);
    // 25600 pages of 4096 bytes give 100 MB; 4096 also stands in when sysconf reports no page
    // size.
    return static_cast<double>(resident) * static_cast<double>(page > 0 ? page : 4096) / (1024.0 * 1024.0);
}

// Stamps 0..3; a frame's split is complete at stamp 3.
void DebugOverlay::Mark(int step) {
    const Clock::time_point now = Clock::now();
    // The step is used as an index unchecked, so callers must stay within 0 to 3.
    marks[step] = now;
    if (step != 3) return;
    updateMs = Millis(marks[0], marks[1]);
    renderMs = Millis(marks[1], marks[2]);
    presentMs = Millis(marks[2], marks[3]);
    ++windowFrames;
    const double clock = engine::Time::RealtimeSinceStartup();
    const double elapsed = clock - windowStart;
    if (elapsed >= kWindowSeconds) {
        // Dividing by the time really elapsed, not the nominal half second, keeps the rate right
        // when a frame overshoots: 30 frames in 0.6 s read as 50.
        framesPerSecond = windowFrames / elapsed;
        windowFrames = 0;
        windowStart = clock;
        residentMb = ResidentMegabytes();
    }
}

// ---- Panel -----------------------------------------------------------------------------------

// Four short lines.
std::string DebugOverlay::Text() const {
    char coverage[32] = "-";
    if (snow) std::snprintf(coverage, sizeof coverage, "%.1f %%", snow->Progress() * 100.0);
    char fps[16] = "-";
    if (framesPerSecond > 0.0) std::snprintf(fps, sizeof fps, "%.0f", framesPerSecond);
    char text[256];
    std::snprintf(text, sizeof text,
                  "FPS %s\nupdate %.2f ms  render %.2f ms  present %.2f ms\nmemory %.1f MB\ncoverage %s",
                  fps, updateMs, renderMs, presentMs, residentMb, coverage);
    return text;
}

// A dark box with the lines at the bottom left (clear of the HUD's buttons), sized to the screen.
void DebugOverlay::Draw() {
    const float height = static_cast<float>(engine::Screen::Height());
    const float width = static_cast<float>(engine::Screen::Width());
    // A screen 1080 high gives 25 after truncation; below 500 the floor of 12 takes over.
    const int fontSize = static_cast<int>(std::max(12.0f, height * 0.024f));
    const float boxWidth = std::min(width - 16.0f, fontSize * 26.0f);
    const float boxHeight = fontSize * 6.0f;
    engine::GuiSkin& skin = engine::ImmediateGui::Skin();
    const int previous = skin.label.fontSize;
    skin.label.fontSize = fontSize;
    // At height 1080 the box is 150 tall and starts at 922; a very short screen pins it 8 from the
    // top.
    const float top = std::max(8.0f, height - 8.0f - boxHeight);
    engine::ImmediateGui::Box(engine::Rect(8.0f, top, boxWidth, boxHeight));
    engine::ImmediateGui::Label(engine::Rect(8.0f + fontSize * 0.6f, top + fontSize * 0.5f, boxWidth - fontSize, boxHeight - fontSize),
                                Text());
    // The skin is shared, so labels drawn later would otherwise keep the overlay's size.
    skin.label.fontSize = previous;
}

// ---- Hooks -----------------------------------------------------------------------------------

// Stamps around the frame's steps and the overlay's drawing.
void DebugOverlay::OnEnable() {
    using engine::FrameLoop;
    using engine::FramePhase;
    // Clearing first keeps a repeated enable from overwriting live hook ids and drawing twice.
    RemoveHooks();
    // A fresh window keeps time spent disabled out of the next rate.
    windowStart = engine::Time::RealtimeSinceStartup();
    windowFrames = 0;
    residentMb = ResidentMegabytes();
    hooks[0] = FrameLoop::AddHook(FramePhase::PollInput, [this] { Mark(0); }, 1000, "DebugOverlay input");
    hooks[1] = FrameLoop::AddHook(FramePhase::Render, [this] { Mark(1); }, 0, "DebugOverlay render");
    // Orders -1000 and 1000 bracket the other Present hooks between them, so their cost counts as
    // present time.
    hooks[2] = FrameLoop::AddHook(FramePhase::Present, [this] { Mark(2); }, -1000, "DebugOverlay present");
    hooks[3] = FrameLoop::AddHook(FramePhase::Present, [this] { Mark(3); }, 1000, "DebugOverlay end");
    CustomGUI::OnDebugGUI += runtime::Bind(this, &DebugOverlay::Draw);
}

// No stamps and no drawing while disabled.
void DebugOverlay::OnDisable() { RemoveHooks(); }
void DebugOverlay::OnDestroy() { RemoveHooks(); }

// Takes every hook and the subscription away.
void DebugOverlay::RemoveHooks() {
    for (engine::FrameLoop::HookId& hook : hooks) {
        if (hook != 0) engine::FrameLoop::RemoveHook(hook);
        // Zeroing the id makes a second call harmless, as when destroy follows disable.
        hook = 0;
    }
    CustomGUI::OnDebugGUI -= runtime::Bind(this, &DebugOverlay::Draw);
}

}  // namespace Snowpaint
