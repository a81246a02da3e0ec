// framework/device/ReachabilityHandler.h - the one process-wide view of the network status
//
// Instance() makes the handler on first use (from the main thread): it constructs a
// ReachabilityAndroid with its SetNetworkStatus as the setter (which subscribes to the native
// plugin's changes) and stores the plugin's first answer without raising anything. Afterwards
// the status changes only through the setter, which the plugin calls on its own thread:
//
//     auto& handler = *ReachabilityHandler::Instance();
//     if (handler.NetworkStatus() != NetworkStatus::NotReachable) ...
//     handler.AddNetworkReachabilityStatusChanged(onChange);   // may run on the plugin thread
//
// Writing a different status stores it first, then raises NetworkReachabilityStatusChanged with
// it; an equal one does nothing. Subscribing and unsubscribing are safe from any thread;
// handlers that touch engine objects must hand their work to the main thread themselves.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/device/NetworkStatus.h"
#include "runtime/Delegate.h"

namespace Modules::Networking {

class ReachabilityHandler {
public:
    // The handler, made on the first call (main thread); the same one afterwards.
    static ReachabilityHandler* Instance();

    Modules::Networking::NetworkStatus NetworkStatus() const { return networkStatus.load(); }  // last known
    void SetNetworkStatus(Modules::Networking::NetworkStatus status);        // stores, then raises on a change

    // ---- NetworkReachabilityStatusChanged (any thread) -------------------------------------------
    void AddNetworkReachabilityStatusChanged(const runtime::Action<Modules::Networking::NetworkStatus>& handler);
    void RemoveNetworkReachabilityStatusChanged(const runtime::Action<Modules::Networking::NetworkStatus>& handler);

    // Forgets the handler, so the next Instance() makes a new one. Tests only, with no plugin
    // callback running.
    static void ResetForTesting();

private:
    ReachabilityHandler() = default;

    std::atomic<Modules::Networking::NetworkStatus> networkStatus{Modules::Networking::NetworkStatus::NotReachable};
    mutable std::mutex subscribersMutex;                                           // guards the slot
    runtime::Action<Modules::Networking::NetworkStatus> networkReachabilityStatusChanged;  // subscribers

    static inline std::unique_ptr<ReachabilityHandler> instance;   // made on first use
    // Handlers forgotten by tests stay alive: the plugin's setter may still reach them.
    static inline std::vector<std::unique_ptr<ReachabilityHandler>> retired;
};

}  // namespace Modules::Networking
