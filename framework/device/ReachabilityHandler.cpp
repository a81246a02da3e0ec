// framework/device/ReachabilityHandler.cpp - the handler's status and its change event
#include "framework/device/ReachabilityHandler.h"

#include "framework/device/ReachabilityAndroid.h"

namespace Modules::Networking {

// Made without a lock: the first use is expected on the main thread. The source is not kept;
// the plugin's subscription lives on and reaches the handler through the setter.
ReachabilityHandler* ReachabilityHandler::Instance() {
    if (instance) return instance.get();
    std::unique_ptr<ReachabilityHandler> made(new ReachabilityHandler());
    try {
        ReachabilityAndroid source(runtime::Bind(made.get(), &ReachabilityHandler::SetNetworkStatus));
        made->networkStatus.store(source.GetNetworkStatus());
    } catch (...) {
        // The setter may already point at it: a failed handler is kept, never reused.
        retired.push_back(std::move(made));
        throw;
    }
    instance = std::move(made);
    return instance.get();
}

// The value is readable before any subscriber hears of it.
void ReachabilityHandler::SetNetworkStatus(Modules::Networking::NetworkStatus status) {
    if (networkStatus.exchange(status) == status) return;
    runtime::Action<Modules::Networking::NetworkStatus> subscribers;
    {
        std::lock_guard<std::mutex> lock(subscribersMutex);
        subscribers = networkReachabilityStatusChanged;
    }
    subscribers(status);
}

// Adds a subscriber.
void ReachabilityHandler::AddNetworkReachabilityStatusChanged(const runtime::Action<Modules::Networking::NetworkStatus>& handler) {
    std::lock_guard<std::mutex> lock(subscribersMutex);
    networkReachabilityStatusChanged += handler;
}

// Removes a subscriber added before.
void ReachabilityHandler::RemoveNetworkReachabilityStatusChanged(const runtime::Action<Modules::Networking::NetworkStatus>& handler) {
    std::lock_guard<std::mutex> lock(subscribersMutex);
    networkReachabilityStatusChanged -= handler;
}

// The next Instance() starts over.
void ReachabilityHandler::ResetForTesting() {
    if (instance) retired.push_back(std::move(instance));
}

}  // namespace Modules::Networking
