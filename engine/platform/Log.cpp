// engine/platform/Log.cpp - the platform log
//
// The sink and the development flag are process-wide and guarded by one mutex, so background
// threads (the preferences writer, file loads) may log. The state is never destroyed, so a
// message logged while the process exits still finds it.
#include "engine/platform/Log.h"

#include <atomic>
#include <cstdio>

#include "engine/core/Object.h"

namespace engine {

namespace {

// Process-wide log state.
struct LogState {
    std::mutex mutex;
    Log::Sink sink;
#ifdef NDEBUG
    std::atomic<bool> development{false};
#else
    std::atomic<bool> development{true};
#endif
};

// The one state, created on first use and intentionally never destroyed.
LogState& State() {
    static LogState* state = new LogState();
    return *state;
}

}  // namespace

// Logs an information message.
void Log::Info(const std::string& message, const Object* context) { Write(LogLevel::Info, message, context); }

// Logs a warning.
void Log::Warning(const std::string& message, const Object* context) { Write(LogLevel::Warning, message, context); }

// Logs an error.
void Log::Error(const std::string& message, const Object* context) { Write(LogLevel::Error, message, context); }

// Hands one message to the sink, or prints "[Level] message (context)" on standard error.
void Log::Write(LogLevel level, const std::string& message, const Object* context) {
    LogEntry entry{level, message, context != nullptr ? context->Name() : std::string()};
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.sink) {
        state.sink(entry);
        return;
    }
    std::string line = std::string("[") + LevelName(level) + "] " + entry.message;
    if (context != nullptr) line += " (" + entry.contextName + ")";
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// Installs a sink and gives back the one it replaces.
Log::Sink Log::SetSink(Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    Sink previous = std::move(state.sink);
    state.sink = std::move(sink);
    return previous;
}

// Whether this is a development build.
bool Log::IsDevelopmentBuild() { return State().development.load(); }

// Sets the development-build flag (a command-line flag of the application does this).
void Log::SetDevelopmentBuild(bool enabled) { State().development.store(enabled); }

// The level's printed name.
const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
    }
    return "Info";
}

// Starts recording; the sink runs under the log's mutex, so recording needs only its own lock.
ScopedLogCapture::ScopedLogCapture() {
    previous = Log::SetSink([this](const LogEntry& entry) {
        std::lock_guard lock(mutex);
        entries.push_back(entry);
    });
}

// Puts the previous sink back.
ScopedLogCapture::~ScopedLogCapture() { Log::SetSink(std::move(previous)); }

// The messages recorded so far.
std::vector<LogEntry> ScopedLogCapture::Entries() const {
    std::lock_guard lock(mutex);
    return entries;
}

// Whether a message of the level contains the fragment.
bool ScopedLogCapture::Contains(LogLevel level, const std::string& fragment) const {
    std::lock_guard lock(mutex);
    for (const LogEntry& entry : entries)
        if (entry.level == level && entry.message.find(fragment) != std::string::npos) return true;
    return false;
}

// Forgets what was recorded.
void ScopedLogCapture::Clear() {
    std::lock_guard lock(mutex);
    entries.clear();
}

}  // namespace engine
