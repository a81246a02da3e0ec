// The analytics facade on the recording plugin: method names, argument lists and their order,
// consent before initialisation, and what happens without it.
#include "framework/device/ZuAppsflyerManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "engine/java/JavaValues.h"
#include "engine/platform/Application.h"
#include "framework/device/ZuAppsflyerEvents.h"

namespace {

using analyticstest::AnalyticsTest;
using analyticstest::ScopedDevelopmentBuild;
using analyticstest::ScopedEnvironment;
using Strings = std::vector<std::string>;
using testsupport::RecordingPlugin;

using ZuAppsflyerManagerTest = AnalyticsTest;

TEST_F(ZuAppsflyerManagerTest, ConsentAlwaysSendsTrueToTheAnalyticsClass) {
    EXPECT_FALSE(ZuAppsflyerManager::IsConsentSpecified());
    ZuAppsflyerManager::SetUserConsent(false);

    const std::vector<RecordingPlugin::Call> calls = plugin->Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].className, "com.zucore.ZuAppsflyerManager.ZuAppsflyerManager");
    EXPECT_EQ(calls[0].method, "ZuAppsflyerSetUserConsent");
    EXPECT_EQ(calls[0].result, engine::JavaResult::Void);
    ASSERT_EQ(calls[0].args.size(), 1u);
    EXPECT_EQ(engine::JavaTypeOf(calls[0].args[0]), engine::JavaType::Bool);
    EXPECT_TRUE(calls[0].BoolAt(0));
    EXPECT_TRUE(ZuAppsflyerManager::IsConsentSpecified());
}

TEST_F(ZuAppsflyerManagerTest, InitialiseAfterConsentSendsTheKeyAndTheDebugFlag) {
    // The variable holds the key for the rest of this test, so both rounds of the loop must send
    // the same text as the first argument.
    ScopedEnvironment key(ZuAppsflyerSettings::DEV_KEY_VARIABLE, "Kx81-test-key");
    for (bool development : {true, false}) {
        SCOPED_TRACE(development ? "development build" : "release build");
        ScopedDevelopmentBuild build(development);
        // Both rounds share the fixture's plugin. Without clearing, the second round would find
        // four recorded calls instead of two and the indexes below would point at the first
        // round's calls.
        plugin->ClearCalls();
        // Passing false still lets Initialize proceed. What opens the way is that a consent call
        // was made, not the value it was given.
        ZuAppsflyerManager::SetUserConsent(false);
        ZuAppsflyerManager::Initialize();

        const std::vector<RecordingPlugin::Call> calls = plugin->Calls();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].method, "ZuAppsflyerSetUserConsent");
        EXPECT_EQ(calls[1].method, "ZuAppsflyerInit");
        EXPECT_EQ(calls[1].result, engine::JavaResult::Void);
        ASSERT_EQ(calls[1].args.size(), 2u);
        EXPECT_EQ(calls[1].StringAt(0), "Kx81-test-key");
        EXPECT_EQ(engine::JavaTypeOf(calls[1].args[1]), engine::JavaType::Bool);
        // The second argument follows the build kind: true in the development round, false in the
        // release round.
        EXPECT_EQ(calls[1].BoolAt(1), development);
    }
    EXPECT_FALSE(engine::Application::IsQuitRequested());
}

TEST_F(ZuAppsflyerManagerTest, EveryInitialiseAfterConsentCallsThePluginAgain) {
    ZuAppsflyerManager::SetUserConsent(true);
    ZuAppsflyerManager::Initialize();
    ZuAppsflyerManager::Initialize();
    // Initialize keeps no "already started" guard, so two calls reach the plugin as two init
    // calls. A caller that wants a single start has to see to that itself.
    EXPECT_EQ(plugin->CallsTo("ZuAppsflyerInit").size(), 2u);
}

TEST_F(ZuAppsflyerManagerTest, InitialiseWithoutConsentCallsNothingLogsAndAsksToQuit) {
    // The error goes to the platform log itself, so a release build (closed gate) reports it too.
    for (bool development : {true, false}) {
        SCOPED_TRACE(development ? "development build" : "release build");
        ScopedDevelopmentBuild build(development);
        // The log and the quit request outlive a round, so both are reset here. Otherwise the
        // second round would count two log entries, and a quit request left from the first would
        // hide a missing one.
        log.Clear();
        engine::Application::ClearQuitRequest();

        ZuAppsflyerManager::Initialize();

        EXPECT_TRUE(plugin->Calls().empty());
        // The refusal comes before any Java work: not just no method call, but the plugin class is
        // not even opened.
        EXPECT_EQ(plugin->OpenCount(kClass), 0);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Error);
        EXPECT_EQ(log.Entries()[0].message, "You should call SetUserConsent method before Initialize!");
        EXPECT_TRUE(engine::Application::IsQuitRequested());
        // A refused Initialize must not mark consent as given, or the next attempt would slip
        // through.
        EXPECT_FALSE(ZuAppsflyerManager::IsConsentSpecified());
    }
}

