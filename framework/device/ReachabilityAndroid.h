// framework/device/ReachabilityAndroid.h - the network status from the native plugin
//
// Registers the class name "ZuNetworkReachability" for ZuAndroidJavaSingletone<ReachabilityAndroid>
// (so the class is "com.zucore.ZuNetworkReachability.ZuNetworkReachability") and, on
// construction, calls "ZuNetworkReachabilityInit" with a proxy of NetworkReachabilityChanged
// made with delay -1: the plugin calls it on its own thread with 0, 1 or 2 at each change, and
// the value goes to the setter unchanged. GetNetworkStatus asks
// "ZuNetworkReachabilityNetworkStatus" for an int.
#pragma once

#include <cstdint>

#include "framework/device/Reachability.h"

namespace Modules::Networking {

class ReachabilityAndroid : public Reachability {
public:
    static constexpr const char* ClassName = "ZuNetworkReachability";
    static constexpr const char* MethodInit = "ZuNetworkReachabilityInit";
    static constexpr const char* MethodGetNetworkStatus = "ZuNetworkReachabilityNetworkStatus";

    explicit ReachabilityAndroid(runtime::Action<NetworkStatus> networkStatusSetter);

    NetworkStatus GetNetworkStatus() override;                 // the plugin's answer as a status
    static void NetworkReachabilityChanged(int32_t networkStatus);  // the plugin's callback
};

}  // namespace Modules::Networking
