// framework/device/ZuNotificationManager.cpp - argument lists of the notification plugin calls
#include "framework/device/ZuNotificationManager.h"

#include "engine/java/JavaValues.h"
#include "framework/android/ZuAndroidJavaSingletone.h"
#include "framework/device/ZuNotificationSettings.h"

namespace {

using Plugin = ZuAndroidJavaSingletone<ZuNotificationManager>;

// A string argument, or null when absent.
runtime::Value StringOrNull(const std::optional<std::string>& text) {
    return text ? runtime::Value(*text) : runtime::Value();
}

}  // namespace

// The settings are read once here; later edits of the asset do not reach the statics.
void ZuNotificationManager::Init() {
    const ZuNotificationSettings* settings = ZuNotificationSettings::Instance();
    notificationIconTextureName = settings->NotificationIconTexture();
    viewIconTextureName = settings->ViewIconTexture();
    viewBackgroundTextureName = settings->ViewBackgroundTexture();
    titleColor = ToAndroidColor(settings->TitleColor());
    descriptionColor = ToAndroidColor(settings->DescriptionColor());
    Plugin::CallStatic(MethodInit, {});
}

// The six-value form has no custom view.
void ZuNotificationManager::ScheduleLocalNotification(const std::optional<std::string>& notificationKey,
                                                      const std::optional<std::string>& notificationId,
                                                      const std::optional<std::string>& title,
                                                      const std::optional<std::string>& description,
                                                      runtime::DateTime fireDate, int32_t daysRepeat) {
    Schedule(notificationKey, notificationId, title, description, fireDate, daysRepeat, std::nullopt);
}

// The record's seven properties.
void ZuNotificationManager::ScheduleLocalNotification(const Modules::LocalNotifications::NotificationData& data) {
    Schedule(data.Key(), data.Id(), data.Title(), data.Description(), data.FireDate(), data.DaysRepeat(),
             data.CustomViewFactoryClassName());
}

// One string argument: the key.
void ZuNotificationManager::CancelAllLocalNotification(const std::optional<std::string>& notificationKey) {
    Plugin::CallStatic(MethodCancelAllLocalNotificationWithKey, {StringOrNull(notificationKey)});
}

// Bytes packed as 0xAARRGGBB and read back as a signed 32-bit value.
int32_t ZuNotificationManager::ToAndroidColor(engine::Color32 color) {
    const uint32_t packed = (static_cast<uint32_t>(color.a) << 24) | (static_cast<uint32_t>(color.r) << 16) |
                            (static_cast<uint32_t>(color.g) << 8) | static_cast<uint32_t>(color.b);
    return static_cast<int32_t>(packed);
}

// Back to the state before Init.
void ZuNotificationManager::ForgetInitForTesting() {
    notificationIconTextureName.reset();
    viewIconTextureName.reset();
    viewBackgroundTextureName.reset();
    titleColor = 0;
    descriptionColor = 0;
}

// Twelve values in the plugin's order; the date as "G" text of the current culture.
void ZuNotificationManager::Schedule(const std::optional<std::string>& key, const std::optional<std::string>& id,
                                     const std::optional<std::string>& title,
                                     const std::optional<std::string>& description, runtime::DateTime fireDate,
                                     int32_t daysRepeat, const std::optional<std::string>& customViewFactoryClassName) {
    Plugin::CallStatic(MethodScheduleLocalNotification,
                       {StringOrNull(key), StringOrNull(id), StringOrNull(notificationIconTextureName),
                        StringOrNull(viewIconTextureName), StringOrNull(viewBackgroundTextureName), StringOrNull(title),
                        runtime::Value(titleColor), StringOrNull(description), runtime::Value(descriptionColor),
                        runtime::Value(fireDate.ToString("G")), runtime::Value(daysRepeat),
                        StringOrNull(customViewFactoryClassName)});
}
