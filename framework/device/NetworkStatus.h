// framework/device/NetworkStatus.h - how the device reaches the network
//
// Only NotReachable is 0, so "reachable" is any status other than 0. Values from the native
// side outside 0 to 2 are kept as they come.
#pragma once

#include <cstdint>

namespace Modules::Networking {

enum class NetworkStatus : int32_t {
    NotReachable = 0,       // no connection
    ReachableViaWwan = 1,   // the carrier's data network
    ReachableViaWiFi = 2,   // a local area network (wired or wireless)
};

}  // namespace Modules::Networking
