// engine/core/ErrorReport.h - where the engine reports errors it catches and carries on past
//
// Hook and frame-task exceptions, refused calls and similar are reported here rather than
// thrown into the frame loop. The default reporter writes one line to stderr; the platform
// log (or a test) installs its own. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace engine {

using ErrorReporter = std::function<void(const std::string& message)>;

// Reports message through the installed reporter.
void ReportError(const std::string& message);
// Installs reporter (an empty one restores stderr); returns the previous one.
ErrorReporter SetErrorReporter(ErrorReporter reporter);

}  // namespace engine
