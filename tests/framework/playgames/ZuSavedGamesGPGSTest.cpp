// Saved games: connecting after sign-in, whole-map saves, snapshots that replace the map, the
// getters' conversions, the events, and the map under the plugin thread's replacements.
#include "framework/playgames/ZuSavedGamesGPGS.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PlayGamesTestSupport.h"
#include "runtime/DateTime.h"

namespace {

using playgamestest::kLocalUser;
using playgamestest::kSavedGames;
using playgamestest::kSocial;
using playgamestest::PlayGamesTest;
using runtime::Value;

// Adds the store's connection steps to the common fixture. The store is static, so tests share it
// and depend on the base fixture's reset. Connect leaves it with a load requested but not
// answered, and a test that needs a loaded map follows with AnswerLoad. The callbacks are
// registered once as two proxies: index 0 reports saves, index 1 delivers loads.
class ZuSavedGamesGPGSTest : public PlayGamesTest {
protected:
    // Connects the store with a signed-in player holding both permissions.
    void Connect() {
        // The sign-in answers must be in place before Initialize, which otherwise starts a sign-in
        // instead of connecting.
        SetSignedIn(true);
        ZuSavedGamesGPGS::Initialize();
        ASSERT_EQ(plugin->CallsTo("ZuSavedGamesGPGSSetCallbacks").size(), 1u);
    }
    // Answers a load with the text through the registered load callback.
    void AnswerLoad(const std::string& json) { AnswerLast("ZuSavedGamesGPGSSetCallbacks", 1, {Value(json)}); }
    // The text of the last save sent.
    std::string LastSaved() { return plugin->LastCall("ZuSavedGamesGPGSSaveGameProgress").StringAt(0).value_or("<null>"); }
};

TEST_F(ZuSavedGamesGPGSTest, BeforeConnectingTheMapWorksLocallyAndTheFirstLoadReplacesIt) {
    ZuSavedGamesGPGS::SetInt("coins", 5, false);
    ZuSavedGamesGPGS::SetInt("level", 3, true);  // a save that cannot go anywhere
    EXPECT_EQ(ZuSavedGamesGPGS::GetInt("coins", 0), 5);
    EXPECT_TRUE(plugin->Calls().empty());

    Connect();
    // Init is the very first call, ahead of the questions about player and permissions. Nothing
    // from the time before connecting appears, so the earlier save request was not queued for
    // later.
    const auto calls = plugin->Calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "ZuSavedGamesGPGSInit");
    EXPECT_EQ(calls[0].className, "com.zucore.ZuSocialGPGS.ZuSavedGamesGPGS");
    EXPECT_EQ(plugin->CallsTo("ZuSavedGamesGPGSLoadGameProgress").size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "ZuSavedGamesGPGS Initialized"));

    // The load replaces the map and does not merge into it: "coins" disappears although the
    // snapshot does not mention it, and "level" goes from the local 3 to 9.
    AnswerLoad(R"({"level":9})");
    EXPECT_FALSE(ZuSavedGamesGPGS::HasKey("coins"));
    EXPECT_EQ(ZuSavedGamesGPGS::GetInt("level", 0), 9);
    EXPECT_TRUE(ZuSavedGamesGPGS::IsLoaded());

    ZuSavedGamesGPGS::Initialize();  // once connected, nothing more
    EXPECT_EQ(plugin->CallsTo("ZuSavedGamesGPGSInit").size(), 1u);
}

TEST_F(ZuSavedGamesGPGSTest, WithoutAPlayerItSignsInFirstAndConnectsOnSuccess) {
    SetSignedIn(false);
    ZuSavedGamesGPGS::Initialize();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Try Authenticate for Initialize ZuSavedGamesGPGS"));
    EXPECT_TRUE(plugin->CallsTo("ZuSavedGamesGPGSSetCallbacks").empty());
    AnswerLast("ZuLocalUserGPGSAuthenticate", 0, {Value(false)});  // a failed sign-in ends the attempt
    EXPECT_TRUE(plugin->CallsTo("ZuSavedGamesGPGSSetCallbacks").empty());

    ZuSavedGamesGPGS::Initialize();
    // The new state has to be set before the sign-in is answered, because connecting happens
    // inside that answer. An empty profile text does not prevent it.
    SetSignedIn(true);
    plugin->Answer(kLocalUser, "ZuLocalUserGPGSGetCurrentPlayerJSON", Value(""));
    AnswerLast("ZuLocalUserGPGSAuthenticate", 0, {Value(true)});
    // Two Initialize calls and the connection after the successful sign-in make three Init calls.
    // Callbacks and first load belong to the connection itself and occur once.
    EXPECT_EQ(plugin->CallsTo("ZuSavedGamesGPGSInit").size(), 3u);
    EXPECT_EQ(plugin->CallsTo("ZuSavedGamesGPGSSetCallbacks").size(), 1u);
    EXPECT_EQ(plugin->CallsTo("ZuSavedGamesGPGSLoadGameProgress").size(), 1u);
}

