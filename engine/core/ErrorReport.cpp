// engine/core/ErrorReport.cpp - the replaceable error reporter (stderr by default)
#include "engine/core/ErrorReport.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {

// The installed reporter; allocated once so it outlives every static that may report.
ErrorReporter& Installed() {
    static ErrorReporter* reporter = new ErrorReporter();
    return *reporter;
}

}  // namespace

// Reports through the installed reporter, or one line on stderr.
void ReportError(const std::string& message) {
    ErrorReporter& reporter = Installed();
    if (reporter) {
        reporter(message);
        return;
    }
    std::fprintf(stderr, "[engine] %s\n", message.c_str());
}

// Swaps in a reporter and hands back the previous one.
ErrorReporter SetErrorReporter(ErrorReporter reporter) {
    return std::exchange(Installed(), std::move(reporter));
}

}  // namespace engine
