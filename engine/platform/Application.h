// engine/platform/Application.h - the running application: platform, quit, URLs, reachability, focus
//
// Quit() only records a request; the frame loop observes IsQuitRequested() and ends the run.
// The backend reports focus and pause changes through NotifyFocus / NotifyPause, which raise
// OnFocusChanged / OnPauseChanged on the main thread; going to the background (pause) saves the
// preferences store, and quitting asks for a save. OpenURL hands http, https and mailto
// addresses to the desktop's default handler (xdg-open, started with an argument vector, never a
// shell). Version and identifier come from the build information below.
#pragma once

#include <string>
#include <string_view>

#include "runtime/Delegate.h"

namespace engine {

// Where the program runs.
enum class RuntimePlatform {
    LinuxPlayer,   // the desktop game
    LinuxHeadless, // the headless backend (tests, screenshots)
    LinuxEditor,   // development tools
    Android,       // a phone build
};

// How the device reaches the internet.
enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

class Application {
public:
    // ---- Build information ----------------------------------------------------------------
    static std::string Version();             // "0.1.0"
    static std::string Identifier();          // "com.snowpaint.game"
    static std::string ProductName();         // "Snowpaint"
    static std::string CompanyName();         // "Snowpaint"

    // ---- Platform -------------------------------------------------------------------------
    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);   // the backend says which it is
    static bool IsMobilePlatform() { return Platform() == RuntimePlatform::Android; }

    // ---- Quitting -------------------------------------------------------------------------
    static void Quit();                        // asks the loop to end; saves preferences soon
    static bool IsQuitRequested();
    static void ClearQuitRequest();            // a new run (tests)

    // ---- URLs and network -----------------------------------------------------------------
    static bool OpenURL(const std::string& url);           // true when the handler was started
    static bool IsOpenableURL(std::string_view url);       // http, https or mailto, no spaces or controls
    static NetworkReachability InternetReachability();     // from /proc/net/route
    static NetworkReachability ReachabilityFromRoutes(std::string_view procNetRoute);

    // ---- Focus and pause ------------------------------------------------------------------
    static inline runtime::Action<bool> OnFocusChanged;    // true when the window gains focus
    static inline runtime::Action<bool> OnPauseChanged;    // true when the application goes to the background
    static void NotifyFocus(bool focused);                 // backend, main thread
    static void NotifyPause(bool paused);                  // backend, main thread
    static bool IsFocused();
    static bool IsPaused();
};

}  // namespace engine
