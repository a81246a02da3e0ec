// nativeplugin/NotificationManagerClass.cpp - scheduled notifications kept on disk, shown on the bus

#include "nativeplugin/NotificationManagerClass.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "nativeplugin/DataFiles.h"
#include "nativeplugin/PluginClassRegistry.h"
#include "runtime/Culture.h"
#include "runtime/DateFormat.h"
#include "runtime/DateTime.h"
#include "runtime/Errors.h"
#include "runtime/Parse.h"

namespace nativeplugin {

NATIVEPLUGIN_CLASS(NotificationManagerClass);

namespace {

using engine::JavaResult;
using engine::JavaType;
using Clock = std::chrono::system_clock;

constexpr size_t kLargestFile = 4 * 1024 * 1024;
constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;
constexpr int64_t kTicksPerMs = 10000;
// The longest single wait: a date years ahead must not overflow the clock's count, and a
// clock set forward meanwhile is noticed within the hour.
constexpr int64_t kLongestWaitMs = 60LL * 60 * 1000;

// Milliseconds since 1970 UTC now.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// A string argument, "" for null.
std::string TextOf(const runtime::Value& value) { return engine::UnboxString(value).value_or(std::string()); }

}  // namespace

// Declares the three methods, reads the file and starts the timer; what fell due while the
// program was closed is shown by the first check.
NotificationManagerClass::NotificationManagerClass(const PluginContext& context) : PluginClass(kClassName, context) {
    AddMethod("ZuNotificationInit", JavaResult::Void, {}, [](const engine::JavaArgs&) { return runtime::Value(); });
    AddMethod("ZuNotificationScheduleLocalNotification", JavaResult::Void,
              {JavaType::String, JavaType::String, JavaType::String, JavaType::String, JavaType::String,
               JavaType::String, JavaType::Int, JavaType::String, JavaType::Int, JavaType::String, JavaType::Int,
               JavaType::String},
              [this](const engine::JavaArgs& a) {
                  Schedule(a);
                  return runtime::Value();
              });
    AddMethod("ZuNotificationCancelAllLocalNotificationWithKey", JavaResult::Void, {JavaType::String},
              [this](const engine::JavaArgs& a) {
                  const std::optional<std::string> key = engine::UnboxString(a[0]);
                  if (!key) throw engine::JavaError("ZuNotificationCancelAllLocalNotificationWithKey: the key is null");
                  Cancel(*key);
                  return runtime::Value();
              });
    Load();
    timer = std::thread([this] { TimerLoop(); });
}

// Wakes the timer and waits for it.
NotificationManagerClass::~NotificationManagerClass() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    if (timer.joinable()) timer.join();
}

// The culture's "G" pattern, taken as the device's local time.
std::optional<int64_t> NotificationManagerClass::FireTimeFromText(const std::string& text) {
    const runtime::Culture& culture = runtime::Culture::Current();
    runtime::DateTime parsed;
    if (!runtime::TryParseExactDateTime(text, runtime::ExpandDatePattern("G", culture), culture,
                                        runtime::DateTimeStyles::None, parsed))
        return std::nullopt;
    try {
        const runtime::DateTime utc =
            runtime::DateTime::SpecifyKind(parsed, runtime::DateTimeKind::Local).ToUniversalTime();
        return (utc.Ticks() - runtime::DateTime::UnixEpochTicks) / kTicksPerMs;
    } catch (const runtime::Error&) {
        return std::nullopt;   // a local time at the calendar's very edge has no UTC instant
    }
}

// Key, id, three texture names, title, title colour, description, description colour, date,
// repeat days, custom view class. Textures, colours and the view have no desktop meaning.
void NotificationManagerClass::Schedule(const engine::JavaArgs& a) {
    const std::optional<std::string> key = engine::UnboxString(a[0]);
    const std::optional<std::string> id = engine::UnboxString(a[1]);
    if (!key || !id) throw engine::JavaError("ZuNotificationScheduleLocalNotification: the key and the id must not be null");
    const std::string dateText = TextOf(a[9]);
    const std::optional<int64_t> fireAt = FireTimeFromText(dateText);
    if (!fireAt) throw engine::JavaError("ZuNotificationScheduleLocalNotification: cannot read the fire date '" + dateText + "'");
    Pending entry{*key, *id, TextOf(a[5]), TextOf(a[7]), *fireAt, a[10].As<int32_t>()};
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::erase_if(pending, [&](const Pending& p) { return p.key == entry.key && p.id == entry.id; });
        pending.push_back(std::move(entry));
        SaveLocked();
    }
    changed.notify_all();
}

