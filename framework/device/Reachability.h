// framework/device/Reachability.h - a source of the network status
//
// A source answers GetNetworkStatus on demand and pushes changes through the one static
// setter, which the last constructed source owns (its constructor stores the setter it is
// given). The setter may be called from the native plugin's thread, so it is kept under a lock.
#pragma once

#include <mutex>

#include "framework/device/NetworkStatus.h"
#include "runtime/Delegate.h"

namespace Modules::Networking {

class Reachability {
public:
    explicit Reachability(runtime::Action<NetworkStatus> networkStatusSetter);
    virtual ~Reachability() = default;
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    // The current status, asked of the source now.
    virtual NetworkStatus GetNetworkStatus() = 0;

protected:
    // Passes status to the setter of the last constructed source (nothing when it is empty).
    static void SetStatusThroughSetter(NetworkStatus status);

private:
    static inline std::mutex setterMutex;                             // guards the setter
    static inline runtime::Action<NetworkStatus> networkStatusSetter; // owned by the last source
};

}  // namespace Modules::Networking
