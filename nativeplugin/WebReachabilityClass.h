// nativeplugin/WebReachabilityClass.h - reachability in a browser page
//
// Answers "com.zucore.ZuNetworkReachability.ZuNetworkReachability" in the web build, where the
// page has no view of routes and links: the browser's online state stands in for it.
// "ZuNetworkReachabilityNetworkStatus" returns 2 (a local network: the page cannot tell a
// carrier's network from any other) while the browser says it is online, else 0.
// "ZuNetworkReachabilityInit" takes the listener proxy (a later call replaces it) and listens
// to the window's "online" and "offline" events, which call the proxy's OnCallback(int) through
// the plugin's callback path once per change of status. Built only under Emscripten.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/java/JavaProxy.h"
#include "nativeplugin/PluginClass.h"

namespace nativeplugin {

class WebReachabilityClass : public PluginClass {
public:
    static constexpr const char* kClassName = "com.zucore.ZuNetworkReachability.ZuNetworkReachability";

    explicit WebReachabilityClass(const PluginContext& context);
    ~WebReachabilityClass() override;                    // the page's events stop reaching it

    void OnPageOnlineChanged();                          // from the page's events

private:
    void Init(const std::shared_ptr<engine::JavaProxy>& listener);   // "ZuNetworkReachabilityInit"
    static int32_t CurrentStatus();                                 // "ZuNetworkReachabilityNetworkStatus"

    std::shared_ptr<engine::JavaProxy> listener;   // the Init proxy
    int32_t reportedStatus = 0;                    // the status last reported or answered
};

}  // namespace nativeplugin
