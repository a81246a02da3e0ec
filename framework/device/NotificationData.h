// framework/device/NotificationData.h - one local notification as the game describes it
//
// A plain record: the group key and id that identify it, its texts, when it fires, how many
// days apart it repeats and the native class that builds a custom view for it (nullopt for the
// standard view). Strings that may be missing are optional, so a null stays apart from an
// empty text. Make records with NotificationDataBuilder, which checks the required ones.
#pragma once

#include <optional>
#include <string>

#include "runtime/DateTime.h"

namespace Modules::LocalNotifications {

class NotificationData {
public:
    NotificationData() = default;                             // all null, the minimum date, 0 days
    NotificationData(const NotificationData& other) = default;  // copies all seven properties
    NotificationData& operator=(const NotificationData& other) = default;

    const std::optional<std::string>& Key() const { return key; }
    void SetKey(const std::optional<std::string>& value) { key = value; }
    const std::optional<std::string>& Id() const { return id; }
    void SetId(const std::optional<std::string>& value) { id = value; }
    const std::optional<std::string>& Title() const { return title; }
    void SetTitle(const std::optional<std::string>& value) { title = value; }
    const std::optional<std::string>& Description() const { return description; }
    void SetDescription(const std::optional<std::string>& value) { description = value; }
    runtime::DateTime FireDate() const { return fireDate; }
    void SetFireDate(runtime::DateTime value) { fireDate = value; }
    int32_t DaysRepeat() const { return daysRepeat; }
    void SetDaysRepeat(int32_t value) { daysRepeat = value; }
    const std::optional<std::string>& CustomViewFactoryClassName() const { return customViewFactoryClassName; }
    void SetCustomViewFactoryClassName(const std::optional<std::string>& value) { customViewFactoryClassName = value; }

private:
    std::optional<std::string> key;                           // group key; required
    std::optional<std::string> id;                            // the notification's id; required
    std::optional<std::string> title;                         // title text; required
    std::optional<std::string> description;                   // body text
    runtime::DateTime fireDate = runtime::DateTime::MinValue; // when it is shown
    int32_t daysRepeat = 0;                                   // repeat interval in days
    std::optional<std::string> customViewFactoryClassName;    // native custom view class
};

}  // namespace Modules::LocalNotifications