// The last argument of a setter decides whether the map is sent. Four values are stored silently
// and the fifth sends all five in one save, in the order they were first set. A date is written as
// an object tagged with __type, so that it can be told from ordinary text when loaded.
TEST_F(ZuSavedGamesGPGSTest, AnImmediateSaveSendsTheWholeMapInItsOwnOrder) {
    Connect();
    AnswerLoad("{}");
    ZuSavedGamesGPGS::SetInt("level", 12, false);
    ZuSavedGamesGPGS::SetBool("sound", true, false);
    ZuSavedGamesGPGS::SetFloat("ratio", 0.75f, false);
    ZuSavedGamesGPGS::SetString("name", std::string("Ann"), false);
    ZuSavedGamesGPGS::SetDateTime("since", runtime::DateTime(2024, 1, 31, 12, 34, 56, runtime::DateTimeKind::Utc), true);
    EXPECT_EQ(LastSaved(),
              R"({"level":12,"sound":true,"ratio":0.75,"name":"Ann","since":{"__type":"DateTime","iso":"2024-01-31T12:34:56Z"}})");
    EXPECT_EQ(plugin->CallsTo("ZuSavedGamesGPGSSaveGameProgress").size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Save GameProgress {\"level\":12"));

    ZuSavedGamesGPGS::SetInt("level", 13, true);  // replacing keeps the key's place
    // The first 11 characters are exactly {"level":13, which shows that the changed key is still
    // in front and was not moved to the end.
    EXPECT_EQ(LastSaved().substr(0, 11), R"({"level":13)");
}

// Deletions are sent without being asked, but only if they change the map: a missing key or an
// already empty map causes no save. Emptying a filled map sends "{}". DeleteGameProgress is a
// plugin call of its own and not a save of an empty map.
TEST_F(ZuSavedGamesGPGSTest, DeletingSendsOnlyWhenSomethingWasThere) {
    Connect();
    AnswerLoad("{}");
    ZuSavedGamesGPGS::DeleteKey("missing");
    ZuSavedGamesGPGS::DeleteAll();
    EXPECT_TRUE(plugin->CallsTo("ZuSavedGamesGPGSSaveGameProgress").empty());
    ZuSavedGamesGPGS::SetInt("a", 1, false);
    ZuSavedGamesGPGS::SetInt("b", 2, false);
    ZuSavedGamesGPGS::DeleteKey("a");
    EXPECT_EQ(LastSaved(), R"({"b":2})");
    ZuSavedGamesGPGS::DeleteAll();
    EXPECT_EQ(LastSaved(), "{}");
    ZuSavedGamesGPGS::DeleteGameProgress();
    EXPECT_EQ(plugin->CallsTo("ZuSavedGamesGPGSDeleteGameProgress").size(), 1u);
}

TEST_F(ZuSavedGamesGPGSTest, WithoutPermissionsSavesLoadsAndDeletesAreSkipped) {
    Connect();
    plugin->ClearCalls();
    // Permission is withdrawn after connecting, so the missing calls below are due to the
    // permission and not to an unconnected store. It is asked anew for each operation, which is
    // why the change takes effect at once.
    plugin->Answer(kSocial, "ZuSocialGPGSHasPermission", false);
    ZuSavedGamesGPGS::SetInt("a", 1, true);
    ZuSavedGamesGPGS::LoadGameProgress();
    ZuSavedGamesGPGS::DeleteGameProgress();
    const auto calls = plugin->Calls();
    for (const auto& call : calls) EXPECT_EQ(call.method, "ZuSocialGPGSHasPermission");
    EXPECT_EQ(calls.size(), 3u);  // one question each, stopping at the first refusal
    EXPECT_EQ(calls[0].IntAt(0), 1);
}