TEST_F(ZuAppsflyerManagerTest, InitialiseWithoutAnyKeyStillStartsAndSaysWhereTheKeyComesFrom) {
    ZuAppsflyerManager::SetUserConsent(true);
    ZuAppsflyerManager::Initialize();
    EXPECT_EQ(plugin->LastCall("ZuAppsflyerInit").StringAt(0), "");
    // A missing key does not stop initialisation. The init call still goes out, and the warning
    // names the environment variable so that whoever reads the log knows where to supply the key.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SNOWPAINT_APPSFLYER_DEV_KEY"));
}

TEST_F(ZuAppsflyerManagerTest, TheDevKeyIsNeverLogged) {
    ScopedEnvironment key(ZuAppsflyerSettings::DEV_KEY_VARIABLE, "zzSecretDevKey0042");
    ZuAppsflyerManager::SetUserConsent(true);
    ZuAppsflyerManager::Initialize();
    ZuAppsflyerManager::LogEvent("TEST", "080");
    // Dropping the consent sends the next Initialize down its refusing path, so the search below
    // covers messages from a successful start, an event and a refused start.
    ZuAppsflyerManager::ForgetConsentForTesting();
    ZuAppsflyerManager::Initialize();  // the error path too
    EXPECT_FALSE(analyticstest::AnyMessageContains(log, "zzSecretDevKey0042"));
    // The shorter fragment also catches a key that was logged with its ends cut off or masked,
    // which the search for the full text would miss.
    EXPECT_FALSE(analyticstest::AnyMessageContains(log, "SecretDevKey"));
}

// One rich-event case: what is passed and what the plugin must receive.
struct RichEventCase {
    const char* name;
    std::optional<std::string> eventName;
    std::optional<ZuAppsflyerManager::Parameters> parameters;
    int32_t count;
    // An optional array keeps two outcomes apart: nullopt means the plugin receives null, while an
    // engaged but empty vector means it receives an array of length zero.
    std::optional<Strings> keys;
    std::optional<Strings> values;
};

// Adds the pairs one at a time so that the dictionary's insertion order equals the order written
// in the case.
ZuAppsflyerManager::Parameters Entries(const std::vector<std::pair<std::string, std::string>>& pairs) {
    ZuAppsflyerManager::Parameters parameters;
    for (const auto& [key, value] : pairs) parameters.Add(key, value);
    return parameters;
}

TEST_F(ZuAppsflyerManagerTest, RichEventsSendNameCountKeysAndValues) {
    // In the three-pair case the count is 3 and keys[1] "af_level" pairs with values[1] "3". The
    // keys are deliberately unsorted: a container that sorted them would put "af_content_id" first
    // and fail the comparison.
    const std::vector<RichEventCase> cases = {
        {"no dictionary: two null arrays", "af_login", std::nullopt, 0, std::nullopt, std::nullopt},
        {"empty dictionary: two empty arrays", "af_login", Entries({}), 0, Strings{}, Strings{}},
        {"insertion order, key i with value i", "af_level_achieved",
         Entries({{"af_score", "120"}, {"af_level", "3"}, {"af_content_id", ""}}), 3,
         Strings{"af_score", "af_level", "af_content_id"}, Strings{"120", "3", ""}},
        {"absent event name passed as null", std::nullopt, Entries({{"k", "v"}}), 1, Strings{"k"}, Strings{"v"}},
    };
    for (const RichEventCase& c : cases) {
        SCOPED_TRACE(c.name);
        plugin->ClearCalls();
        ZuAppsflyerManager::LogRichEvent(c.eventName, c.parameters);

        const std::vector<RecordingPlugin::Call> calls = plugin->Calls();
        ASSERT_EQ(calls.size(), 1u);
        const RecordingPlugin::Call& call = calls[0];
        EXPECT_EQ(call.method, "ZuAppsflyerLogRichEvent");
        EXPECT_EQ(call.result, engine::JavaResult::Void);
        ASSERT_EQ(call.args.size(), 4u);
        // Both sides are optional, so this one comparison covers a sent text as well as a null
        // event name.
        EXPECT_EQ(call.StringAt(0), c.eventName);
        EXPECT_EQ(engine::JavaTypeOf(call.args[1]), engine::JavaType::Int);
        EXPECT_EQ(call.IntAt(1), c.count);
        EXPECT_EQ(call.StringArrayAt(2), c.keys);
        EXPECT_EQ(call.StringArrayAt(3), c.values);
    }
}

