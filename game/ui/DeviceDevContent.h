// game/ui/DeviceDevContent.h - the device services' test page of the developer menu
//
// The player's "Vibration" switch and one button per vibration kind (as the TestVibration
// debug component has them), a test notification five seconds ahead and its cancel button, and
// a button that logs the network status as the reachability handler knows it. Development runs
// add it after the analytics page. Main thread only.
#pragma once

#include <string>

#include "devmenu/BaseDevContent.h"

namespace Snowpaint {

class DeviceDevContent : public DevMenu::BaseDevContent {
public:
    static constexpr const char* TEST_NOTIFICATION_KEY = "devmenu";   // the test notification's group

    DeviceDevContent();

    static void ScheduleTestNotification();        // "Snowpaint test" five seconds from now
    static void CancelTestNotification();          // every notification of the test key
    static std::string NetworkStatusText();        // "Network: ReachableViaWiFi"
    static void LogNetworkStatus();                // NetworkStatusText to the log
};

}  // namespace Snowpaint
