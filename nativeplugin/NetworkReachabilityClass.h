// nativeplugin/NetworkReachabilityClass.h - the desktop reachability class
//
// Answers "com.zucore.ZuNetworkReachability.ZuNetworkReachability" from the kernel's own view
// (rtnetlink, NetlinkRoutes.h): "ZuNetworkReachabilityNetworkStatus" dumps links and routes
// and returns 0 (no default route out of an up, non-loopback interface), 1 (the carrier's
// network) or 2 (a local network, wired or wireless). "ZuNetworkReachabilityInit" takes the
// listener proxy (a later call replaces it) and starts the watcher: a thread that blocks on an
// event socket in the link and route groups, recomputes the status after each burst of
// changes, and calls the proxy's OnCallback(int) on the plugin thread once per change of status.
//
// Both sockets are opened when the class is made, so they belong to the network namespace of
// the thread that makes the host. Without netlink (a sandbox) the status falls back to the
// engine's route table reading and no changes are pushed; this is logged once.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/java/JavaProxy.h"
#include "nativeplugin/NetlinkSocket.h"
#include "nativeplugin/PluginClass.h"

namespace nativeplugin {

class NetworkReachabilityClass : public PluginClass {
public:
    static constexpr const char* kClassName = "com.zucore.ZuNetworkReachability.ZuNetworkReachability";

    explicit NetworkReachabilityClass(const PluginContext& context);
    ~NetworkReachabilityClass() override;                 // stops and joins the watcher

private:
    void Init(const std::shared_ptr<engine::JavaProxy>& listener);   // "ZuNetworkReachabilityInit"
    int32_t CurrentStatus();                                        // "ZuNetworkReachabilityNetworkStatus"
    void Watch();                                                   // the watcher's loop

    std::mutex queryMutex;                         // one dump at a time
    std::unique_ptr<NetlinkSocket> querySocket;    // dumps; null without netlink
    std::unique_ptr<NetlinkSocket> eventSocket;    // changes; null without netlink
    int wakeDescriptor = -1;                       // eventfd that ends the watcher

    std::mutex stateMutex;                         // guards the two below
    std::shared_ptr<engine::JavaProxy> listener;   // the Init proxy
    int32_t reportedStatus = 0;                    // the status last reported or answered
    std::thread watcher;                           // started by the first Init
};

}  // namespace nativeplugin