// The event fires before the loaded flag is raised, so a handler has to rely on its argument and
// not on IsLoaded(). An empty object is a successful load even though the map stays empty.
TEST_F(ZuSavedGamesGPGSTest, AnEmptyObjectLoadsAndSubscribersStillSeeNotLoaded) {
    Connect();
    std::vector<std::pair<bool, bool>> events;  // (success, IsLoaded during the event)
    // The action is kept in a variable because the same one is needed again to unsubscribe.
    runtime::Action<bool> handler([&](bool ok) { events.emplace_back(ok, ZuSavedGamesGPGS::IsLoaded()); });
    ZuSavedGamesGPGS::OnProgressLoad += handler;
    AnswerLoad("{}");
    EXPECT_EQ(events, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_TRUE(ZuSavedGamesGPGS::IsLoaded());
    EXPECT_TRUE(ZuSavedGamesGPGS::Snapshot().Empty());
    ZuSavedGamesGPGS::OnProgressLoad -= handler;
    AnswerLoad("{}");
    EXPECT_EQ(events.size(), 1u);
}

class LoadAnswerTest : public ZuSavedGamesGPGSTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(LoadAnswerTest, AnswersThatAreNoObjectLeaveAnEmptyMapAndReportFalse) {
    Connect();
    // A successful load comes first so that the test can see a bad answer take both away: the
    // entry "kept" and the loaded flag.
    AnswerLoad(R"({"kept":1})");
    ASSERT_TRUE(ZuSavedGamesGPGS::IsLoaded());
    std::vector<bool> events;
    ZuSavedGamesGPGS::OnProgressLoad += runtime::Action<bool>([&](bool ok) { events.push_back(ok); });
    AnswerLoad(GetParam());
    EXPECT_EQ(events, std::vector<bool>{false});
    EXPECT_FALSE(ZuSavedGamesGPGS::IsLoaded());
    EXPECT_TRUE(ZuSavedGamesGPGS::Snapshot().Empty());
}

// Valid JSON such as 12 or null fails as well when it is not an object. One unreadable date spoils
// the whole load and not just its entry. The 2000 open brackets check that deep nesting ends in a
// normal failure.
INSTANTIATE_TEST_SUITE_P(Answers, LoadAnswerTest,
                         ::testing::Values("", "[1,2]", "null", "12", "\"text\"", R"({"a" 1})", R"({"a":1,)",
                                           R"({"a":{"__type":"DateTime","iso":"not a date"}})",
                                           "{\"a\":" + std::string(2000, '['), "garbage"));

TEST_F(ZuSavedGamesGPGSTest, AFailedSaveReloadsBeforeReportingFalse) {
    Connect();
    AnswerLoad(R"({"a":1})");
    // The proxy has to be fetched before ClearCalls removes the registration it is read from.
    const auto saveProxy = plugin->LastCall("ZuSavedGamesGPGSSetCallbacks").ProxyAt(0);
    plugin->ClearCalls();
    std::vector<std::string> order;
    ZuSavedGamesGPGS::OnProgressSaved += runtime::Action<bool>([&](bool ok) {
        // The number of loads is taken during the event, so "after 1 loads" proves that the reload
        // was requested before subscribers heard of the failure. Until that reload is answered the
        // store counts as not loaded. The later successful save adds no load, and the count stays
        // at 1.
        order.push_back(std::string("saved ") + (ok ? "true" : "false") + " after " +
                        std::to_string(plugin->CallsTo("ZuSavedGamesGPGSLoadGameProgress").size()) + " loads");
    });
    plugin->CallBack(saveProxy, {Value(false)});
    EXPECT_EQ(order, std::vector<std::string>{"saved false after 1 loads"});
    EXPECT_FALSE(ZuSavedGamesGPGS::IsLoaded());
    plugin->CallBack(saveProxy, {Value(true)});
    EXPECT_EQ(order.back(), "saved true after 1 loads");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "GameProgressSaved False"));
}

