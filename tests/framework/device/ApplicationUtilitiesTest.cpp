// The application utilities: the version check through the activity class, background events
// from visibility, the country of the locale, and which web addresses may be opened.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "DeviceTestSupport.h"
#include "framework/device/ZuApplicationStateRegister.h"
#include "framework/device/ZuApplicationVersionComparator.h"
#include "framework/device/ZuApplicationWebViewController.h"
#include "framework/device/ZuCountryCodeRegister.h"

namespace {

using analyticstest::ScopedEnvironment;
using devicetest::DeviceTest;
using ApplicationUtilitiesTest = DeviceTest;

// Checks small application facades from both ends. The fixture tests answer a call or call back
// through the recording plugin and look at what the facade returns or raises, while the country
// and web address tests need no plugin. Visibility travels from Initialize, which hands a proxy to
// the activity class, through a callback on that proxy to the subscribers of a static event. The
// fixture clears that event before and after each test, so no subscriber is left for the next one.
TEST_F(ApplicationUtilitiesTest, TheLatestVersionIsTheNegatedUpdateCheck) {
    for (bool needUpdate : {true, false}) {
        plugin->Answer(kActivity, ZuActivity::METHOD_IS_NEED_TO_UPDATE, runtime::Value(needUpdate));
        EXPECT_EQ(ZuApplicationVersionComparator::IsCurrentGameVersionLatest(), !needUpdate);
    }
    EXPECT_EQ(plugin->CallsTo(ZuActivity::METHOD_IS_NEED_TO_UPDATE).size(), 2u);
}

TEST_F(ApplicationUtilitiesTest, VisibilityBecomesTheNegatedBackgroundEvent) {
    std::vector<bool> background;
    // The handler refers to the local vector, so no callback may be delivered after the test body
    // returns.
    ZuApplicationStateRegister::OnApplicationEnteredBackground += [&](bool b) { background.push_back(b); };
    ZuApplicationStateRegister::Initialize();
    auto proxy = plugin->LastCall(ZuActivity::METHOD_CALLBACK_CHANGE_VISIBLE_STATE).ProxyAt(0);
    plugin->CallBack(proxy, {runtime::Value(false)});
    plugin->CallBack(proxy, {runtime::Value(true)});
    EXPECT_EQ(background, (std::vector<bool>{true, false}));

    // The second Initialize subscribes again but does not register again with the activity, so one
    // callback on the first proxy now raises the event twice, and the count of registrations stays
    // at 1.
    ZuApplicationStateRegister::Initialize();
    background.clear();
    plugin->CallBack(proxy, {runtime::Value(false)});
    EXPECT_EQ(background, (std::vector<bool>{true, true})) << "each Initialize subscribes once more";
    EXPECT_EQ(plugin->CallsTo(ZuActivity::METHOD_CALLBACK_CHANGE_VISIBLE_STATE).size(), 1u);
}

TEST_F(ApplicationUtilitiesTest, WithoutSubscribersAVisibilityChangeDoesNothing) {
    ZuApplicationStateRegister::Initialize();
    auto proxy = plugin->LastCall(ZuActivity::METHOD_CALLBACK_CHANGE_VISIBLE_STATE).ProxyAt(0);
    EXPECT_NO_THROW(plugin->CallBack(proxy, {runtime::Value(false)}));
}

TEST(ZuCountryCodeRegisterTest, TheTerritoryOfTheLocale) {
    // The territory is what follows the underscore, up to a dot or an at sign, in upper case:
    // "pt_br.utf8" gives BR. The three digits of "es_419" and the empty rest of "x_" give none.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"de_AT.UTF-8", "AT"}, {"en_US", "US"},     {"sr_RS@latin", "RS"}, {"pt_br.utf8", "BR"},
        {"C", std::nullopt},   {"POSIX", std::nullopt}, {"en", std::nullopt}, {"es_419.UTF-8", std::nullopt},
        {"x_", std::nullopt},  {"", std::nullopt},
    };
    for (const auto& [locale, country] : cases)
        EXPECT_EQ(ZuCountryCodeRegister::CountryOfLocale(locale), country) << locale;
}

TEST(ZuCountryCodeRegisterTest, TheRunningLocaleDecidesInItsUsualOrder) {
    // Unsetting all three keeps the machine's own locale out of the test. The setenv calls below
    // write over these values, and the scopes put the original ones back at the end.
    ScopedEnvironment all("LC_ALL", std::nullopt);
    ScopedEnvironment messages("LC_MESSAGES", std::nullopt);
    ScopedEnvironment lang("LANG", std::nullopt);
    EXPECT_EQ(ZuCountryCodeRegister::LocalPlayerCountryCode(), "BY") << "no locale: the default";
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(ZuCountryCodeRegister::LocalPlayerCountryCode(), "FR");
    setenv("LC_MESSAGES", "it_IT.UTF-8", 1);
    EXPECT_EQ(ZuCountryCodeRegister::LocalPlayerCountryCode(), "IT");
    // LC_ALL wins even though it names no territory: the answer is the default, not the IT still
    // set in LC_MESSAGES.
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(ZuCountryCodeRegister::LocalPlayerCountryCode(), "BY") << "a locale without a territory";
}

TEST(ZuApplicationWebViewControllerTest, OnlyWebAddressesMayBeOpened) {
    // The scheme may be in any case but must stand at the very start and be followed by something;
    // a space or a line break anywhere refuses the whole address.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.org/page?x=1", true}, {"HTTP://example.org", true},
        {"http://", false},                      {"file:///etc/passwd", false},
        {"mailto:someone@example.org", false},   {"javascript:alert(1)", false},
        {"https://exa mple.org", false},         {"https://example.org/\n--help", false},
        {"-https://example.org", false},         {"", false},
    };
    for (const auto& [url, allowed] : cases) EXPECT_EQ(ZuApplicationWebViewController::IsWebAddress(url), allowed) << url;
    EXPECT_FALSE(ZuApplicationWebViewController::ShowUrlInApplication("file:///etc/passwd", "title"));
}

}  // namespace