TEST_F(ZuAppsflyerManagerTest, SimpleEventsBecomeOneGenericParameter) {
    struct Case {
        std::optional<std::string> eventName;
        std::optional<std::string> value;
        std::string sent;
    };
    // A simple event is turned into a rich event with one pair under a fixed key. The two absent
    // inputs are treated differently: a missing value becomes an empty text, while a missing name
    // is still sent as null.
    for (const Case& c : std::vector<Case>{{"TEST", "080", "080"}, {"af_share", std::nullopt, ""}, {std::nullopt, "x", "x"}}) {
        SCOPED_TRACE(c.eventName.value_or("<null>"));
        plugin->ClearCalls();
        ZuAppsflyerManager::LogEvent(c.eventName, c.value);
        const RecordingPlugin::Call call = plugin->LastCall("ZuAppsflyerLogRichEvent");
        EXPECT_EQ(call.StringAt(0), c.eventName);
        EXPECT_EQ(call.IntAt(1), 1);
        EXPECT_EQ(call.StringArrayAt(2), Strings{"af_param_1"});
        EXPECT_EQ(call.StringArrayAt(3), Strings{c.sent});
    }
}

TEST_F(ZuAppsflyerManagerTest, EventsNeedNeitherConsentNorInitialisation) {
    // No consent call comes before this on purpose. The consent check belongs to Initialize, so
    // logging an event neither gets refused nor asks the application to quit.
    ZuAppsflyerManager::LogEvent(ZuAppsflyerEvents::TUTORIAL_COMPLETION, "1");
    EXPECT_EQ(plugin->CallsTo("ZuAppsflyerLogRichEvent").size(), 1u);
    EXPECT_FALSE(engine::Application::IsQuitRequested());
}

TEST_F(ZuAppsflyerManagerTest, PurchaseSendsKeySignatureDataCurrencyPrice) {
    // Seven distinct letters make each position traceable. The plugin gets G, F, E, B, C, so the
    // last three parameters go first in reverse order, the second and third follow, and A and D
    // are not sent at all.
    ZuAppsflyerManager::LogPurchase("A", "B", "C", "D", "E", "F", "G");
    const std::vector<RecordingPlugin::Call> calls = plugin->Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "ZuAppsflyerLogPurchase");
    EXPECT_EQ(calls[0].result, engine::JavaResult::Void);
    ASSERT_EQ(calls[0].args.size(), 5u);
    Strings sent;
    // A null argument would appear as the marker text in the failure message instead of stopping
    // the loop.
    for (size_t i = 0; i < calls[0].args.size(); ++i) sent.push_back(calls[0].StringAt(i).value_or("<null>"));
    EXPECT_EQ(sent, (Strings{"G", "F", "E", "B", "C"}));
}

TEST_F(ZuAppsflyerManagerTest, UserIdIsAStringCallReturnedUnchanged) {
    // The trailing space in the answer is there to prove that the id is handed back without
    // trimming.
    plugin->Answer(kClass, "ZuAppsflyerGetUserID", runtime::Value(std::string("1714-af-77 ")));
    EXPECT_EQ(ZuAppsflyerManager::ZuAppsFlyerGetAppsFlyerUID(), "1714-af-77 ");
    const RecordingPlugin::Call call = plugin->LastCall("ZuAppsflyerGetUserID");
    EXPECT_EQ(call.result, engine::JavaResult::String);
    EXPECT_TRUE(call.args.empty());
}

TEST_F(ZuAppsflyerManagerTest, PluginFailuresReachTheCaller) {
    plugin->Fail(kClass, "ZuAppsflyerLogRichEvent", "service down");
    EXPECT_THROW(ZuAppsflyerManager::LogEvent("TEST", "1"), engine::JavaError);
    plugin->Fail(kClass, "ZuAppsflyerSetUserConsent", "service down");
    EXPECT_THROW(ZuAppsflyerManager::SetUserConsent(true), engine::JavaError);
    // The consent mark must be set after the plugin call has succeeded. Setting it first would
    // leave it standing when the call throws, and Initialize would then go ahead.
    EXPECT_FALSE(ZuAppsflyerManager::IsConsentSpecified()) << "a refused consent call is not consent";
}

}  // namespace
