// nativeplugin/MemoryPressureWatcher.h - tells when the system runs low on memory
//
// A thread of its own reads the source every interval. The kernel's pressure file
// (/proc/pressure/memory: "some avg10=12.50 ...") counts as low while the share of the last ten
// seconds in which tasks stalled for memory is at or above pressureThreshold percent; without
// it, /proc/meminfo counts as low while MemAvailable is below availableFraction of MemTotal.
// The format is told from the contents, so a test may point source at a file of either kind.
//
// onLow runs on the watcher's thread once when the system becomes low, and not again until the
// episode is over: pressure below half the threshold, or available memory back above one and a
// half times the fraction. An unreadable or unrecognised source counts as not low. Destroying
// the watcher stops and joins its thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace nativeplugin {

class MemoryPressureWatcher {
public:
    struct Options {
        std::filesystem::path source;                        // empty: the kernel's files
        std::chrono::milliseconds interval{1000};            // between readings
        double pressureThreshold = 10.0;                     // percent of stalled time (avg10)
        double availableFraction = 0.05;                     // of MemTotal
    };

    MemoryPressureWatcher(Options options, std::function<void()> onLow);
    ~MemoryPressureWatcher();
    MemoryPressureWatcher(const MemoryPressureWatcher&) = delete;
    MemoryPressureWatcher& operator=(const MemoryPressureWatcher&) = delete;

    // Whether contents (either format) say memory is low, given whether an episode is under way
    // (the hysteresis above); nullopt when the contents are of neither format.
    static std::optional<bool> IsLow(const std::string& contents, const Options& options, bool inEpisode);
    // The source the watcher reads: the given one, else the pressure file when it exists, else
    // /proc/meminfo.
    static std::filesystem::path DefaultSource();
    int Episodes() const;                                    // onLow calls so far

private:
    void Run();                                              // the thread's loop
    bool Check();                                            // one reading; true at a crossing

    Options options;
    std::function<void()> onLow;
    bool inEpisode = false;                                  // watcher thread only
    mutable std::mutex mutex;                                // guards the two below
    bool stopping = false;
    int episodes = 0;
    std::condition_variable wake;
    std::thread worker;                                      // started last
};

}  // namespace nativeplugin
