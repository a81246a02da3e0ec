// The desktop games service end to end through the bridge: sign-in and its memory, permissions,
// achievements declared by the game, scores of several players with top, centred and own
// queries, saved games, and the screens' lists.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <regex>
#include <thread>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GamesTestSupport.h"
#include "nativeplugin/GamesScreens.h"

namespace {

using gamestest::GamesClient;
using gamestest::GamesHostTest;
using runtime::Value;

// One score record as read back from the answer.
struct Row {
    int64_t score;
    std::string player;
    int64_t rank;
    // Compares score, player and rank together, which lets EXPECT_EQ take whole vectors of rows,
    // order included.
    bool operator==(const Row& other) const = default;
    // GoogleTest finds this by argument-dependent lookup and uses it to print rows when a
    // comparison fails.
    friend void PrintTo(const Row& row, std::ostream* out) {
        *out << "{" << row.score << ", " << row.player << ", rank " << row.rank << "}";
    }
};

// The score records of an answer, in order (the plugin writes their keys in a fixed order).
std::vector<Row> Rows(const std::string& json) {
    // Compiled once and kept. The timestamp is matched but not captured, since it differs from run
    // to run. A record with score 30, player id local-x and rank 1 yields the captures 30, local-x
    // and 1. A record with other keys or another key order gives no row at all.
    static const std::regex record(
        R"re(\{"score":(-?\d+),"timestampMillis":\d+,"displayScore":"-?\d+","playerId":"([^"]*)","rank":(\d+)\})re");
    std::vector<Row> rows;
    // A default-constructed iterator marks the end. Text between matches is skipped, so this reads
    // a list of records as well as a single one.
    for (auto it = std::sregex_iterator(json.begin(), json.end(), record); it != std::sregex_iterator(); ++it)
        rows.push_back(Row{std::stoll((*it)[1]), (*it)[2], std::stoll((*it)[3])});
    return rows;
}

// The player id in a player record.
std::string PlayerId(const std::string& json) {
    std::smatch match;
    // The quote before id in the pattern keeps it from matching inside "playerId". The first match
    // wins, and a text without an id gives an empty string.
    return std::regex_search(json, match, std::regex(R"re("id":"([^"]*)")re")) ? match[1].str() : "";
}

using GamesServiceTest = GamesHostTest;

TEST_F(GamesServiceTest, SignInAnswersOnThePluginThreadAndKeepsAStablePlayer) {
    GamesClient client;
    // On a fresh folder nobody is signed in, and the player record is then an empty string, not an
    // empty JSON object.
    EXPECT_FALSE(client.localUser.CallStatic<bool>("ZuLocalUserGPGSIsAuthenticated"));
    EXPECT_EQ(client.localUser.CallStatic<std::string>("ZuLocalUserGPGSGetCurrentPlayerJSON"), "");

    // The name is set before the sign-in call, since that call is what picks the player up.
    gamestest::ScopedPlayer::Set("Ann");
    auto answer = std::make_shared<gamestest::AnswerProxy>();
    client.localUser.CallStatic("ZuLocalUserGPGSAuthenticate", {engine::BoxProxy(answer)});
    EXPECT_TRUE(answer->NextBool());
    EXPECT_EQ(answer->LastThread(), host->ThreadId());
    EXPECT_TRUE(client.localUser.CallStatic<bool>("ZuLocalUserGPGSIsAuthenticated"));
    EXPECT_FALSE(client.localUser.CallStatic<bool>("ZuLocalUserGPGSIsUnderage"));
    const std::string record = client.localUser.CallStatic<std::string>("ZuLocalUserGPGSGetCurrentPlayerJSON");
    const std::string id = PlayerId(record);
    // rfind with position 0 matches only at the start, so this is a prefix check. A missing id
    // fails it too, because the result is then npos and not 0.
    EXPECT_EQ(id.rfind("local-", 0), 0u) << record;
    EXPECT_NE(record.find(R"("displayName":"Ann")"), std::string::npos) << record;

    // Another run on the same folder: still signed in, same id.
    host.reset();
    // The fixture's host is let go first, then a second one opens the same folder. The new client
    // calls nothing to sign in before it is asked, so the player it reports has to come from what
    // the first host left on disk.
    auto again = std::make_shared<nativeplugin::PluginHost>(folder.Path());
    engine::ScopedJavaHost reinstalled(again);
    GamesClient later;
    EXPECT_TRUE(later.localUser.CallStatic<bool>("ZuLocalUserGPGSIsAuthenticated"));
    EXPECT_EQ(PlayerId(later.localUser.CallStatic<std::string>("ZuLocalUserGPGSGetCurrentPlayerJSON")), id);
    EXPECT_TRUE(later.SignIn("Ann"));
    EXPECT_EQ(PlayerId(later.localUser.CallStatic<std::string>("ZuLocalUserGPGSGetCurrentPlayerJSON")), id);
}

TEST_F(GamesServiceTest, WithoutAConfiguredNameTheSystemUserPlays) {
    // With the variable gone, LocalPlayerName has to find a name elsewhere, and it may not come
    // back empty.
    unsetenv(nativeplugin::GamesService::kPlayerVariable);
    const std::string name = nativeplugin::GamesService::LocalPlayerName();
    EXPECT_FALSE(name.empty());
    GamesClient client;
    auto answer = std::make_shared<gamestest::AnswerProxy>();
    client.localUser.CallStatic("ZuLocalUserGPGSAuthenticate", {engine::BoxProxy(answer)});
    ASSERT_TRUE(answer->NextBool());
    // dump() turns the name into a quoted and escaped JSON string, the form it has inside the
    // record, so names with quotes or backslashes compare correctly as well.
    EXPECT_NE(client.localUser.CallStatic<std::string>("ZuLocalUserGPGSGetCurrentPlayerJSON").find(nlohmann::json(name).dump()),
              std::string::npos);
}

TEST_F(GamesServiceTest, SignOutAndPermissionsAreRemembered) {
    GamesClient client;
    ASSERT_TRUE(client.SignIn("Ann"));
    for (int permission : {0, 1, 2})
        EXPECT_TRUE(client.social.CallStatic<bool>("ZuSocialGPGSHasPermission", {Value(int32_t{permission})}));
    // Permission 7 stands for one that is not granted: asking for it by request below answers
    // false as well, even though Ann is signed in.
    EXPECT_FALSE(client.social.CallStatic<bool>("ZuSocialGPGSHasPermission", {Value(int32_t{7})}));
    auto request = std::make_shared<gamestest::AnswerProxy>();
    client.social.CallStatic("ZuSocialGPGSRequestPermission", {Value(int32_t{7}), engine::BoxProxy(request)});
    EXPECT_FALSE(request->NextBool());
    EXPECT_EQ(client.social.CallStatic<std::string>("ZuSocialGPGSGetServerAuthCode"), "");

    client.social.CallStatic("ZuSocialGPGSSignOut");
    EXPECT_FALSE(client.localUser.CallStatic<bool>("ZuLocalUserGPGSIsAuthenticated"));
    // Permission 1 was held a moment ago. Signing out takes it away, and requesting it while
    // signed out does not bring it back.
    EXPECT_FALSE(client.social.CallStatic<bool>("ZuSocialGPGSHasPermission", {Value(int32_t{1})}));
    client.social.CallStatic("ZuSocialGPGSRequestPermission", {Value(int32_t{1}), engine::BoxProxy(request)});
    EXPECT_FALSE(request->NextBool());

    host.reset();
    auto again = std::make_shared<nativeplugin::PluginHost>(folder.Path());
    engine::ScopedJavaHost reinstalled(again);
    GamesClient later;
    // The sign-out has to survive the restart just as a sign-in does. Once Ann signs in again,
    // permission 1 is held without a new request.
    EXPECT_FALSE(later.localUser.CallStatic<bool>("ZuLocalUserGPGSIsAuthenticated"));
    ASSERT_TRUE(later.SignIn("Ann"));
    EXPECT_TRUE(later.social.CallStatic<bool>("ZuSocialGPGSHasPermission", {Value(int32_t{1})}));
}

TEST_F(GamesServiceTest, DeclaredAchievementsUnlockOncePersistAndKeepHiddenOnesHidden) {
    GamesClient client;
    EXPECT_EQ(client.LoadAchievements(), "");  // nobody signed in
    EXPECT_FALSE(client.Unlock("first_drawing"));
    ASSERT_TRUE(client.SignIn("Ann"));

    const std::string before = client.LoadAchievements();
    // Matched from position 0, so first_drawing must be the first record and its keys must keep
    // exactly this order. The closing comma shows that another record follows. In these answers
    // state 1 is the value before the unlock and 0 the value after it.
    EXPECT_EQ(before.rfind(R"([{"id":"first_drawing","name":"First drawing","description":"Finish your first drawing.",)"
                           R"("xpValue":10,"state":1,"type":0,"lastUpdatedTimestamp":0,"currentSteps":0,"totalSteps":0,)"
                           R"("revealedImageUri":"","unlockedImageUri":""},)",
                           0),
              0u)
        << before;
    // This one is searched for anywhere in the list, and its state is 2 where first_drawing has 1.
    EXPECT_NE(before.find(R"("id":"fifty_drawings","name":"Snow artist","description":"Finish fifty drawings.","xpValue":50,"state":2)"),
              std::string::npos);

    EXPECT_TRUE(client.Unlock("first_drawing"));
    // Unlocking again also answers true; only an id the game has not declared answers false.
    EXPECT_TRUE(client.Unlock("first_drawing"));
    EXPECT_FALSE(client.Unlock("no_such_achievement"));
    const std::string after = client.LoadAchievements();
    std::smatch match;
    ASSERT_TRUE(std::regex_search(after, match, std::regex(R"re("id":"first_drawing".*?"state":0,"type":0,"lastUpdatedTimestamp":(\d+))re")));
    // The bound lies in November 2023 when read as milliseconds since 1970. A time given in
    // seconds would be about a thousand times smaller and fail.
    EXPECT_GT(std::stoll(match[1]), 1700000000000LL);

    ASSERT_TRUE(client.SignIn("Bob"));  // unlocks belong to their player
    EXPECT_EQ(client.LoadAchievements().find(R"("state":0)"), std::string::npos);
    ASSERT_TRUE(client.SignIn("Ann"));
    // Comparing the whole text also proves that the unlock time was kept, not written anew when
    // Ann came back.
    EXPECT_EQ(client.LoadAchievements(), after);
}

TEST_F(GamesServiceTest, ScoresOfSeveralPlayersRankWithTiesInTopCentredAndOwnQueries) {
    GamesClient client;
    EXPECT_FALSE(client.Submit(5));  // nobody signed in
    ASSERT_TRUE(client.SignIn("Ann"));
    const std::string ann = PlayerId(client.localUser.CallStatic<std::string>("ZuLocalUserGPGSGetCurrentPlayerJSON"));
    EXPECT_EQ(client.LoadScores(0), "");  // no score yet
    EXPECT_TRUE(client.Submit(10));
    EXPECT_TRUE(client.Submit(30));
    EXPECT_TRUE(client.Submit(20));  // lower than her best: kept but not her best
    EXPECT_FALSE(client.Submit(99, "no_such_board"));
    ASSERT_TRUE(client.SignIn("Bob"));
    const std::string bob = PlayerId(client.localUser.CallStatic<std::string>("ZuLocalUserGPGSGetCurrentPlayerJSON"));
    EXPECT_TRUE(client.Submit(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(3));  // equal scores list the earlier first
    ASSERT_TRUE(client.SignIn("Cid"));
    const std::string cid = PlayerId(client.localUser.CallStatic<std::string>("ZuLocalUserGPGSGetCurrentPlayerJSON"));
    EXPECT_TRUE(client.Submit(20));
    ASSERT_TRUE(client.SignIn("Dee"));
    const std::string dee = PlayerId(client.localUser.CallStatic<std::string>("ZuLocalUserGPGSGetCurrentPlayerJSON"));
    EXPECT_TRUE(client.Submit(5));

    // The first argument picks the query. From the answers below, 2 gives the top of the board, 1
    // the rows around the signed-in player and 0 that player's own score.
    const std::vector<Row> top = Rows(client.LoadScores(2));
    // Ann's 30 is first, the two scores of 20 share rank 2, and Dee's 5 has three scores above it,
    // so it gets rank 4 and not 3. Ann appears once, with her best.
    EXPECT_EQ(top, (std::vector<Row>{{30, ann, 1}, {20, bob, 2}, {20, cid, 2}, {5, dee, 4}}));
    // The third argument limits the rows. The cut may fall inside a tie: Cid is left out although
    // he shares Bob's rank.
    EXPECT_EQ(Rows(client.LoadScores(2, 2, 2)), (std::vector<Row>{{30, ann, 1}, {20, bob, 2}}));
    for (int span : {0, 1}) EXPECT_EQ(Rows(client.LoadScores(2, span)), top);  // all set today

    // The own query answers one bare object instead of a list, hence the check for an opening
    // brace.
    const std::string own = client.LoadScores(0, 2, -1);
    EXPECT_EQ(own.front(), '{');
    EXPECT_EQ(Rows(own), (std::vector<Row>{{5, dee, 4}}));
    ASSERT_TRUE(client.SignIn("Cid"));
    EXPECT_EQ(Rows(client.LoadScores(0, 2, -1)), (std::vector<Row>{{20, cid, 2}}));
    // Cid is signed in here, so the window is centred on him. Two rows give the one before him and
    // his own; three rows add Dee, the one after.
    EXPECT_EQ(Rows(client.LoadScores(1, 2, 2)), (std::vector<Row>{{20, bob, 2}, {20, cid, 2}}));
    EXPECT_EQ(Rows(client.LoadScores(1, 2, 3)), (std::vector<Row>{{20, bob, 2}, {20, cid, 2}, {5, dee, 4}}));
    EXPECT_EQ(client.LoadScores(2, 2, 25, "no_such_board"), "");
}

TEST_F(GamesServiceTest, SavedGamesAnswerTheLastSnapshotAcrossRuns) {
    GamesClient client;
    client.ConnectSavedGames();
    EXPECT_FALSE(client.Save("{}"));  // nobody signed in
    EXPECT_EQ(client.Load(), "");
    ASSERT_TRUE(client.SignIn("Ann"));
    EXPECT_EQ(client.Load(), "");
    // Five saves, levels 0 to 4, so a load that answered any but the newest would show.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(client.Save(R"({"level":)" + std::to_string(i) + "}"));
    EXPECT_EQ(client.Load(), R"({"level":4})");
    EXPECT_EQ(client.saveAnswers->LastThread(), host->ThreadId());

    host.reset();
    auto again = std::make_shared<nativeplugin::PluginHost>(folder.Path());
    engine::ScopedJavaHost reinstalled(again);
    GamesClient later;
    later.ConnectSavedGames();
    // No sign-in comes before this load: the second host still knows that Ann is signed in and
    // finds her snapshot.
    EXPECT_EQ(later.Load(), R"({"level":4})");
    ASSERT_TRUE(later.SignIn("Bob"));
    EXPECT_EQ(later.Load(), "");  // snapshots belong to their player
    ASSERT_TRUE(later.SignIn("Ann"));
    // Ann had saved five times. The empty answer after the deletion shows that an earlier snapshot
    // does not take the place of the last one.
    later.savedGames.CallStatic("ZuSavedGamesGPGSDeleteGameProgress");
    EXPECT_EQ(later.Load(), "");
}

TEST_F(GamesServiceTest, AnswersBeforeCallbacksAreRegisteredAreDropped) {
    GamesClient client;
    ASSERT_TRUE(client.SignIn("Ann"));
    client.savedGames.CallStatic("ZuSavedGamesGPGSSaveGameProgress", {Value("{\"a\":1}")});
    client.savedGames.CallStatic("ZuSavedGamesGPGSLoadGameProgress");
    // Lets both calls finish while no callbacks are registered. Without the wait, their answers
    // could arrive after ConnectSavedGames and be taken for the answer to the load below.
    host->WaitIdle();
    client.ConnectSavedGames();
    // Only the answer was dropped; the save itself was carried out.
    EXPECT_EQ(client.Load(), "{\"a\":1}");
}

TEST_F(GamesServiceTest, ScreensListThePlayersAchievementsAndLeaderboards) {
    std::vector<nativeplugin::GamesScreens::AchievementRow> shownAchievements;
    std::vector<nativeplugin::GamesScreens::LeaderboardTable> shownTables;
    // The callbacks write to the two vectors by reference, so the presenter has to be uninstalled
    // before these go out of scope. The vectors are read without any wait, so the test relies on
    // the lists being handed over by the time the calls return.
    nativeplugin::GamesScreens::Install(nativeplugin::GamesScreens::Presenter{
        [&](std::vector<nativeplugin::GamesScreens::AchievementRow> rows) { shownAchievements = std::move(rows); },
        [&](std::vector<nativeplugin::GamesScreens::LeaderboardTable> tables) { shownTables = std::move(tables); }});
    GamesClient client;
    ASSERT_TRUE(client.SignIn("Ann"));
    ASSERT_TRUE(client.Unlock("three_stars"));
    ASSERT_TRUE(client.Submit(12));
    client.social.CallStatic("ZuSocialGPGSShowAchievementsUI");
    client.social.CallStatic("ZuSocialGPGSShowLeaderboardUI");
    nativeplugin::GamesScreens::Uninstall();

    ASSERT_EQ(shownAchievements.size(), 5u);
    EXPECT_EQ(shownAchievements[0].title, "First drawing");
    EXPECT_FALSE(shownAchievements[0].unlocked);
    EXPECT_TRUE(shownAchievements[1].unlocked);
    EXPECT_GT(shownAchievements[1].unlockedMillis, 0);
    EXPECT_EQ(shownAchievements[4].title, "Hidden achievement");
    EXPECT_EQ(shownAchievements[4].description, "");
    ASSERT_EQ(shownTables.size(), 1u);
    EXPECT_EQ(shownTables[0].title, "Total stars");
    ASSERT_EQ(shownTables[0].rows.size(), 1u);
    EXPECT_EQ(shownTables[0].rows[0].playerName, "Ann");
    EXPECT_EQ(shownTables[0].rows[0].score, 12);
    // The player's own row comes separately from the table's rows and is optional, so it is
    // checked before it is read.
    ASSERT_TRUE(shownTables[0].own.has_value());
    EXPECT_EQ(shownTables[0].own->rank, 1);

    client.social.CallStatic("ZuSocialGPGSShowAchievementsUI");  // no presenter: logged, nothing else
}

}  // namespace
