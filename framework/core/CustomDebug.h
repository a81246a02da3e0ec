// framework/core/CustomDebug.h - the framework's log gate over the platform log
//
// Every framework and game message goes through here. Messages are dropped unless the running
// build is a development build (engine::Log::IsDevelopmentBuild: on in Debug builds, off in
// Release ones unless the application turns it on from its command line), so a release build
// logs nothing. Nothing is formatted when the gate is closed.
//
// A message may be any value; the log shows its standard text form (MessageText): strings as
// they are, numbers, booleans ("True"/"False"), dates and boxed runtime::Values as the runtime
// prints them, engine objects by name, anything else with an operator<< as it streams. The
// optional context is the engine object the entry points to. The Format family fills a
// composite format ("{0} of {1}") as runtime::Format does; a malformed format is a
// runtime::FormatError, raised only when the gate is open.
//
// Any thread may log; the gate keeps no state of its own.
#pragma once

#include <concepts>
#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/platform/Log.h"
#include "runtime/Format.h"
#include "runtime/Value.h"

class CustomDebug final {
public:
    static inline const std::string DEFINE_DEBUG = "DEBUG_TARGET";  // build symbol of a debug target

    // True exactly when the running build is a development build.
    static bool Enable();

    // ---- Messages -----------------------------------------------------------------------------
    template <typename M> static void Log(const M& message, const engine::Object* context = nullptr);
    template <typename M> static void LogWarning(const M& message, const engine::Object* context = nullptr);
    template <typename M> static void LogError(const M& message, const engine::Object* context = nullptr);

    // ---- Composite formats --------------------------------------------------------------------
    template <typename... Args> static void LogFormat(std::string_view format, const Args&... args);
    template <typename... Args> static void LogWarningFormat(std::string_view format, const Args&... args);
    template <typename... Args> static void LogErrorFormat(std::string_view format, const Args&... args);
    static void LogFormat(std::string_view format, const std::vector<runtime::Value>& args);
    static void LogWarningFormat(std::string_view format, const std::vector<runtime::Value>& args);
    static void LogErrorFormat(std::string_view format, const std::vector<runtime::Value>& args);

    // The standard text form of a message value ("null" for a null pointer or null Value).
    template <typename M> static std::string MessageText(const M& message);

private:
    CustomDebug() = delete;

    // Passes one finished message to the platform log.
    static void Write(engine::LogLevel level, const std::string& text, const engine::Object* context);
    // Logs a message value at a level when the gate is open.
    template <typename M>
    static void WriteMessage(engine::LogLevel level, const M& message, const engine::Object* context);
};

// ---- Template definitions ------------------------------------------------------------------------

// Strings as they are, runtime-printable values as the runtime prints them, then streams.
template <typename M>
std::string CustomDebug::MessageText(const M& message) {
    using Plain = std::remove_cvref_t<M>;
    if constexpr (std::is_same_v<Plain, std::nullptr_t>) {
        return "null";
    } else if constexpr (std::is_pointer_v<Plain> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<Plain>>, char>) {
        return message != nullptr ? std::string(message) : std::string("null");
    } else if constexpr (std::is_convertible_v<const M&, std::string_view>) {
        return std::string(std::string_view(message));
    } else if constexpr (std::is_same_v<Plain, runtime::Value>) {
        return message.IsNull() ? std::string("null") : message.ToString();
    } else if constexpr (std::is_pointer_v<Plain> &&
                         std::is_base_of_v<engine::Object, std::remove_cv_t<std::remove_pointer_t<Plain>>>) {
        return message != nullptr ? message->Name() : std::string("null");
    } else if constexpr (!std::is_pointer_v<Plain> && std::is_constructible_v<runtime::FormatArg, const M&>) {
        return runtime::Format("{0}", message);
    } else if constexpr (requires(std::ostream& out) { out << message; }) {
        std::ostringstream out;
        out << message;
        return out.str();
    } else {
        static_assert(sizeof(M) == 0, "CustomDebug: the message type has no text form");
    }
}

// Formats the message only when the gate is open.
template <typename M>
void CustomDebug::WriteMessage(engine::LogLevel level, const M& message, const engine::Object* context) {
    if (!Enable()) return;
    Write(level, MessageText(message), context);
}

// Information.
template <typename M>
void CustomDebug::Log(const M& message, const engine::Object* context) {
    WriteMessage(engine::LogLevel::Info, message, context);
}

// Warning.
template <typename M>
void CustomDebug::LogWarning(const M& message, const engine::Object* context) {
    WriteMessage(engine::LogLevel::Warning, message, context);
}

// Error.
template <typename M>
void CustomDebug::LogError(const M& message, const engine::Object* context) {
    WriteMessage(engine::LogLevel::Error, message, context);
}

// Information, composite format.
template <typename... Args>
void CustomDebug::LogFormat(std::string_view format, const Args&... args) {
    if (Enable()) Write(engine::LogLevel::Info, runtime::Format(format, args...), nullptr);
}

// Warning, composite format.
template <typename... Args>
void CustomDebug::LogWarningFormat(std::string_view format, const Args&... args) {
    if (Enable()) Write(engine::LogLevel::Warning, runtime::Format(format, args...), nullptr);
}

// Error, composite format.
template <typename... Args>
void CustomDebug::LogErrorFormat(std::string_view format, const Args&... args) {
    if (Enable()) Write(engine::LogLevel::Error, runtime::Format(format, args...), nullptr);
}
