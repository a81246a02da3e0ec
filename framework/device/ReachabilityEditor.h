// framework/device/ReachabilityEditor.h - the network status from the engine, polled
//
// The source for a build without the native plugin: the engine's reachability value
// (engine::Application::InternetReachability) mapped onto NetworkStatus, polled once a second
// by a ReachabilityEditorHandler made and started by the constructor, which reports each change
// through the setter. Polling runs on the main thread through the Scheduler. The value read is
// replaceable for tests (SetReachabilitySourceForTesting).
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "engine/platform/Application.h"
#include "framework/device/Reachability.h"

namespace Modules::Networking {

class ReachabilityEditorHandler;

class ReachabilityEditor : public Reachability {
public:
    explicit ReachabilityEditor(runtime::Action<NetworkStatus> networkStatusSetter);
    ~ReachabilityEditor() override;

    NetworkStatus GetNetworkStatus() override;                          // the engine's value, mapped
    // Maps the engine's value and passes it to the setter (the handler calls this on a change).
    void InternetReachabilityChanged(engine::NetworkReachability reachability);
    // The three engine values and their statuses.
    const std::map<engine::NetworkReachability, NetworkStatus>& NetworkStatusByType() const { return networkStatusByType; }
    ReachabilityEditorHandler& Handler() const { return *handler; }     // the polling loop

    // The engine's current value (or the test's source).
    static engine::NetworkReachability CurrentReachability();
    // Replaces the engine's value by source (empty: the engine again). Tests only, main thread.
    static void SetReachabilitySourceForTesting(std::function<engine::NetworkReachability()> source);

private:
    NetworkStatus Map(engine::NetworkReachability reachability) const;  // through the map

    std::map<engine::NetworkReachability, NetworkStatus> networkStatusByType;  // filled in the constructor
    std::unique_ptr<ReachabilityEditorHandler> handler;                        // polls the engine

    static inline std::function<engine::NetworkReachability()> reachabilitySource;  // tests
};

}  // namespace Modules::Networking
