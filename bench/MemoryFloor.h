// bench/MemoryFloor.h - the time to write one frame's pixels once, from memory and from cache,
// for the frame benchmarks' "frame / floor" counters
//
// Method. A frame of width x height RGBA8 pixels is written with memset in 32-row bands over the
// renderer's worker pool (as the renderer's bands are), with the threads the benchmark uses.
//   - Memory: each write goes to the next buffer of a ring of frame-sized buffers that together
//     hold at least kRingFactor times the last-level cache (read from sysfs; 32 MB when it
//     cannot be read), so a buffer is long out of the cache when it comes round again and every
//     write pays the memory's bandwidth (plain stores, as the renderer's: the lines are read for
//     ownership too). One lap first faults every page in; the figure is the median of the laps.
//   - Cache: the same frame written again and again (it stays in the last-level cache when it
//     fits), the figure the floor used to be; reported beside the memory floor.
// Main thread; the pool is the graphics device's.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/graphics/FrameProbe.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/WorkerPool.h"

namespace benchfloor {

class MemoryFloor {
public:
    static constexpr std::size_t kRingFactor = 8;        // ring size over the last-level cache
    static constexpr int kBandRows = 32;                 // rows per band of one write

    // Frames of width x height; writes spread over the device's current threads.
    MemoryFloor(int width, int height) : width(width), height(height) {}

    // Milliseconds to write the frame once into memory (median over the ring's laps).
    double MemoryMs(int laps = 3) const {
        const std::size_t frameBytes = FrameBytes();
        const std::size_t count = std::max<std::size_t>(3, (kRingFactor * LastLevelCacheBytes() + frameBytes - 1) / frameBytes);
        std::vector<std::vector<std::uint8_t>> ring(count, std::vector<std::uint8_t>(frameBytes, 1));  // pages faulted in
        std::vector<double> times;
        std::uint8_t value = 2;
        for (int lap = 0; lap <= laps; ++lap)
            for (std::vector<std::uint8_t>& frame : ring) {
                const double ms = WriteOnce(frame.data(), value++);
                if (lap > 0) times.push_back(ms);  // lap 0 warms the pool and the page tables
            }
        return engine::FrameProbe::Quantile(times, 0.5);
    }

    // Milliseconds to write the frame once when it is already in the cache (median).
    double CacheMs(int writes = 200) const {
        std::vector<std::uint8_t> frame(FrameBytes(), 1);
        std::vector<double> times;
        for (int i = 0; i < writes; ++i) {
            const double ms = WriteOnce(frame.data(), static_cast<std::uint8_t>(i));
            if (i >= writes / 10) times.push_back(ms);
        }
        return engine::FrameProbe::Quantile(times, 0.5);
    }

    std::size_t FrameBytes() const { return static_cast<std::size_t>(width) * height * 4; }

    // The last-level cache of the first CPU, from sysfs; 32 MB when it cannot be read.
    static std::size_t LastLevelCacheBytes() {
        std::size_t best = 0;
        for (int index = 0; index < 8; ++index) {
            std::ifstream file("/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(index) + "/size");
            std::string text;
            if (!(file >> text) || text.empty()) continue;
            std::size_t value = std::stoull(text);
            if (text.back() == 'K') value <<= 10;
            if (text.back() == 'M') value <<= 20;
            best = std::max(best, value);
        }
        return best > 0 ? best : std::size_t{32} << 20;
    }

private:
    // One write of every pixel of a frame in bands over the pool, timed.
    double WriteOnce(std::uint8_t* frame, std::uint8_t value) const {
        const int bands = (height + kBandRows - 1) / kBandRows;
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
        const auto start = std::chrono::steady_clock::now();
        engine::Graphics::Workers().Run(bands, [&](int band) {
            const int y0 = band * kBandRows, y1 = std::min(height, y0 + kBandRows);
            std::memset(frame + static_cast<std::size_t>(y0) * rowBytes, value, static_cast<std::size_t>(y1 - y0) * rowBytes);
        });
        asm volatile("" : : "r"(frame) : "memory");  // the stores must happen
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    int width, height;   // the frame's size
};

}  // namespace benchfloor
