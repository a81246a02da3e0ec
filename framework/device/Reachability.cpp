// framework/device/Reachability.cpp - the one static status setter
#include "framework/device/Reachability.h"

namespace Modules::Networking {

// The newest source takes the setter over.
Reachability::Reachability(runtime::Action<NetworkStatus> setter) {
    std::lock_guard<std::mutex> lock(setterMutex);
    networkStatusSetter = std::move(setter);
}

// The setter is copied out, so it runs without the lock.
void Reachability::SetStatusThroughSetter(NetworkStatus status) {
    runtime::Action<NetworkStatus> setter;
    {
        std::lock_guard<std::mutex> lock(setterMutex);
        setter = networkStatusSetter;
    }
    setter(status);
}

}  // namespace Modules::Networking