// Every pending one of the key goes.
void NotificationManagerClass::Cancel(const std::string& key) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::erase_if(pending, [&](const Pending& p) { return p.key == key; });
        SaveLocked();
    }
    changed.notify_all();
}

// A missing file is an empty schedule; a damaged one is kept aside, never overwritten.
void NotificationManagerClass::Load() {
    const std::filesystem::path file = Context().DataFolder() / kFileName;
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) return;
    const std::optional<std::string> text = DataFiles::ReadSmall(file, kLargestFile);
    std::vector<Pending> loaded;
    bool damaged = !text.has_value();
    if (text) {
        try {
            const nlohmann::json document = nlohmann::json::parse(*text);
            for (const nlohmann::json& item : document.at("notifications")) {
                loaded.push_back(Pending{item.at("key").get<std::string>(), item.at("id").get<std::string>(),
                                         item.at("title").get<std::string>(), item.at("description").get<std::string>(),
                                         item.at("fireAtMs").get<int64_t>(), item.at("daysRepeat").get<int32_t>()});
            }
        } catch (const nlohmann::json::exception&) {
            damaged = true;
        }
    }
    if (damaged) {
        std::filesystem::path aside = file;
        aside += ".damaged";
        std::filesystem::rename(file, aside, ignored);
        engine::Log::Warning("The notification schedule " + file.string() + " cannot be read; it is kept as " +
                             aside.string() + " and the schedule starts empty.");
        return;
    }
    pending = std::move(loaded);
}

// The whole schedule in one atomic replace.
void NotificationManagerClass::SaveLocked() {
    nlohmann::json list = nlohmann::json::array();
    for (const Pending& p : pending) {
        list.push_back({{"key", p.key}, {"id", p.id}, {"title", p.title}, {"description", p.description},
                        {"fireAtMs", p.fireAtMs}, {"daysRepeat", p.daysRepeat}});
    }
    const nlohmann::json document = {{"version", 1}, {"notifications", list}};
    try {
        DataFiles::WriteAtomically(Context().DataFolder() / kFileName,
                                   document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    } catch (const runtime::IOError& failure) {
        if (!fileFailureReported)
            engine::Log::Warning(std::string("Notifications cannot be kept on disk (") + failure.what() +
                                 "); they last only while the program runs.");
        fileFailureReported = true;
    }
}

// Sleeps until the earliest time or a change; a due time hands one check to the plugin thread
// and waits for it to run.
void NotificationManagerClass::TimerLoop() {
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopping) {
        if (checkPosted || pending.empty()) {
            changed.wait(lock);
            continue;
        }
        const int64_t next =
            std::min_element(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
                return a.fireAtMs < b.fireAtMs;
            })->fireAtMs;
        const int64_t now = NowMs();
        if (next > now) {
            changed.wait_for(lock, std::chrono::milliseconds(std::min(next - now, kLongestWaitMs)));
            continue;
        }
        checkPosted = true;
        Context().Post([this] { ShowDue(); });
    }
}

// Takes what is due out of the schedule (a repeating one moves to its next future day), saves,
// then shows each; without a bus each is logged.
void NotificationManagerClass::ShowDue() {
    std::vector<Pending> due;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const int64_t now = NowMs();
        std::vector<Pending> kept;
        for (Pending& p : pending) {
            if (p.fireAtMs > now) {
                kept.push_back(p);
                continue;
            }
            due.push_back(p);
            if (p.daysRepeat > 0) {
                const int64_t step = static_cast<int64_t>(p.daysRepeat) * kDayMs;
                p.fireAtMs += ((now - p.fireAtMs) / step + 1) * step;
                kept.push_back(p);
            }
        }
        pending = std::move(kept);
        if (!due.empty()) SaveLocked();
        checkPosted = false;
    }
    changed.notify_all();
    for (const Pending& p : due) {
        std::string error;
        if (!notifier.Show(engine::Application::ProductName(), p.title, p.description, error))
            engine::Log::Info("Notification '" + p.key + "/" + p.id + "' not shown on the desktop (" + error + "): " + p.title);
    }
}

}  // namespace nativeplugin
