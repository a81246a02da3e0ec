// engine/platform/Application.cpp - application state and the desktop's services
#include "engine/platform/Application.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/PreferencesStore.h"

namespace engine {

namespace {

// The build information of this program.
constexpr const char* kVersion = "0.1.0";
constexpr const char* kIdentifier = "com.snowpaint.game";
constexpr const char* kProductName = "Snowpaint";
constexpr const char* kCompanyName = "Snowpaint";

std::atomic<RuntimePlatform> platform{RuntimePlatform::LinuxPlayer};
std::atomic<bool> quitRequested{false};
std::atomic<bool> focused{true};
std::atomic<bool> paused{false};

// Lower-cased scheme of a URL ("" when it has none).
std::string SchemeOf(std::string_view url) {
    size_t colon = url.find(':');
    if (colon == std::string_view::npos) return std::string();
    std::string scheme;
    for (char c : url.substr(0, colon)) scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return scheme;
}

// Starts `program url` detached (double fork, so no zombie is left); reports whether exec
// succeeded through a close-on-exec pipe: end of file means the program is running.
bool Launch(const char* program, const std::string& url) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
    std::string programText(program);
    std::string argument(url);
    char* argv[] = {programText.data(), argument.data(), nullptr};
    pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return false;
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        ::setsid();
        pid_t grandchild = ::fork();
        if (grandchild != 0) ::_exit(grandchild < 0 ? 1 : 0);
        int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
        }
        ::execvp(argv[0], argv);
        int error = errno;
        ssize_t written = ::write(pipeEnds[1], &error, sizeof error);
        (void)written;
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int execError = 0;
    ssize_t got;
    do {
        got = ::read(pipeEnds[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    ::close(pipeEnds[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

}  // namespace

std::string Application::Version() { return kVersion; }
std::string Application::Identifier() { return kIdentifier; }
std::string Application::ProductName() { return kProductName; }
std::string Application::CompanyName() { return kCompanyName; }

RuntimePlatform Application::Platform() { return platform.load(); }
void Application::SetPlatform(RuntimePlatform value) { platform.store(value); }

// Records the request and starts saving the preferences without blocking the frame.
void Application::Quit() {
    quitRequested.store(true);
    PreferencesStore::SaveSoon();
}

bool Application::IsQuitRequested() { return quitRequested.load(); }
void Application::ClearQuitRequest() { quitRequested.store(false); }

// Only web and mail addresses, and nothing a handler could read as an option or split.
bool Application::IsOpenableURL(std::string_view url) {
    const std::string scheme = SchemeOf(url);
    if (scheme != "http" && scheme != "https" && scheme != "mailto") return false;
    if (url.size() <= scheme.size() + 1) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

// Hands the address to xdg-open.
bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) {
        Log::Warning("OpenURL refused an address that is not http, https or mailto: " + url);
        return false;
    }
    const bool launched = Launch("xdg-open", url);
    if (!launched) Log::Warning("OpenURL could not start xdg-open for " + url);
    return launched;
}

// The system's routing table as the kernel shows it.
NetworkReachability Application::InternetReachability() {
    int fd = ::open("/proc/net/route", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return NetworkReachability::NotReachable;
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return ReachabilityFromRoutes(text);
}

// A default route (destination 0, flag RTF_UP) makes the network reachable; its interface tells
// carrier data (wwan*, rmnet*, ppp*) from a local network.
NetworkReachability Application::ReachabilityFromRoutes(std::string_view routes) {
    NetworkReachability best = NetworkReachability::NotReachable;
    size_t start = routes.find('\n');  // skip the header line
    while (start != std::string_view::npos && start < routes.size()) {
        ++start;
        size_t end = routes.find('\n', start);
        std::string_view line = routes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end;
        std::string_view columns[4];
        size_t at = 0;
        for (std::string_view& column : columns) {
            while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
            size_t stop = line.find_first_of(" \t", at);
            if (stop == std::string_view::npos) stop = line.size();
            column = line.substr(at, stop - at);
            at = stop;
        }
        unsigned flags = 0;
        std::from_chars(columns[3].data(), columns[3].data() + columns[3].size(), flags, 16);
        if (columns[0].empty() || columns[0] == "lo" || columns[1] != "00000000" || (flags & 1u) == 0) continue;
        const std::string_view name = columns[0];
        const bool carrier = name.substr(0, 4) == "wwan" || name.substr(0, 5) == "rmnet" || name.substr(0, 3) == "ppp";
        if (!carrier) return NetworkReachability::ReachableViaLocalAreaNetwork;
        best = NetworkReachability::ReachableViaCarrierDataNetwork;
    }
    return best;
}

// Records the focus and tells the subscribers.
void Application::NotifyFocus(bool isFocused) {
    focused.store(isFocused);
    OnFocusChanged(isFocused);
}

// Going to the background saves the preferences before anything else can happen to the process.
void Application::NotifyPause(bool isPaused) {
    paused.store(isPaused);
    if (isPaused) PreferencesStore::Save();
    OnPauseChanged(isPaused);
}

bool Application::IsFocused() { return focused.load(); }
bool Application::IsPaused() { return paused.load(); }

}  // namespace engine
