// framework/device/ReachabilityEditorHandler.cpp - the polling loop on the Scheduler
#include "framework/device/ReachabilityEditorHandler.h"

#include "framework/device/ReachabilityEditor.h"

namespace Modules::Networking {

// A handler that goes leaves no pass behind that would reach it.
ReachabilityEditorHandler::~ReachabilityEditorHandler() { StopChecking(); }

// The first pass runs inside this call.
void ReachabilityEditorHandler::Initialize(ReachabilityEditor* source) {
    StopChecking();
    reachability = source;
    applicationNetworkReachability = ReachabilityEditor::CurrentReachability();
    cancellationTokenSource = std::make_shared<std::atomic<bool>>(false);
    Poll(cancellationTokenSource, NetworkReachabilityCheckFrequency);
}

// Cancels the token and drops the waiting pass.
void ReachabilityEditorHandler::StopChecking() {
    if (!cancellationTokenSource) return;
    cancellationTokenSource->store(true);
    cancellationTokenSource.reset();
    if (pendingPass) {
        if (Scheduler* scheduler = Scheduler::InstanceIfExist()) scheduler->UnscheduleTask(pendingPass);
    }
    pendingPass.reset();
}

// Only a change is reported.
void ReachabilityEditorHandler::SetApplicationNetworkReachability(engine::NetworkReachability value) {
    if (value == applicationNetworkReachability) return;
    applicationNetworkReachability = value;
    if (reachability != nullptr) reachability->InternetReachabilityChanged(value);
}

// Whether a loop runs.
bool ReachabilityEditorHandler::IsChecking() const { return cancellationTokenSource != nullptr; }

// A pass after cancellation ends the loop without reading the engine.
void ReachabilityEditorHandler::Poll(const CancellationToken& token, float frequency) {
    pendingPass.reset();
    if (token->load()) return;
    SetApplicationNetworkReachability(ReachabilityEditor::CurrentReachability());
    if (token->load()) return;   // the report stopped the loop
    runtime::Action<> next = [this, token, frequency] { Poll(token, frequency); };
    pendingPass = Scheduler::Instance()->CallMethodWithDelay(this, next, frequency, true);
}

}  // namespace Modules::Networking
