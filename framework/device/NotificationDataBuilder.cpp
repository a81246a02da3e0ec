// framework/device/NotificationDataBuilder.cpp - filling and checking a notification record
#include "framework/device/NotificationDataBuilder.h"

#include "runtime/Errors.h"

namespace Modules::LocalNotifications {

// A record that repeats daily until told otherwise.
NotificationDataBuilder::NotificationDataBuilder() { notificationData.SetDaysRepeat(1); }

// Stores the group key.
NotificationDataBuilder& NotificationDataBuilder::SetKey(const std::optional<std::string>& key) {
    notificationData.SetKey(key);
    return *this;
}

// Stores the id.
NotificationDataBuilder& NotificationDataBuilder::SetId(const std::optional<std::string>& id) {
    notificationData.SetId(id);
    return *this;
}

// Stores the title.
NotificationDataBuilder& NotificationDataBuilder::SetTitle(const std::optional<std::string>& title) {
    notificationData.SetTitle(title);
    return *this;
}

// Stores the body text.
NotificationDataBuilder& NotificationDataBuilder::SetDescription(const std::optional<std::string>& description) {
    notificationData.SetDescription(description);
    return *this;
}

// Stores the firing time.
NotificationDataBuilder& NotificationDataBuilder::SetFireDate(runtime::DateTime fireDate) {
    notificationData.SetFireDate(fireDate);
    return *this;
}

// Stores the repeat interval.
NotificationDataBuilder& NotificationDataBuilder::SetDaysRepeat(int32_t daysRepeat) {
    notificationData.SetDaysRepeat(daysRepeat);
    return *this;
}

// Stores the custom view class.
NotificationDataBuilder& NotificationDataBuilder::SetCustomViewFactoryClassName(const std::optional<std::string>& className) {
    notificationData.SetCustomViewFactoryClassName(className);
    return *this;
}

// The checks run key, id, title, so only the first missing one is reported.
NotificationData NotificationDataBuilder::Build() const {
    if (!notificationData.Key()) throw runtime::ArgumentNullError("Key");
    if (!notificationData.Id()) throw runtime::ArgumentNullError("Id");
    if (!notificationData.Title()) throw runtime::ArgumentNullError("Title");
    return NotificationData(notificationData);
}

}  // namespace Modules::LocalNotifications
