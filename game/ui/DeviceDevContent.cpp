// game/ui/DeviceDevContent.cpp - vibration, notification and network test entries
#include "game/ui/DeviceDevContent.h"

#include "framework/core/CustomDebug.h"
#include "framework/device/ReachabilityHandler.h"
#include "framework/device/TestVibration.h"
#include "framework/device/ZuNotificationManager.h"
#include "framework/device/ZuVibrationManager.h"
#include "runtime/DateTime.h"

namespace Snowpaint {

namespace {

constexpr int64_t kTestDelayTicks = 5LL * 10000000;   // five seconds

}  // namespace

// The switch, a button per kind, then notifications and the network.
DeviceDevContent::DeviceDevContent() {
    AddSeparator("Vibration")
        .AddTumblerWidget("Vibration", ZuVibrationManager::IsVibrationEnabled(), &ZuVibrationManager::SetIsVibrationEnabled);
    for (VibrationType type : TestVibration::ButtonTypes()) {
        AddButtonWidget(std::string("- ") + TestVibration::TypeName(type), "PLAY",
                        [type] { ZuVibrationManager::PlayVibration(type); });
    }
    AddSeparator("Notifications")
        .AddButtonWidget("Notify in 5 s", "SCHEDULE", &DeviceDevContent::ScheduleTestNotification)
        .AddButtonWidget("Cancel test notifications", "CANCEL", &DeviceDevContent::CancelTestNotification)
        .AddSeparator("Network")
        .AddButtonWidget("Network status", "LOG", &DeviceDevContent::LogNetworkStatus);
}

// Init keeps its settings for the process, so calling it again is harmless.
void DeviceDevContent::ScheduleTestNotification() {
    ZuNotificationManager::Init();
    ZuNotificationManager::ScheduleLocalNotification(TEST_NOTIFICATION_KEY, "1", "Snowpaint test",
                                                     "A notification from the developer menu",
                                                     runtime::DateTime::Now().AddTicks(kTestDelayTicks), 0);
}

// Drops what the test button scheduled.
void DeviceDevContent::CancelTestNotification() { ZuNotificationManager::CancelAllLocalNotification(TEST_NOTIFICATION_KEY); }

// The handler's last known status by name.
std::string DeviceDevContent::NetworkStatusText() {
    switch (Modules::Networking::ReachabilityHandler::Instance()->NetworkStatus()) {
        case Modules::Networking::NetworkStatus::NotReachable: return "Network: NotReachable";
        case Modules::Networking::NetworkStatus::ReachableViaWwan: return "Network: ReachableViaWwan";
        case Modules::Networking::NetworkStatus::ReachableViaWiFi: return "Network: ReachableViaWiFi";
    }
    return "Network: unknown";
}

// Logged, since a menu heading does not change once made.
void DeviceDevContent::LogNetworkStatus() { CustomDebug::Log(NetworkStatusText()); }

}  // namespace Snowpaint
