// Without a display SDL settles for a video driver that shows nothing; the window backend
// refuses that (a window nobody sees would run for ever) and says there is no display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "BackendTestSupport.h"
#include "engine/backend/WindowBackend.h"
#include "runtime/Errors.h"

namespace {

// Sets or removes environment variables for its lifetime, then puts the old values back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const std::map<std::string, std::optional<std::string>>& changes) {
        for (const auto& [name, value] : changes) {
            const char* old = std::getenv(name.c_str());
            previous[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
            Apply(name, value);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : previous) Apply(name, value);
    }

private:
    static void Apply(const std::string& name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    std::map<std::string, std::optional<std::string>> previous;
};

}  // namespace

TEST(WindowBackendWithoutDisplay, IsRefusedNamingTheMissingDisplay) {
    backendtest::ScratchData data("nodisplay");
    for (const char* display : {"", ":4711"}) {
        ScopedEnvironment environment({{"DISPLAY", *display ? std::optional<std::string>(display) : std::nullopt},
                                       {"WAYLAND_DISPLAY", std::nullopt},
                                       {"SDL_VIDEODRIVER", std::nullopt}});
        try {
            engine::WindowBackend window(engine::WindowOptions{.hidden = true});
            ADD_FAILURE() << "a window opened without a display (DISPLAY='" << display << "')";
        } catch (const runtime::NotSupportedError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("no display"), std::string::npos) << message;
            EXPECT_NE(message.find(*display ? "does not answer" : "not set"), std::string::npos) << message;
        }
    }
}
