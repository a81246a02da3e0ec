// framework/device/ZuApplicationWebViewController.cpp - web pages through the default handler
#include "framework/device/ZuApplicationWebViewController.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/Application.h"
#include "framework/core/CustomDebug.h"

namespace {

// The scheme's letters in lower case, or "" when the address has none.
std::string LowerScheme(const std::string& url) {
    const size_t colon = url.find("://");
    if (colon == std::string::npos) return std::string();
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

}  // namespace

// Only web pages: the handler would also open local files or run other schemes' programs.
bool ZuApplicationWebViewController::IsWebAddress(const std::string& url) {
    const std::string scheme = LowerScheme(url);
    if (scheme != "http" && scheme != "https") return false;
    if (url.size() <= scheme.size() + 3) return false;
    return engine::Application::IsOpenableURL(url);
}

// The title has no place in a browser tab we do not own.
bool ZuApplicationWebViewController::ShowUrlInApplication(const std::string& url, const std::string& /*title*/) {
    if (!IsWebAddress(url)) {
        CustomDebug::LogWarning("ShowUrlInApplication: not an http or https address, nothing opened");
        return false;
    }
    return engine::Application::OpenURL(url);
}
