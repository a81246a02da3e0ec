// framework/device/ReachabilityEditorHandler.h - polls the engine's reachability once a second
//
// Initialize stores the source and the current value and starts the loop: its first pass runs
// at once, later ones one second of unscaled time apart, each on the main thread through the
// Scheduler. A pass ends the loop when cancellation was asked for, else writes the engine's
// value to ApplicationNetworkReachability; a different value than the stored one is stored and
// reported to the source. StopChecking cancels: the pending pass is dropped. Main thread only.
#pragma once

#include <atomic>
#include <memory>

#include "engine/platform/Application.h"
#include "framework/core/Scheduler.h"

namespace Modules::Networking {

class ReachabilityEditor;

class ReachabilityEditorHandler {
public:
    static constexpr float NetworkReachabilityCheckFrequency = 1.0f;   // seconds between polls

    ReachabilityEditorHandler() = default;
    ~ReachabilityEditorHandler();                                      // stops the loop
    ReachabilityEditorHandler(const ReachabilityEditorHandler&) = delete;
    ReachabilityEditorHandler& operator=(const ReachabilityEditorHandler&) = delete;

    // Starts polling for reachability (see above).
    void Initialize(ReachabilityEditor* reachability);
    // Ends the loop; nothing happens when it never started.
    void StopChecking();

    engine::NetworkReachability ApplicationNetworkReachability() const { return applicationNetworkReachability; }
    // Stores a different value and reports it; an equal one does nothing.
    void SetApplicationNetworkReachability(engine::NetworkReachability value);
    bool IsChecking() const;                                           // a loop runs

private:
    using CancellationToken = std::shared_ptr<std::atomic<bool>>;     // true once cancelled

    // One pass of the loop, then the next one scheduled.
    void Poll(const CancellationToken& token, float frequency);

    engine::NetworkReachability applicationNetworkReachability = engine::NetworkReachability::NotReachable;
    CancellationToken cancellationTokenSource;                         // stops the loop
    Scheduler::TaskPointer pendingPass;                                // the next pass
    ReachabilityEditor* reachability = nullptr;                        // the source to notify
};

}  // namespace Modules::Networking
