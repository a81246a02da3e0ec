// engine/graphics/FrameProbe.h - wall-clock times of every frame and of its phases
//
// A probe hooks the frame loop while it lives and records, for each frame it sees, the time of
// the update (input, components, tasks, tweens), the cameras, the canvases (UI and the GUI pass)
// and the present (end-of-frame tasks, destruction, present hooks). Summarize gives the median,
// the 99th percentile and the worst frame with its split; the developer build prints it at
// exit and the level benchmark reports it. Main thread only; a few steady-clock reads a frame.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace engine {

// One frame's phases in milliseconds.
struct FramePhases {
    double update = 0.0;     // input, start, update, tasks, tweens
    double cameras = 0.0;    // render hooks before the canvases
    double canvases = 0.0;   // canvases and the GUI pass
    double present = 0.0;    // end of frame, destruction, present
    double Total() const { return update + cameras + canvases + present; }
};

// The distribution of a run of frames.
struct FrameSummary {
    size_t frames = 0;       // frames seen
    double median = 0.0;     // milliseconds
    double p99 = 0.0;        // milliseconds
    double max = 0.0;        // milliseconds
    FramePhases worst;       // the slowest frame's split
};

class FrameProbe {
public:
    FrameProbe();                                         // hooks the frame loop
    ~FrameProbe();                                        // unhooks it
    FrameProbe(const FrameProbe&) = delete;
    FrameProbe& operator=(const FrameProbe&) = delete;

    const std::vector<FramePhases>& Frames() const { return frames; }  // in order
    void Clear() { frames.clear(); }
    FrameSummary Summarize() const;                       // of every recorded frame
    // The q-quantile (0..1) of values, nearest rank; 0 for none.
    static double Quantile(std::vector<double> values, double q);

private:
    using Clock = std::chrono::steady_clock;
    void Mark(int point);                                 // a phase boundary of this frame

    std::vector<uint64_t> hooks;                          // frame loop hook ids
    Clock::time_point marks[5];                           // start, update end, cameras end, canvases end, end
    bool open = false;                                    // a frame's start was seen
    std::vector<FramePhases> frames;
};

}  // namespace engine
