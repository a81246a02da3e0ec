// nativeplugin/DesktopNotifier.h - shows a notification through the desktop's notification service
//
// Speaks the freedesktop notifications interface (org.freedesktop.Notifications, method Notify
// on /org/freedesktop/Notifications) on the session bus named by DBUS_SESSION_BUS_ADDRESS,
// through libdbus on a private connection made on first use and made again after the bus went
// away. Nothing is started when there is no bus (no autolaunch). Texts are made valid UTF-8
// (bad bytes become U+FFFD) and the body's markup characters are escaped, so it shows as the
// plain text it is. Show blocks until the service answers (at most two seconds). One thread
// at a time; the connection belongs to the notifier.
#pragma once

#include <cstdint>
#include <string>

struct DBusConnection;

namespace nativeplugin {

class DesktopNotifier {
public:
    DesktopNotifier();
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // Shows summary and body from appName; false with the reason in error when there is no
    // bus or the service refused.
    bool Show(const std::string& appName, const std::string& summary, const std::string& body, std::string& error);

    // Text as valid UTF-8: every byte that does not start a well-formed sequence becomes U+FFFD.
    static std::string ValidUtf8(const std::string& text);
    // Body text with &, < and > written as entities (servers may read the body as markup).
    static std::string EscapeMarkup(const std::string& text);

private:
    bool Connect(std::string& error);          // the private connection, made when missing
    void Disconnect();

    DBusConnection* connection = nullptr;      // null until connected
};

}  // namespace nativeplugin
