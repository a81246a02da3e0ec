// Texts bound for the session bus: every invalid UTF-8 byte becomes U+FFFD while the good text
// around it survives, and markup characters of the body are escaped. Without a bus address,
// showing fails with the reason instead of starting one.
#include "nativeplugin/DesktopNotifier.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using nativeplugin::DesktopNotifier;

// The character U+FFFD as its three UTF-8 bytes, so that expected texts can be joined byte by
// byte.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(DesktopNotifierTest, InvalidUtf8BytesAreReplacedOneByOne) {
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    // In the continuation byte case the literal is split after \x80 because b is a hex digit and
    // would be read as part of the escape. The NUL case passes its length, 3, since a string built
    // from a bare literal would end at the NUL.
    const std::vector<Case> cases = {
        {"plain ASCII", "Snow fell", "Snow fell"},
        {"two, three and four byte sequences", "\xC3\xA9\xE2\x9D\x84\xF0\x9F\x8E\xA8", "\xC3\xA9\xE2\x9D\x84\xF0\x9F\x8E\xA8"},
        {"a lone continuation byte", "a\x80" "b", "a" + kReplacement + "b"},
        {"a cut sequence at the end", "ab\xE2\x9D", "ab" + kReplacement + kReplacement},
        {"an overlong encoding", "\xC0\xAF", kReplacement + kReplacement},
        {"a surrogate half", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},
        {"a NUL inside", std::string("a\0b", 3), "a" + kReplacement + "b"},
        {"Latin-1 text", "caf\xE9", "caf" + kReplacement},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopNotifier::ValidUtf8(c.in), c.out) << c.name;
}

TEST(DesktopNotifierTest, MarkupCharactersOfTheBodyAreEscaped) {
    EXPECT_EQ(DesktopNotifier::EscapeMarkup("<b>5 & 6</b>"), "&lt;b&gt;5 &amp; 6&lt;/b&gt;");
    EXPECT_EQ(DesktopNotifier::EscapeMarkup("plain"), "plain");
    // Text that looks escaped already is escaped again: the & becomes &amp; and the rest stays,
    // which gives &amp;amp;. Callers therefore pass raw text.
    EXPECT_EQ(DesktopNotifier::EscapeMarkup("&amp;"), "&amp;amp;");
}

TEST(DesktopNotifierTest, WithoutABusAddressShowingFailsWithTheReason) {
    // Holds a copy, because the pointer from getenv may go stale once the variable is changed.
    std::optional<std::string> previous;
    if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS")) previous = old;
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    DesktopNotifier notifier;
    std::string error;
    EXPECT_FALSE(notifier.Show("Snowpaint", "title", "body", error));
    EXPECT_NE(error.find("no session bus"), std::string::npos) << error;
    // An address is now set but leads nowhere, so the same notifier must fail with the other
    // reason.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/snowpaint-bus", 1);
    EXPECT_FALSE(notifier.Show("Snowpaint", "title", "body", error));
    EXPECT_NE(error.find("cannot reach the session bus"), std::string::npos) << error;
    // The checks above are EXPECT rather than ASSERT, so a failed one still reaches this restore.
    if (previous) setenv("DBUS_SESSION_BUS_ADDRESS", previous->c_str(), 1);
    else unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
