// The frame probe: one record per whole frame with the time spent in each phase landing in its
// own slot, and the summary's nearest-rank quantiles.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/FrameLoop.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/graphics/FrameProbe.h"

namespace engine {
namespace {

// Sleeps a few milliseconds inside one phase of the frame.
void Busy(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

TEST(FrameProbeTest, EachFrameIsRecordedWithItsPhasesInTheirOwnSlots) {
    HeadlessRunner runner;
    const FrameLoop::HookId cameras = FrameLoop::AddHook(FramePhase::Render, [] { Busy(6); }, FrameLoop::kRenderCameras);
    const FrameLoop::HookId canvases = FrameLoop::AddHook(FramePhase::Render, [] { Busy(3); }, FrameLoop::kRenderCanvases);
    FrameSummary summary;
    {
        FrameProbe probe;
        runner.Step(3);
        ASSERT_EQ(probe.Frames().size(), 3u);
        for (const FramePhases& frame : probe.Frames()) {
            // Lower bounds only: a sleep lasts at least as long as asked.
            EXPECT_GE(frame.cameras, 6.0);
            EXPECT_GE(frame.canvases, 3.0);
            EXPECT_GE(frame.Total(), 9.0);
        }
        summary = probe.Summarize();
    }
    FrameLoop::RemoveHook(cameras);
    FrameLoop::RemoveHook(canvases);
    EXPECT_EQ(summary.frames, 3u);
    EXPECT_GE(summary.max, summary.p99);
    EXPECT_GE(summary.p99, summary.median);
    EXPECT_DOUBLE_EQ(summary.worst.Total(), summary.max);
    runner.Step(1);   // an ended probe has left the loop
}

TEST(FrameProbeTest, QuantilesAreNearestRank) {
    std::vector<double> values;
    for (int i = 100; i >= 1; --i) values.push_back(i);
    EXPECT_EQ(FrameProbe::Quantile(values, 0.5), 50.0);
    EXPECT_EQ(FrameProbe::Quantile(values, 0.99), 99.0);
    EXPECT_EQ(FrameProbe::Quantile(values, 1.0), 100.0);
    EXPECT_EQ(FrameProbe::Quantile(values, 0.0), 1.0);
    EXPECT_EQ(FrameProbe::Quantile({7.0}, 0.99), 7.0);
    EXPECT_EQ(FrameProbe::Quantile({}, 0.5), 0.0);
}

}  // namespace
}  // namespace engine
