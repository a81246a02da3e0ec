// framework/core/CustomDebug.cpp - the log gate's non-template members
#include "framework/core/CustomDebug.h"

// Open exactly in development builds.
bool CustomDebug::Enable() { return engine::Log::IsDevelopmentBuild(); }

// Hands a finished message to the platform log.
void CustomDebug::Write(engine::LogLevel level, const std::string& text, const engine::Object* context) {
    engine::Log::Write(level, text, context);
}

// Information, composite format filled with boxed values.
void CustomDebug::LogFormat(std::string_view format, const std::vector<runtime::Value>& args) {
    if (Enable()) Write(engine::LogLevel::Info, runtime::FormatValues(format, args), nullptr);
}

// Warning, composite format filled with boxed values.
void CustomDebug::LogWarningFormat(std::string_view format, const std::vector<runtime::Value>& args) {
    if (Enable()) Write(engine::LogLevel::Warning, runtime::FormatValues(format, args), nullptr);
}

// Error, composite format filled with boxed values.
void CustomDebug::LogErrorFormat(std::string_view format, const std::vector<runtime::Value>& args) {
    if (Enable()) Write(engine::LogLevel::Error, runtime::FormatValues(format, args), nullptr);
}
