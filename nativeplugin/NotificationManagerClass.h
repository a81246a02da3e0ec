// nativeplugin/NotificationManagerClass.h - the desktop local-notification class
//
// Answers "com.zucore.ZuNotificationManager.ZuNotificationManager":
//   "ZuNotificationInit" ()                                   nothing to set up; accepted
//   "ZuNotificationScheduleLocalNotification" (twelve values)  keeps the notification
//   "ZuNotificationCancelAllLocalNotificationWithKey" (key)    drops every pending one of the key
// The fire date is the "G" text of the current culture, read as local time. Scheduling the
// same key and id again replaces the earlier one. Pending notifications are kept in
// notifications.json in the player's data folder, rewritten atomically at every change, so
// they survive the program. While it runs, each is shown at its time through the desktop's
// notification service (DesktopNotifier.h), then repeated every daysRepeat days (none when 0
// or less); one that fell due while the program was closed is shown once when the next host
// starts, and a repeating one then waits for its next day. Without a session bus the
// notification is logged instead and the call still succeeds. A damaged file is kept aside
// as notifications.json.damaged and the schedule starts empty; a file that cannot be written
// is logged and the schedule stays in memory.
//
// Threads: calls come on the caller's thread; a timer thread waits for the next time (woken by
// every change) and hands the showing to the plugin thread, where the bus connection lives.
// Showing waits for that thread, so nothing is shown, and nothing marked shown, once the host
// has stopped it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "nativeplugin/DesktopNotifier.h"
#include "nativeplugin/PluginClass.h"

namespace nativeplugin {

class NotificationManagerClass : public PluginClass {
public:
    static constexpr const char* kClassName = "com.zucore.ZuNotificationManager.ZuNotificationManager";
    static constexpr const char* kFileName = "notifications.json";

    // One pending notification.
    struct Pending {
        std::string key;            // group key
        std::string id;             // id within the program
        std::string title;          // summary line
        std::string description;    // body text
        int64_t fireAtMs = 0;       // next time, milliseconds since 1970 UTC
        int32_t daysRepeat = 0;     // repeat interval; none when 0 or less
    };

    explicit NotificationManagerClass(const PluginContext& context);
    ~NotificationManagerClass() override;   // stops and joins the timer

    // Reads the "G" text of the current culture as local time; nullopt when it does not parse.
    static std::optional<int64_t> FireTimeFromText(const std::string& text);

private:
    void Schedule(const engine::JavaArgs& arguments);        // the twelve values
    void Cancel(const std::string& key);
    void Load();                                             // the file into pending
    void SaveLocked();                                       // pending into the file (mutex held)
    void TimerLoop();                                        // waits for the next time
    void ShowDue();                                          // plugin thread: shows what is due

    std::mutex mutex;                                        // guards everything below
    std::condition_variable changed;                         // a change, a check done, or stopping
    std::vector<Pending> pending;                            // in scheduling order
    bool checkPosted = false;                                // a ShowDue waits on the plugin thread
    bool stopping = false;                                   // the destructor has begun
    bool fileFailureReported = false;                        // a write failure was logged
    DesktopNotifier notifier;                                // plugin thread only
    std::thread timer;                                       // started last
};

}  // namespace nativeplugin
