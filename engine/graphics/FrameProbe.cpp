// engine/graphics/FrameProbe.cpp - frame-loop hooks timing each frame's phases
#include "engine/graphics/FrameProbe.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/FrameLoop.h"

namespace engine {

namespace {

constexpr int kFirst = std::numeric_limits<int>::min();
constexpr int kLast = std::numeric_limits<int>::max() - 1;   // the loop runs orders below max()

// Milliseconds between two clock readings.
double Millis(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

// ---- Hooks -----------------------------------------------------------------------------------

// Hooks the first input hook, the render hooks' boundaries and the last present hook.
FrameProbe::FrameProbe() {
    hooks.push_back(FrameLoop::AddHook(FramePhase::PollInput, [this] { Mark(0); }, kFirst, "frame probe"));
    hooks.push_back(FrameLoop::AddHook(FramePhase::Render, [this] { Mark(1); }, kFirst, "frame probe"));
    hooks.push_back(FrameLoop::AddHook(FramePhase::Render, [this] { Mark(2); }, FrameLoop::kRenderCanvases - 1,
                                       "frame probe"));
    hooks.push_back(FrameLoop::AddHook(FramePhase::Render, [this] { Mark(3); }, kLast, "frame probe"));
    hooks.push_back(FrameLoop::AddHook(FramePhase::Present, [this] { Mark(4); }, kLast, "frame probe"));
}

// Leaves the frame loop.
FrameProbe::~FrameProbe() {
    for (const uint64_t id : hooks) FrameLoop::RemoveHook(id);
}

// Records a boundary; the last one closes the frame.
void FrameProbe::Mark(int point) {
    if (point == 0) open = true;
    if (!open) return;   // the probe was made mid-frame
    marks[point] = Clock::now();
    if (point < 4) return;
    open = false;
    frames.push_back({Millis(marks[0], marks[1]), Millis(marks[1], marks[2]), Millis(marks[2], marks[3]),
                      Millis(marks[3], marks[4])});
}

// ---- Summary ---------------------------------------------------------------------------------

// Nearest-rank quantile.
double FrameProbe::Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    const double rank = std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size()));
    const size_t index = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
    std::nth_element(values.begin(), values.begin() + static_cast<ptrdiff_t>(index), values.end());
    return values[index];
}

// Median, p99, max and the worst frame.
FrameSummary FrameProbe::Summarize() const {
    FrameSummary summary;
    summary.frames = frames.size();
    if (frames.empty()) return summary;
    std::vector<double> totals;
    totals.reserve(frames.size());
    for (const FramePhases& frame : frames) {
        totals.push_back(frame.Total());
        if (frame.Total() >= summary.max) {
            summary.max = frame.Total();
            summary.worst = frame;
        }
    }
    summary.median = Quantile(totals, 0.5);
    summary.p99 = Quantile(totals, 0.99);
    return summary;
}

}  // namespace engine
