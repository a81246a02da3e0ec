// The memory watcher: both source formats, the hysteresis that makes one warning per episode,
// and sources it cannot read.
#include "nativeplugin/MemoryPressureWatcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using nativeplugin::MemoryPressureWatcher;

// Builds the two-line text of /proc/pressure/memory. Just the avg10 figure of the "some" line
// varies, so the expected verdict can come from nothing else.
std::string Pressure(const char* avg10) {
    return std::string("some avg10=") + avg10 + " avg60=1.00 avg300=0.50 total=12345\nfull avg10=0.00 avg60=0.00 avg300=0.00 total=0\n";
}

// Builds a /proc/meminfo excerpt in kB. MemFree stays tiny throughout, so a verdict taken from it
// instead of MemAvailable would fail the healthy case.
std::string Meminfo(long totalKb, long availableKb) {
    return "MemTotal:       " + std::to_string(totalKb) + " kB\nMemFree:         1000 kB\nMemAvailable:   " +
           std::to_string(availableKb) + " kB\nBuffers:          100 kB\n";
}

TEST(MemoryPressureWatcherTest, LowDependsOnTheFormatTheThresholdAndTheEpisode) {
    struct Case {
        std::string contents;
        bool inEpisode;
        std::optional<bool> low;
    };
    // Pressure starts an episode at 10.00, and 6.00 keeps one going while 4.99 ends it. For
    // meminfo with 8000000 kB in total, 399999 available is just under 5% and starts an episode,
    // 500000 (6.25%) keeps it, and 600001 (just over 7.5%) ends it. Unreadable text or a zero
    // total gives nullopt rather than false, even inside an episode.
    const std::vector<Case> cases = {
        {Pressure("0.00"), false, false},  {Pressure("9.99"), false, false}, {Pressure("10.00"), false, true},
        {Pressure("6.00"), true, true},    {Pressure("4.99"), true, false},  {Pressure("abc"), false, std::nullopt},
        {Meminfo(8000000, 4000000), false, false}, {Meminfo(8000000, 399999), false, true},
        {Meminfo(8000000, 500000), true, true},    {Meminfo(8000000, 600001), true, false},
        {"MemTotal: 0 kB\nMemAvailable: 0 kB\n", false, std::nullopt},
        {"", false, std::nullopt},                 {"garbage\n", true, std::nullopt},
    };
    const MemoryPressureWatcher::Options options;
    for (const Case& c : cases)
        EXPECT_EQ(MemoryPressureWatcher::IsLow(c.contents, options, c.inEpisode), c.low) << c.contents << c.inEpisode;
}

TEST(MemoryPressureWatcherTest, AMissingSourceNeverWarnsAndStopsPromptly) {
    MemoryPressureWatcher::Options options;
    options.source = "/nonexistent/pressure";
    // A minute between polls makes a destructor that sleeps out the interval show up as a stalled
    // test.
    options.interval = std::chrono::milliseconds(60000);
    int warnings = 0;
    {
        MemoryPressureWatcher watcher(options, [&] { ++warnings; });
    }   // the destructor wakes the long wait
    EXPECT_EQ(warnings, 0);
}

TEST(MemoryPressureWatcherTest, TheDefaultSourceIsAKernelFile) {
    const std::string source = MemoryPressureWatcher::DefaultSource().string();
    EXPECT_TRUE(source == "/proc/pressure/memory" || source == "/proc/meminfo") << source;
}

}  // namespace
