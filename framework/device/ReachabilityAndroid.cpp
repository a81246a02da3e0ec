// framework/device/ReachabilityAndroid.cpp - the plugin's reachability class and its callback
#include "framework/device/ReachabilityAndroid.h"

#include "engine/java/JavaValues.h"
#include "framework/android/ZuAndroidJavaCallback.h"
#include "framework/android/ZuAndroidJavaSingletone.h"

namespace Modules::Networking {

namespace {

using Plugin = ZuAndroidJavaSingletone<ReachabilityAndroid>;

}  // namespace

// The plugin pushes each change from then on.
ReachabilityAndroid::ReachabilityAndroid(runtime::Action<NetworkStatus> networkStatusSetter)
    : Reachability(std::move(networkStatusSetter)) {
    Plugin::RegisterClassName(ClassName);
    auto proxy = ZuAndroidJavaCallback::ProxyCallback(runtime::Action<int>(&ReachabilityAndroid::NetworkReachabilityChanged), -1.0f);
    Plugin::CallStatic(MethodInit, {engine::BoxProxy(proxy)});
}

// The integer is taken as it comes.
NetworkStatus ReachabilityAndroid::GetNetworkStatus() {
    return static_cast<NetworkStatus>(Plugin::CallStatic<int32_t>(MethodGetNetworkStatus, {}));
}

// Neither checked nor mapped.
void ReachabilityAndroid::NetworkReachabilityChanged(int32_t networkStatus) {
    SetStatusThroughSetter(static_cast<NetworkStatus>(networkStatus));
}

}  // namespace Modules::Networking
