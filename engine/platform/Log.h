// engine/platform/Log.h - the platform log: leveled messages to standard error
//
// Every message carries a level and, optionally, the engine object it is about; the object's
// name is printed with it. Output goes to standard error unless a sink is installed, which is
// how tests capture what was logged (ScopedLogCapture). The development-build flag lives here
// too: it is on in Debug builds (NDEBUG not defined) and off otherwise, unless a flag sets it.
// All members may be called from any thread.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class Object;

// How serious a message is.
enum class LogLevel { Info, Warning, Error };

// One message as a sink receives it.
struct LogEntry {
    LogLevel level = LogLevel::Info;  // its level
    std::string message;              // the text, as given
    std::string contextName;          // the context object's name, empty without one
};

// The platform log (static members only).
class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Info(const std::string& message, const Object* context = nullptr);
    static void Warning(const std::string& message, const Object* context = nullptr);
    static void Error(const std::string& message, const Object* context = nullptr);
    static void Write(LogLevel level, const std::string& message, const Object* context = nullptr);

    static Sink SetSink(Sink sink);                // installs a sink (empty: standard error); returns the previous one
    static bool IsDevelopmentBuild();              // true in development builds
    static void SetDevelopmentBuild(bool enabled); // overrides the build's default
    static const char* LevelName(LogLevel level);  // "Info", "Warning", "Error"
};

// Records every message logged while it lives (tests); restores the previous sink afterwards.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    std::vector<LogEntry> Entries() const;                            // copies of the messages so far
    bool Contains(LogLevel level, const std::string& fragment) const; // a message of that level holds the text
    void Clear();                                                     // forgets the messages so far

private:
    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
    Log::Sink previous;
};

}  // namespace engine