// Numbers and booleans convert into each other and into text, but text is not parsed as a number,
// so "5" read as an int gives the default. Null, objects, lists and dates give the default too.
TEST_F(ZuSavedGamesGPGSTest, GettersConvertPlainValuesAndRefuseTheRest) {
    Connect();
    AnswerLoad(R"({"two":2,"half":2.5,"threeHalf":3.5,"digit":"5","yes":true,"none":null,"nested":{"a":1},)"
               R"("list":[1],"big":10000000000,"when":{"__type":"DateTime","iso":"2024-01-31T12:34:56Z"}})");
    EXPECT_TRUE(ZuSavedGamesGPGS::GetBool("two", false));
    // Halves round to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Truncation would give 3
    // for the second, and rounding up would give 3 for the first.
    EXPECT_EQ(ZuSavedGamesGPGS::GetInt("half", 0), 2);
    EXPECT_EQ(ZuSavedGamesGPGS::GetInt("threeHalf", 0), 4);
    EXPECT_EQ(ZuSavedGamesGPGS::GetInt("digit", -1), -1);
    EXPECT_EQ(ZuSavedGamesGPGS::GetString("digit"), "5");
    EXPECT_EQ(ZuSavedGamesGPGS::GetInt("yes", 0), 1);
    EXPECT_EQ(ZuSavedGamesGPGS::GetFloat("yes", 0), 1.0f);
    EXPECT_EQ(ZuSavedGamesGPGS::GetString("yes"), "True");
    EXPECT_EQ(ZuSavedGamesGPGS::GetString("two"), "2");
    EXPECT_EQ(ZuSavedGamesGPGS::GetInt("none", 7), 7);
    EXPECT_EQ(ZuSavedGamesGPGS::GetString("none", "d"), "d");
    EXPECT_EQ(ZuSavedGamesGPGS::GetInt("nested", 7), 7);
    EXPECT_EQ(ZuSavedGamesGPGS::GetString("list", "d"), "d");
    // 10000000000 exceeds the largest int, 2147483647, and gives the default instead of a wrapped
    // value. As a double it is read in full.
    EXPECT_EQ(ZuSavedGamesGPGS::GetInt("big", 7), 7);           // out of range
    EXPECT_EQ(ZuSavedGamesGPGS::GetDouble("big", 0), 1e10);
    EXPECT_EQ(ZuSavedGamesGPGS::GetInt("when", 7), 7);
    EXPECT_EQ(ZuSavedGamesGPGS::GetDateTime("when").ToUniversalTime(),
              runtime::DateTime(2024, 1, 31, 12, 34, 56, runtime::DateTimeKind::Utc));
    EXPECT_EQ(ZuSavedGamesGPGS::GetDateTime("two"), ZuSavedGamesGPGS::DEFAULT_DATETIME_VALUE);
    EXPECT_EQ(ZuSavedGamesGPGS::GetString("missing"), "");
    EXPECT_EQ(ZuSavedGamesGPGS::GetDateTime("missing").Ticks(), 0);
    EXPECT_EQ(ZuSavedGamesGPGS::GetBool("missing", true), true);
}

TEST_F(ZuSavedGamesGPGSTest, ValuesComeBackAfterASaveAndALoad) {
    Connect();
    AnswerLoad("{}");
    ZuSavedGamesGPGS::SetBool("b", true, false);
    ZuSavedGamesGPGS::SetInt("i", -42, false);
    ZuSavedGamesGPGS::SetFloat("f", 0.75f, false);
    ZuSavedGamesGPGS::SetDouble("d", 0.1, false);
    ZuSavedGamesGPGS::SetDouble("whole", 2.0, false);
    ZuSavedGamesGPGS::SetDateTime("t", runtime::DateTime(2024, 1, 31, 12, 34, 56, 789, runtime::DateTimeKind::Utc), false);
    ZuSavedGamesGPGS::SetString("s", std::string("a \"quoted\" é"), false);
    ZuSavedGamesGPGS::SetString("nullText", std::nullopt, true);
    // The text must be taken before DeleteAll, which sends a save of its own and would leave "{}"
    // as the last one.
    const std::string saved = LastSaved();
    ZuSavedGamesGPGS::DeleteAll();
    AnswerLoad(saved);

    EXPECT_TRUE(ZuSavedGamesGPGS::GetBool("b", false));
    EXPECT_EQ(ZuSavedGamesGPGS::GetInt("i", 0), -42);
    EXPECT_EQ(ZuSavedGamesGPGS::GetFloat("f", 0), 0.75f);
    // 0.1 passes through a float on its way back and returns as about 0.10000000149, so an exact
    // comparison with 0.1 would fail. The 0.75 above is exact in both formats.
    EXPECT_EQ(ZuSavedGamesGPGS::GetDouble("d", 0), static_cast<double>(0.1f));  // read back at float precision
    EXPECT_EQ(ZuSavedGamesGPGS::GetDouble("whole", 0), 2.0);
    // The saved date text has whole seconds, so the 789 milliseconds set above do not come back.
    EXPECT_EQ(ZuSavedGamesGPGS::GetDateTime("t").ToUniversalTime(),
              runtime::DateTime(2024, 1, 31, 12, 34, 56, runtime::DateTimeKind::Utc));
    EXPECT_EQ(ZuSavedGamesGPGS::GetString("s"), "a \"quoted\" é");
    EXPECT_EQ(ZuSavedGamesGPGS::GetString("nullText", "default"), "default");
}

