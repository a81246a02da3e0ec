// Notifications against the desktop plugin host and a private session bus: the test starts
// its own dbus-daemon and a small notification server on it (libdbus, recording every Notify),
// then schedules through the facade. One due two seconds ahead arrives at its time, one
// cancelled by key never arrives, one that fell due while no host ran is shown once when the
// next host starts, and without any bus the call succeeds and the notification is logged.
#include <gtest/gtest.h>

#include <dbus/dbus.h>
#include <nlohmann/json.hpp>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/java/JavaBridge.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "engine/platform/TestFolder.h"
#include "framework/device/ZuNotificationManager.h"
#include "nativeplugin/NotificationManagerClass.h"
#include "nativeplugin/PluginHost.h"
#include "runtime/DateTime.h"
#include "runtime/TimeSpan.h"
#include "support/ScopedDevelopmentBuild.h"

// Follows a notification from the facade call through the plugin host to a D-Bus server that the
// test runs on its own thread. The host keeps its schedule in notifications.json in the data
// folder, which is the only thing passed from one host to the next. The bus address reaches the
// host through the environment, so it is set before a host is made and put back afterwards. The
// tests vary how long a host lives and whether there is a bus, then compare what the server
// recorded, the log or the schedule file with what was asked for.
extern char** environ;

