// framework/device/ReachabilityEditor.cpp - mapping the engine's reachability
#include "framework/device/ReachabilityEditor.h"

#include "framework/device/ReachabilityEditorHandler.h"

namespace Modules::Networking {

// Fills the map, takes the setter and starts polling.
ReachabilityEditor::ReachabilityEditor(runtime::Action<NetworkStatus> networkStatusSetter)
    : Reachability(std::move(networkStatusSetter)) {
    networkStatusByType = {
        {engine::NetworkReachability::NotReachable, NetworkStatus::NotReachable},
        {engine::NetworkReachability::ReachableViaCarrierDataNetwork, NetworkStatus::ReachableViaWwan},
        {engine::NetworkReachability::ReachableViaLocalAreaNetwork, NetworkStatus::ReachableViaWiFi},
    };
    handler = std::make_unique<ReachabilityEditorHandler>();
    handler->Initialize(this);
}

// The handler goes first, so no pass reaches a source that is gone.
ReachabilityEditor::~ReachabilityEditor() { handler.reset(); }

// The engine's value now.
NetworkStatus ReachabilityEditor::GetNetworkStatus() { return Map(CurrentReachability()); }

// The mapped value goes to the setter.
void ReachabilityEditor::InternetReachabilityChanged(engine::NetworkReachability reachability) {
    SetStatusThroughSetter(Map(reachability));
}

// The engine's value, or the test's.
engine::NetworkReachability ReachabilityEditor::CurrentReachability() {
    if (reachabilitySource) return reachabilitySource();
    return engine::Application::InternetReachability();
}

// Tests feed values without touching the machine's routes.
void ReachabilityEditor::SetReachabilitySourceForTesting(std::function<engine::NetworkReachability()> source) {
    reachabilitySource = std::move(source);
}

// Every engine value is in the map.
NetworkStatus ReachabilityEditor::Map(engine::NetworkReachability reachability) const {
    return networkStatusByType.at(reachability);
}

}  // namespace Modules::Networking