// The main thread writes and reads its own keys while the plugin's thread keeps replacing the
// map with snapshots: every read sees a whole value (its own last write, a snapshot's value or
// the default), never a torn one, and ThreadSanitizer sees no race.
TEST_F(ZuSavedGamesGPGSTest, MainThreadUseAndPluginReplacementsNeverTearAnEntry) {
    Connect();
    // Atomic because the handler counts on the plugin's thread while the test reads the total on
    // the main thread.
    std::atomic<int> loadsSeen{0};
    ZuSavedGamesGPGS::OnProgressLoad += runtime::Action<bool>([&](bool) { loadsSeen++; });
    const auto loadProxy = plugin->LastCall("ZuSavedGamesGPGSSetCallbacks").ProxyAt(1);
    const std::string longText(300, 'x');
    constexpr int kSnapshots = 200;
    // These callbacks are queued without waiting for them, so that the snapshots arrive while the
    // loop below is using the map.
    for (int i = 0; i < kSnapshots; ++i)
        plugin->PostCallBack(loadProxy, {Value(R"({"shared":")" + longText + R"(","n":)" + std::to_string(i) + "}")});

    for (int i = 0; i < 2000; ++i) {
        // Key and letter both follow i % 10, so a given key is written with one and the same text
        // throughout. Any mixture of characters or a wrong length therefore reveals a torn entry,
        // whichever round wrote it.
        const std::string mine = "mine" + std::to_string(i % 10);
        ZuSavedGamesGPGS::SetString(mine, std::string(200, static_cast<char>('a' + i % 10)), false);
        const std::string read = ZuSavedGamesGPGS::GetString(mine, "default");
        // The default is a legitimate result: a snapshot may replace the map between the write and
        // the read, and it does not contain this key.
        EXPECT_TRUE(read == "default" || read == std::string(200, static_cast<char>('a' + i % 10))) << read;
        const std::string shared = ZuSavedGamesGPGS::GetString("shared", "none");
        EXPECT_TRUE(shared == "none" || shared == longText);
        const int n = ZuSavedGamesGPGS::GetInt("n", -1);
        EXPECT_TRUE(n >= -1 && n < kSnapshots);
        if (i % 100 == 0) ZuSavedGamesGPGS::Snapshot();
        if (i % 50 == 0) ZuSavedGamesGPGS::Save();  // written under the lock while loads replace the map
    }
    // The queue has to drain before the final checks. Snapshots are applied in the order they were
    // queued, so the last one wins and leaves n at 199.
    plugin->WaitIdle();
    EXPECT_EQ(loadsSeen.load(), kSnapshots);
    EXPECT_EQ(ZuSavedGamesGPGS::GetInt("n", -1), kSnapshots - 1);
    EXPECT_EQ(ZuSavedGamesGPGS::GetString("shared"), longText);
    for (const auto& save : plugin->CallsTo("ZuSavedGamesGPGSSaveGameProgress")) {
        const std::string text = save.StringAt(0).value_or("");
        EXPECT_TRUE(text.front() == '{' && text.back() == '}') << text.substr(0, 80);
    }
}

}  // namespace
