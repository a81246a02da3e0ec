// framework/device/ZuNotificationManager.h - the game's facade over the native notification class
//
// Static calls on "com.zucore.ZuNotificationManager.ZuNotificationManager"
// (ZuAndroidJavaSingletone<ZuNotificationManager>). Call Init once: it takes the texture names
// and text colours from ZuNotificationSettings and keeps them for the rest of the process; then
// schedule notifications and cancel them by key:
//
//     ZuNotificationManager::Init();
//     ZuNotificationManager::ScheduleLocalNotification(
//         NotificationDataBuilder().SetKey("daily").SetId("1").SetTitle("Snow!").SetFireDate(when).Build());
//     ZuNotificationManager::CancelAllLocalNotification("daily");
//
// Every schedule sends the same twelve values: key, id, the three texture names, title, title
// colour (0xAARRGGBB), description, description colour, the fire date as "G" text in the
// current culture, the repeat days and the custom view class. Before Init the names are null
// and the colours 0. Nothing else is checked here. Plugin failures reach the caller. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/math/Color32.h"
#include "framework/device/NotificationData.h"
#include "runtime/DateTime.h"

class ZuNotificationManager {
public:
    static constexpr const char* MethodInit = "ZuNotificationInit";
    static constexpr const char* MethodScheduleLocalNotification = "ZuNotificationScheduleLocalNotification";
    static constexpr const char* MethodCancelAllLocalNotificationWithKey = "ZuNotificationCancelAllLocalNotificationWithKey";

    ZuNotificationManager() = default;   // every member is static

    // Takes names and colours from the settings, then calls "ZuNotificationInit".
    static void Init();
    // Schedules a notification with no custom view.
    static void ScheduleLocalNotification(const std::optional<std::string>& notificationKey,
                                          const std::optional<std::string>& notificationId,
                                          const std::optional<std::string>& title,
                                          const std::optional<std::string>& description,
                                          runtime::DateTime fireDate, int32_t daysRepeat);
    // Schedules the record's notification, custom view class included.
    static void ScheduleLocalNotification(const Modules::LocalNotifications::NotificationData& data);
    // Removes every pending notification of the key.
    static void CancelAllLocalNotification(const std::optional<std::string>& notificationKey);

    // A colour as an Android colour integer: alpha, red, green, blue from the high byte down.
    static int32_t ToAndroidColor(engine::Color32 color);

    // What Init stored (null names and 0 colours before it).
    static const std::optional<std::string>& NotificationIconTextureName() { return notificationIconTextureName; }
    static const std::optional<std::string>& ViewIconTextureName() { return viewIconTextureName; }
    static const std::optional<std::string>& ViewBackgroundTextureName() { return viewBackgroundTextureName; }
    static int32_t TitleColor() { return titleColor; }
    static int32_t DescriptionColor() { return descriptionColor; }
    // Forgets what Init stored, as in a fresh process. Tests only.
    static void ForgetInitForTesting();

private:
    // The twelve-value call shared by both schedule forms.
    static void Schedule(const std::optional<std::string>& key, const std::optional<std::string>& id,
                         const std::optional<std::string>& title, const std::optional<std::string>& description,
                         runtime::DateTime fireDate, int32_t daysRepeat,
                         const std::optional<std::string>& customViewFactoryClassName);

    static inline std::optional<std::string> notificationIconTextureName;   // small icon's name
    static inline std::optional<std::string> viewIconTextureName;           // custom view icon's name
    static inline std::optional<std::string> viewBackgroundTextureName;     // custom view background's name
    static inline int32_t titleColor = 0;                                   // 0xAARRGGBB
    static inline int32_t descriptionColor = 0;                             // 0xAARRGGBB
};