namespace {

using namespace std::chrono_literals;

// A dbus-daemon of the test's own on a socket in a temporary folder.
class PrivateSessionBus {
public:
    // Blocks until the daemon has printed its address. A failed pipe or spawn returns early with
    // the address still empty, which is how StartBus notices it.
    explicit PrivateSessionBus(const std::filesystem::path& folder) {
        const std::filesystem::path config = folder / "session.conf";
        // The unnamed stream is destroyed at the end of this statement, so the file is written out
        // and closed before the daemon reads it.
        std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                 "<busconfig><type>session</type><listen>unix:dir="
                              << folder.string()
                              << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                 "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                                 "</policy></busconfig>\n";
        int out[2];
        // Close-on-exec keeps both pipe ends out of the child; the copy that adddup2 makes on
        // descriptor 1 does not carry the flag and stays open as its standard output.
        if (pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string configFlag = "--config-file=" + config.string();
        // The array points into configFlag, which must live until the spawn call returns. With
        // --nofork the daemon stays the spawned process, so pid is the one to signal and wait for.
        std::vector<char*> argv = {const_cast<char*>("dbus-daemon"), const_cast<char*>(configFlag.c_str()),
                                   const_cast<char*>("--print-address"), const_cast<char*>("--nofork"), nullptr};
        const int started = posix_spawnp(&pid, "dbus-daemon", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to give up its write end, or the read below would never see the end of
        // the pipe when the daemon exits without printing an address.
        close(out[1]);
        if (started != 0) {
            // After a failed spawn the value of pid is unspecified, so it is set back to keep the
            // destructor from signalling some other process.
            pid = -1;
            close(out[0]);
            return;
        }
        // The address is the first line of output. Waiting for it is also the wait for the daemon
        // to start.
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') address += c;
        close(out[0]);
    }
    ~PrivateSessionBus() {
        // The check matters because kill with -1 would signal every process the user is allowed to
        // signal. The wait afterwards reaps the child.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    const std::string& Address() const { return address; }   // empty when it did not start

private:
    pid_t pid = -1;
    std::string address;
};

// One Notify as the server received it.
struct Received {
    std::string appName;
    std::string summary;
    // As it came over the bus, with markup characters still escaped.
    std::string body;
    std::chrono::system_clock::time_point at;   // when it arrived
};

// A notification service on the bus that records every Notify and answers it with an id.
class RecordingNotificationServer {
public:
    explicit RecordingNotificationServer(const std::string& address) {
        DBusError error;
        dbus_error_init(&error);
        // A private connection belongs to this object alone, so the destructor may close it.
        // Opened this way it must register with the bus by hand before it can ask for a name.
        // DO_NOT_QUEUE makes a name already taken fail at once instead of waiting in line, and
        // without the name no worker is started.
        connection = dbus_connection_open_private(address.c_str(), &error);
        if (connection != nullptr && dbus_bus_register(connection, &error) &&
            dbus_bus_request_name(connection, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) ==
                DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
            owned = true;
            worker = std::thread([this] { Serve(); });
        }
        dbus_error_free(&error);
    }
    ~RecordingNotificationServer() {
        // The worker uses the connection until it is joined, so stopping and joining come before
        // the close. A private connection must be closed before its last reference is dropped.
        stop = true;
        if (worker.joinable()) worker.join();
        if (connection != nullptr) {
            dbus_connection_close(connection);
            dbus_connection_unref(connection);
        }
    }
    bool Ready() const { return owned; }
    // Returns a copy made under the lock, because the worker may add to the list at any moment.
    std::vector<Received> All() {
        std::lock_guard<std::mutex> lock(mutex);
        return received;
    }
    // Waits until a notification with this summary arrived; nullopt after the timeout.
    std::optional<Received> WaitFor(const std::string& summary, std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(mutex);
        std::optional<Received> found;
        // The condition is tested before the first wait too, so a notification that came earlier
        // is returned at once. If several share the summary, the latest one is returned.
        arrived.wait_for(lock, timeout, [&] {
            for (const Received& r : received)
                if (r.summary == summary) found = r;
            return found.has_value();
        });
        return found;
    }

private:
    // Reads calls until stopped (the short read time-out only bounds how long stopping takes).
    void Serve() {
        // Starts at 1 because the notification protocol does not allow 0 as an id.
        dbus_uint32_t nextId = 1;
        // Also ends when the connection is lost, since the call then returns false.
        while (!stop && dbus_connection_read_write(connection, 50)) {
            // One read can bring in several messages, so the queue is emptied before the next
            // wait.
            while (DBusMessage* message = dbus_connection_pop_message(connection)) {
                if (dbus_message_is_method_call(message, "org.freedesktop.Notifications", "Notify")) {
                    Record(message);
                    DBusMessage* reply = dbus_message_new_method_return(message);
                    const dbus_uint32_t id = nextId++;
                    dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
                    dbus_connection_send(connection, reply, nullptr);
                    dbus_message_unref(reply);
                }
                // A popped message belongs to the caller, so it is released whether or not it was
                // a Notify.
                dbus_message_unref(message);
            }
        }
    }
    // The app name, summary and body of a Notify (arguments 1, 4 and 5).
    void Record(DBusMessage* message) {
        // The pointers read below lead into the message itself. They are copied into strings
        // before Serve releases it.
        const char* appName = "";
        dbus_uint32_t replaces = 0;
        const char* icon = "";
        const char* summary = "";
        const char* body = "";
        DBusMessageIter args;
        dbus_message_iter_init(message, &args);
        dbus_message_iter_get_basic(&args, &appName);
        dbus_message_iter_next(&args);
        dbus_message_iter_get_basic(&args, &replaces);
        dbus_message_iter_next(&args);
        dbus_message_iter_get_basic(&args, &icon);
        dbus_message_iter_next(&args);
        dbus_message_iter_get_basic(&args, &summary);
        dbus_message_iter_next(&args);
        dbus_message_iter_get_basic(&args, &body);
        std::lock_guard<std::mutex> lock(mutex);
        received.push_back(Received{appName, summary, body, std::chrono::system_clock::now()});
        arrived.notify_all();
    }

    DBusConnection* connection = nullptr;
    bool owned = false;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<Received> received;
    // Declared last, so the members the thread uses are constructed before it can start.
    std::thread worker;
};

// Sets DBUS_SESSION_BUS_ADDRESS for one scope (unsets it for nullopt), then puts it back.
class ScopedBusAddress {
public:
    explicit ScopedBusAddress(const std::optional<std::string>& address) {
        // Kept as a string, because the pointer from getenv may not survive the setenv that
        // follows. A variable that was not set leaves this empty and is unset again at the end.
        if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS")) previous = old;
        Apply(address);
    }
    ~ScopedBusAddress() { Apply(previous); }

private:
    static void Apply(const std::optional<std::string>& value) {
        if (value) setenv("DBUS_SESSION_BUS_ADDRESS", value->c_str(), 1);
        else unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    std::optional<std::string> previous;
};

// A local time some seconds from now, as the facade sends it.
runtime::DateTime SecondsFromNow(double seconds) {
    // A tick is 100 ns, so 0.5 seconds is 5000000 ticks. A negative count gives a time already
    // past.
    return runtime::DateTime::Now().AddTicks(static_cast<int64_t>(seconds * 10000000.0));
}

// The first whole second at least `seconds` from now, in local time: the date text carries whole
// seconds, so such a time crosses to the plugin exactly.
runtime::DateTime WholeSecondFromNow(double seconds) {
    const runtime::DateTime at = SecondsFromNow(seconds);
    const int64_t second = 10000000;
    // Adding one tick less than a second before the division rounds up: 20000001 ticks become
    // 30000000, while 20000000 stay as they are. The result is therefore up to a second later than
    // asked for.
    return runtime::DateTime((at.Ticks() + second - 1) / second * second, runtime::DateTimeKind::Local);
}

// The same instant on the system clock.
std::chrono::system_clock::time_point SystemTimeOf(const runtime::DateTime& local) {
    // Converts to UTC first, because the Unix epoch is counted in UTC; 10000 ticks make one
    // millisecond.
    const int64_t ms = (local.ToUniversalTime().Ticks() - runtime::DateTime::UnixEpochTicks) / 10000;
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(ms));
}

class NotificationPluginHostTest : public ::testing::Test {
protected:
    NotificationPluginHostTest() {
        engine::DataFolders::SetReadOnlyDataFolder(std::string(SNOWPAINT_SOURCE_DIR) + "/assets");
        // Whether Init has run is static state shared by all tests, so it is forgotten before and
        // after each one.
        ZuNotificationManager::ForgetInitForTesting();
    }
    ~NotificationPluginHostTest() override {
        ZuNotificationManager::ForgetInitForTesting();
        engine::DataFolders::Reset();
    }
    // A bus and a server on it, or a skip when dbus-daemon is not installed.
    bool StartBus() {
        // The tests call this before they make a host, so the new address is already in the
        // environment when the host starts.
        bus = std::make_unique<PrivateSessionBus>(busFolder.Path());
        if (bus->Address().empty()) return false;
        address = std::make_unique<ScopedBusAddress>(bus->Address());
        server = std::make_unique<RecordingNotificationServer>(bus->Address());
        return server->Ready();
    }

    testsupport::ScopedDevelopmentBuild development{true};
    enginetest::TestFolder busFolder;
    enginetest::TestFolder data;
    // Members are destroyed in reverse order: the server leaves the bus, the old address comes
    // back, the daemon stops, and only then do the two folders go.
    std::unique_ptr<PrivateSessionBus> bus;
    std::unique_ptr<ScopedBusAddress> address;
    std::unique_ptr<RecordingNotificationServer> server;
};

TEST_F(NotificationPluginHostTest, OneArrivesAtItsTimeAndOneCancelledByKeyNever) {
    if (!StartBus()) GTEST_SKIP() << "cannot start dbus-daemon (package dbus-daemon)";
    auto host = std::make_shared<nativeplugin::PluginHost>(data.Path());
    engine::ScopedJavaHost installed(host);
    ZuNotificationManager::Init();
    const runtime::DateTime due = WholeSecondFromNow(2.0);
    ZuNotificationManager::ScheduleLocalNotification("reminder", "1", "Fresh snow", "Tap <here> & draw", due, 0);
    // Due about a second before the other one, so if the cancel had not worked it would have been
    // recorded by the time the test counts.
    ZuNotificationManager::ScheduleLocalNotification("promo", "2", "Going away", "never shown", WholeSecondFromNow(1.0), 0);
    ZuNotificationManager::CancelAllLocalNotification("promo");

    // The due time is at most about three seconds ahead, which leaves some three seconds for a
    // slow delivery.
    const std::optional<Received> fresh = server->WaitFor("Fresh snow", 6s);
    ASSERT_TRUE(fresh.has_value());
    EXPECT_GE(fresh->at, SystemTimeOf(due));   // not before its time
    EXPECT_EQ(fresh->appName, "Snowpaint");
    EXPECT_EQ(fresh->body, "Tap &lt;here&gt; &amp; draw");
    // Gives an unwanted second delivery time to arrive before the count.
    std::this_thread::sleep_for(300ms);
    host->WaitIdle();
    const std::vector<Received> all = server->All();
    ASSERT_EQ(all.size(), 1u);   // the cancelled one never came, the shown one came once
    // A one-shot notification leaves the schedule once shown.
    std::ifstream file(data.Path() / "notifications.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("Fresh snow"), std::string::npos) << text;
}

TEST_F(NotificationPluginHostTest, OneDueWhileClosedIsShownOnceAtTheNextStartAndARepeatWaitsForItsDay) {
    if (!StartBus()) GTEST_SKIP() << "cannot start dbus-daemon (package dbus-daemon)";
    const runtime::DateTime due = WholeSecondFromNow(0.5);
    {
        // All three hosts use the same data folder. This one must be gone before the due time,
        // which is between 0.5 and 1.5 seconds ahead.
        auto first = std::make_shared<nativeplugin::PluginHost>(data.Path());
        engine::ScopedJavaHost installed(first);
        // The last argument is 1 for the notification that comes back a day later and 0 for those
        // shown once.
        ZuNotificationManager::ScheduleLocalNotification("daily", "d", "Daily snow", "", due, 1);
        ZuNotificationManager::ScheduleLocalNotification("once", "o", "Once", "", due, 0);
        ZuNotificationManager::ScheduleLocalNotification("later", "l", "Next week", "", SecondsFromNow(7 * 86400.0), 0);
    }   // the program closes before they are due
    std::this_thread::sleep_until(SystemTimeOf(due) + 300ms);
    EXPECT_TRUE(server->All().empty());

    {
        // This host is not installed for the facade: making it is enough to have the overdue
        // notifications shown.
        auto second = std::make_shared<nativeplugin::PluginHost>(data.Path());
        ASSERT_TRUE(server->WaitFor("Daily snow", 5s).has_value());
        ASSERT_TRUE(server->WaitFor("Once", 5s).has_value());
        second->WaitIdle();
    }
    {
        auto third = std::make_shared<nativeplugin::PluginHost>(data.Path());
        // Time in which a notification shown before could wrongly come again.
        std::this_thread::sleep_for(400ms);
        third->WaitIdle();
    }
    const std::vector<Received> all = server->All();
    EXPECT_EQ(all.size(), 2u);   // each shown once, nothing at the third start
    std::ifstream file(data.Path() / "notifications.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Next week"), std::string::npos);
    // With its quotes the text matches only a whole JSON string, and the case sets the title apart
    // from the key "once".
    EXPECT_EQ(text.find("\"Once\""), std::string::npos);
    // The repeating one waits for the same time tomorrow.
    const nlohmann::json document = nlohmann::json::parse(text);
    bool daily = false;
    for (const nlohmann::json& item : document.at("notifications")) {
        if (item.at("id") != "d") continue;
        daily = true;
        const auto dueMs = std::chrono::duration_cast<std::chrono::milliseconds>(SystemTimeOf(due).time_since_epoch()).count();
        // The next time is counted from the planned one, not from the late showing: 86400000 ms
        // after due, so a late start does not shift the daily time.
        EXPECT_EQ(item.at("fireAtMs").get<int64_t>(), dueMs + 24LL * 3600 * 1000);
    }
    EXPECT_TRUE(daily) << "the repeating one stays for tomorrow";
}

TEST_F(NotificationPluginHostTest, WithoutASessionBusTheCallSucceedsAndTheNotificationIsLogged) {
    ScopedBusAddress none(std::nullopt);
    engine::ScopedLogCapture log;
    auto host = std::make_shared<nativeplugin::PluginHost>(data.Path());
    engine::ScopedJavaHost installed(host);
    // Already one second overdue, so the host has no due time to wait for.
    EXPECT_NO_THROW(ZuNotificationManager::ScheduleLocalNotification("k", "1", "Offline snow", "", SecondsFromNow(-1.0), 0));
    bool logged = false;
    // The message may appear after the call has returned, so the log is polled, with up to 100
    // pauses of 20 ms, about two seconds. Both texts must be in the same message.
    for (int i = 0; i < 100 && !logged; ++i) {
        host->WaitIdle();
        for (const engine::LogEntry& entry : log.Entries())
            logged = logged || (entry.message.find("Offline snow") != std::string::npos &&
                                entry.message.find("no session bus") != std::string::npos);
        if (!logged) std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(logged);
}

TEST_F(NotificationPluginHostTest, ADamagedScheduleIsKeptAsideAndBadCallsAreRefused) {
    ScopedBusAddress none(std::nullopt);
    engine::ScopedLogCapture log;
    // Has to be on disk before the host is made, because the check below expects the file to be
    // set aside as soon as the host exists.
    std::ofstream(data.Path() / "notifications.json") << "{ not json";
    auto host = std::make_shared<nativeplugin::PluginHost>(data.Path());
    engine::ScopedJavaHost installed(host);
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "notifications.json.damaged"));
    // A missing key is refused with a Java exception, which comes through the facade to the
    // caller.
    EXPECT_THROW(ZuNotificationManager::ScheduleLocalNotification(std::nullopt, "1", "t", "", SecondsFromNow(60), 0),
                 engine::JavaError);
    EXPECT_THROW(ZuNotificationManager::CancelAllLocalNotification(std::nullopt), engine::JavaError);
    ZuNotificationManager::ScheduleLocalNotification("k", "1", "Kept", "", SecondsFromNow(3600), 0);
    // A date this far ahead fits in 64 bits as milliseconds, but not as nanoseconds, which end in
    // the year 2262.
    ZuNotificationManager::ScheduleLocalNotification("k", "2", "Far ahead", "", runtime::DateTime(9000, 1, 1), 0);
    // Read without waiting for the host: a schedule call is expected to have written the file by
    // the time it returns.
    std::ifstream file(data.Path() / "notifications.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Kept"), std::string::npos);
    EXPECT_NE(text.find("Far ahead"), std::string::npos);
}

TEST(NotificationFireTimeTest, TheGeneralDateTextReadsBackAsTheSameLocalInstant) {
    const runtime::DateTime when(2031, 3, 4, 5, 6, 7, runtime::DateTimeKind::Local);
    // The "G" text stops at whole seconds, so a time without a fraction comes back exactly. Text
    // that is no date, and empty text, give no value below.
    const std::optional<int64_t> ms = nativeplugin::NotificationManagerClass::FireTimeFromText(when.ToString("G"));
    ASSERT_TRUE(ms.has_value());
    EXPECT_EQ(*ms, (when.ToUniversalTime().Ticks() - runtime::DateTime::UnixEpochTicks) / 10000);
    EXPECT_FALSE(nativeplugin::NotificationManagerClass::FireTimeFromText("next tuesday").has_value());
    EXPECT_FALSE(nativeplugin::NotificationManagerClass::FireTimeFromText("").has_value());
}

}  // namespace
