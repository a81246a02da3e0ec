// nativeplugin/DesktopNotifier.cpp - the Notify call on the session bus

#include "nativeplugin/DesktopNotifier.h"

#include <dbus/dbus.h>

#include <cstdlib>
#include <mutex>

namespace nativeplugin {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr int kReplyTimeoutMs = 2000;
constexpr const char* kReplacement = "\xEF\xBF\xBD";   // U+FFFD

// libdbus's own locks, set up once per process.
void InitialiseThreads() {
    static std::once_flag once;
    std::call_once(once, [] { dbus_threads_init_default(); });
}

// The length of the well-formed UTF-8 sequence at text[i], or 0.
size_t SequenceLength(const std::string& text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return lead == 0 ? 0 : 1;   // a NUL cannot travel in a D-Bus string
    // The lead byte gives the length, the smallest code point of that length and its own bits.
    struct Form {
        unsigned char mask, value;
        size_t length;
        uint32_t minimum;
    };
    static constexpr Form kForms[] = {{0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
    const Form* form = nullptr;
    for (const Form& candidate : kForms)
        if ((lead & candidate.mask) == candidate.value) form = &candidate;
    if (form == nullptr) return 0;
    const size_t length = form->length;
    const uint32_t minimum = form->minimum;
    uint32_t point = lead & static_cast<unsigned char>(~form->mask);
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        point = (point << 6) | (byte(i + k) & 0x3F);
    }
    if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
    return length;
}

// Appends one string argument.
bool AppendString(DBusMessageIter& iter, const std::string& text) {
    const char* data = text.c_str();
    return dbus_message_iter_append_basic(&iter, DBUS_TYPE_STRING, &data);
}

// The Notify call: app name, replaces id 0, no icon, summary, body, no actions, no hints,
// the server's default time-out.
DBusMessage* NotifyCall(const std::string& appName, const std::string& summary, const std::string& body) {
    DBusMessage* message = dbus_message_new_method_call(kService, kPath, kInterface, "Notify");
    if (message == nullptr) return nullptr;
    DBusMessageIter args;
    dbus_message_iter_init_append(message, &args);
    const dbus_uint32_t replaces = 0;
    const dbus_int32_t timeout = -1;
    DBusMessageIter actions;
    DBusMessageIter hints;
    bool ok = AppendString(args, appName) && dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
              AppendString(args, "") && AppendString(args, summary) && AppendString(args, body);
    ok = ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING_AS_STRING, &actions) &&
         dbus_message_iter_close_container(&args, &actions);
    ok = ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
         dbus_message_iter_close_container(&args, &hints);
    ok = ok && dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);
    if (!ok) {
        dbus_message_unref(message);
        return nullptr;
    }
    return message;
}

}  // namespace

DesktopNotifier::DesktopNotifier() { InitialiseThreads(); }

DesktopNotifier::~DesktopNotifier() { Disconnect(); }

// Bad bytes are replaced one at a time, so the good text around them survives.
std::string DesktopNotifier::ValidUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t length = SequenceLength(text, i);
        if (length == 0) {
            out += kReplacement;
            ++i;
        } else {
            out.append(text, i, length);
            i += length;
        }
    }
    return out;
}

// The three characters the notification markup gives a meaning.
std::string DesktopNotifier::EscapeMarkup(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

// Sends the call and waits for the service's answer.
bool DesktopNotifier::Show(const std::string& appName, const std::string& summary, const std::string& body,
                           std::string& error) {
    if (!Connect(error)) return false;
    DBusMessage* call = NotifyCall(ValidUtf8(appName), ValidUtf8(summary), EscapeMarkup(ValidUtf8(body)));
    if (call == nullptr) {
        error = "cannot build the Notify call";
        return false;
    }
    DBusError failure;
    dbus_error_init(&failure);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection, call, kReplyTimeoutMs, &failure);
    dbus_message_unref(call);
    if (reply == nullptr) {
        error = std::string(failure.name != nullptr ? failure.name : "no reply") + ": " +
                (failure.message != nullptr ? failure.message : "");
        dbus_error_free(&failure);
        if (!dbus_connection_get_is_connected(connection)) Disconnect();
        return false;
    }
    dbus_message_unref(reply);
    return true;
}

// A private connection to the session bus, registered with it.
bool DesktopNotifier::Connect(std::string& error) {
    if (connection != nullptr && dbus_connection_get_is_connected(connection)) return true;
    Disconnect();
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr || address[0] == '\0') {
        error = "no session bus (DBUS_SESSION_BUS_ADDRESS is not set)";
        return false;
    }
    DBusError failure;
    dbus_error_init(&failure);
    DBusConnection* opened = dbus_connection_open_private(address, &failure);
    if (opened != nullptr) {
        dbus_connection_set_exit_on_disconnect(opened, FALSE);
        if (!dbus_bus_register(opened, &failure)) {
            dbus_connection_close(opened);
            dbus_connection_unref(opened);
            opened = nullptr;
        }
    }
    if (opened == nullptr) {
        error = std::string("cannot reach the session bus: ") + (failure.message != nullptr ? failure.message : "unknown");
        dbus_error_free(&failure);
        return false;
    }
    connection = opened;
    return true;
}

// Closes the private connection.
void DesktopNotifier::Disconnect() {
    if (connection == nullptr) return;
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
    connection = nullptr;
}

}  // namespace nativeplugin
