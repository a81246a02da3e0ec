// framework/device/NotificationDataBuilder.h - a fluent builder of NotificationData
//
//     NotificationData data = NotificationDataBuilder().SetKey("daily").SetId("1")
//                                 .SetTitle("Snow fell").SetFireDate(when).Build();
//
// A new builder's record repeats every day (DaysRepeat 1). Build checks that key, id and title
// are set (only a missing value counts; an empty text passes) and returns a copy, so one
// builder can build several records and later setters change none of those already built.
#pragma once

#include <optional>
#include <string>

#include "framework/device/NotificationData.h"

namespace Modules::LocalNotifications {

class NotificationDataBuilder {
public:
    NotificationDataBuilder();

    NotificationDataBuilder& SetKey(const std::optional<std::string>& key);
    NotificationDataBuilder& SetId(const std::optional<std::string>& id);
    NotificationDataBuilder& SetTitle(const std::optional<std::string>& title);
    NotificationDataBuilder& SetDescription(const std::optional<std::string>& description);
    NotificationDataBuilder& SetFireDate(runtime::DateTime fireDate);
    NotificationDataBuilder& SetDaysRepeat(int32_t daysRepeat);
    NotificationDataBuilder& SetCustomViewFactoryClassName(const std::optional<std::string>& className);
    // A copy of the record; runtime::ArgumentNullError naming "Key", "Id" or "Title" (the first
    // missing one, in that order).
    NotificationData Build() const;

private:
    NotificationData notificationData;   // the record being filled
};

}  // namespace Modules::LocalNotifications
