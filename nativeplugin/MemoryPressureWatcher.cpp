// nativeplugin/MemoryPressureWatcher.cpp - reading the kernel's memory pressure and meminfo
#include "nativeplugin/MemoryPressureWatcher.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace nativeplugin {

namespace {

constexpr const char* kPressureFile = "/proc/pressure/memory";
constexpr const char* kMeminfoFile = "/proc/meminfo";
constexpr size_t kMaxSourceBytes = 64 * 1024;

// The number after "key" in text ("avg10=" or "MemAvailable:"), or nullopt.
std::optional<double> NumberAfter(const std::string& text, const std::string& key, size_t from = 0) {
    const size_t at = text.find(key, from);
    if (at == std::string::npos) return std::nullopt;
    const char* start = text.c_str() + at + key.size();
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    if (end == start) return std::nullopt;
    return value;
}

// The whole source, or "" when it cannot be read (procfs files report no size, so read on).
std::string ReadSource(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file) return std::string();
    std::string contents;
    char buffer[4096];
    while (file && contents.size() < kMaxSourceBytes) {
        file.read(buffer, sizeof buffer);
        contents.append(buffer, static_cast<size_t>(file.gcount()));
    }
    return contents;
}

}  // namespace

// Starts reading at once.
MemoryPressureWatcher::MemoryPressureWatcher(Options options, std::function<void()> onLow)
    : options(std::move(options)), onLow(std::move(onLow)) {
    if (this->options.source.empty()) this->options.source = DefaultSource();
    worker = std::thread([this] { Run(); });
}

// Wakes the thread and joins it.
MemoryPressureWatcher::~MemoryPressureWatcher() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
}

// The pressure file is newer and exact; meminfo is everywhere.
std::filesystem::path MemoryPressureWatcher::DefaultSource() {
    std::ifstream pressure(kPressureFile);
    return pressure ? std::filesystem::path(kPressureFile) : std::filesystem::path(kMeminfoFile);
}

// Pressure: "some avg10=..."; meminfo: "MemTotal:" and "MemAvailable:" in kB.
std::optional<bool> MemoryPressureWatcher::IsLow(const std::string& contents, const Options& options,
                                                 bool inEpisode) {
    const size_t some = contents.find("some ");
    if (some != std::string::npos) {
        const std::optional<double> average = NumberAfter(contents, "avg10=", some);
        if (!average) return std::nullopt;
        const double threshold = inEpisode ? options.pressureThreshold / 2.0 : options.pressureThreshold;
        return *average >= threshold;
    }
    const std::optional<double> total = NumberAfter(contents, "MemTotal:");
    const std::optional<double> available = NumberAfter(contents, "MemAvailable:");
    if (!total || !available || *total <= 0.0) return std::nullopt;
    const double fraction = inEpisode ? options.availableFraction * 1.5 : options.availableFraction;
    return *available < *total * fraction;
}

// The number of episodes reported.
int MemoryPressureWatcher::Episodes() const {
    std::lock_guard<std::mutex> lock(mutex);
    return episodes;
}

// Reads, then sleeps until the next reading or the stop.
void MemoryPressureWatcher::Run() {
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopping) {
        lock.unlock();
        const bool crossed = Check();
        if (crossed && onLow) onLow();
        lock.lock();
        if (crossed) ++episodes;
        wake.wait_for(lock, options.interval, [this] { return stopping; });
    }
}

// True when this reading starts an episode.
bool MemoryPressureWatcher::Check() {
    const std::optional<bool> low = IsLow(ReadSource(options.source), options, inEpisode);
    const bool now = low.value_or(false);
    const bool crossed = now && !inEpisode;
    inEpisode = now;
    return crossed;
}

}  // namespace nativeplugin
