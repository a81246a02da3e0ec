// Leaderboards and scores: submitting, the query's arguments, answers of every shape, and the
// two-query loads of top and centred boards.
#include "framework/playgames/ZuLeaderboardGPGS.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PlayGamesTestSupport.h"
#include "engine/java/JavaValues.h"
#include "framework/playgames/ZuLeaderboardTimeSpan.h"
#include "framework/playgames/ZuScoreGPGS.h"
#include "framework/playgames/ZuSocialGPGS.h"
#include "runtime/Errors.h"

namespace {

using engine::social::ISocialPlatform;
using engine::social::TimeScope;
using playgamestest::PlayGamesTest;
using runtime::Value;

using ZuLeaderboardGPGSTest = PlayGamesTest;

// A JSON array of n scores, ranks 1..n.
std::string ScoreArray(int n) {
    // Scores fall as ranks rise: n = 3 gives 999, 998 and 997 for p1, p2 and p3. The comma is
    // written before each entry but the first, so n = 0 would give a valid empty array.
    std::string json = "[";
    for (int i = 1; i <= n; ++i) {
        if (i > 1) json += ",";
        json += R"({"score":)" + std::to_string(1000 - i) + R"(,"rank":)" + std::to_string(i) + R"(,"playerId":"p)" +
                std::to_string(i) + R"("})";
    }
    return json + "]";
}

// A bare object, not an array, because that is the shape a CurrentPlayer query reads. Its rank 7
// lies outside the pattern tests look for in the arrays and identifies the own score after a
// two-query load.
constexpr const char* kOwnScore = R"({"score":500,"timestampMillis":86400000,"displayScore":"500","playerId":"me","rank":7})";

// The score must travel as a Java long: 2^40 is 1099511627776 and would be lost in a 32-bit int.
// The arguments are score, board and proxy, so the answer goes to index 2. A score object takes
// the same path with the board and value it carries, and may do so without a callback.
TEST_F(ZuLeaderboardGPGSTest, SubmittingSendsALongTheBoardAndAProxy) {
    std::optional<bool> answer;
    ZuSocialGPGS::Instance().ReportScore(int64_t{1} << 40, "stars", runtime::Action<bool>([&](bool ok) { answer = ok; }));
    const auto call = plugin->LastCall("ZuSocialGPGSSubmitScore");
    ASSERT_EQ(call.args.size(), 3u);
    EXPECT_EQ(engine::JavaTypeOf(call.args[0]), engine::JavaType::Long);
    EXPECT_EQ(call.LongAt(0), int64_t{1} << 40);
    EXPECT_EQ(call.StringAt(1), "stars");
    AnswerLast("ZuSocialGPGSSubmitScore", 2, {Value(true)});
    EXPECT_EQ(answer, true);

    ZuScoreGPGS score;
    score.SetLeaderboardID("b2");
    score.SetValue(9);
    score.ReportScore(nullptr);
    EXPECT_EQ(plugin->LastCall("ZuSocialGPGSSubmitScore").LongAt(0), 9);
    EXPECT_EQ(plugin->LastCall("ZuSocialGPGSSubmitScore").StringAt(1), "b2");
}

TEST_F(ZuLeaderboardGPGSTest, TimeScopesMapByValue) {
    EXPECT_EQ(ToLeaderboardTimeSpan(TimeScope::Today), ZuLeaderboardTimeSpan::Daily);
    EXPECT_EQ(ToLeaderboardTimeSpan(TimeScope::Week), ZuLeaderboardTimeSpan::Weekly);
    EXPECT_EQ(ToLeaderboardTimeSpan(TimeScope::AllTime), ZuLeaderboardTimeSpan::AllTime);
    // Values outside the enum fall back to AllTime on both ends of the range instead of being
    // passed on as numbers.
    EXPECT_EQ(ToLeaderboardTimeSpan(static_cast<TimeScope>(5)), ZuLeaderboardTimeSpan::AllTime);
    EXPECT_EQ(ToLeaderboardTimeSpan(static_cast<TimeScope>(-1)), ZuLeaderboardTimeSpan::AllTime);
}

TEST_F(ZuLeaderboardGPGSTest, TheConfiguredQueryUsesTheConfigurationAndNoCallbackCallsNothing) {
    ZuSocialGPGS& social = ZuSocialGPGS::Instance();
    social.LoadScores("stars", nullptr);
    EXPECT_TRUE(plugin->Calls().empty());

    // The configuration lives in the singleton and is read when the load starts, so it has to be
    // set first. The fixture puts the default back after the test, otherwise later tests would
    // inherit these ten rows.
    social.SetLeaderboardConfig(LeaderboardConfiguration{ZuLeaderboardType::Top, TimeScope::Week, 10});
    // The callback does nothing but must exist, since a null one would suppress the query as shown
    // above.
    social.LoadScores("stars", runtime::Action<ISocialPlatform::Scores>([](ISocialPlatform::Scores) {}));
    const auto call = plugin->LastCall("ZuSocialGPGSLoadScores");
    ASSERT_EQ(call.args.size(), 5u);
    EXPECT_EQ(call.StringAt(0), "stars");
    // The configuration arrives as plain numbers: Top as 2, Week as 1 and the row count unchanged
    // as 10. The proxy comes last, at index 4, which is the index the other score tests answer.
    EXPECT_EQ(call.IntAt(1), 2);
    EXPECT_EQ(call.IntAt(2), 1);
    EXPECT_EQ(call.IntAt(3), 10);
    EXPECT_NE(call.ProxyAt(4), nullptr);
}

// One query answer for a type and what the callback receives: null, or the player ids.
struct QueryCase {
    const char* name;
    ZuLeaderboardType type;
    std::string json;
    // Unset expects a null answer, an empty vector expects a list without scores.
    std::optional<std::vector<std::string>> players;
};

class ScoreQueryTest : public PlayGamesTest, public ::testing::WithParamInterface<QueryCase> {};

// The requested type decides how the answer is read: CurrentPlayer expects one object and returns
// it as a list of one, Top and Centered expect an array.
TEST_P(ScoreQueryTest, AnswersBecomeScoresOrNull) {
    const QueryCase& c = GetParam();
    std::optional<ISocialPlatform::Scores> received;
    ZuSocialGPGS::Instance().LoadScores("board", c.type, TimeScope::AllTime, 25,
                                        runtime::Action<ISocialPlatform::Scores>([&](ISocialPlatform::Scores s) { received = s; }));
    AnswerLast("ZuSocialGPGSLoadScores", 4, {Value(c.json)});
    ASSERT_TRUE(received.has_value());
    if (!c.players) {
        EXPECT_FALSE(received->has_value());
        return;
    }
    ASSERT_TRUE(received->has_value());
    std::vector<std::string> players;
    for (const auto& score : **received) {
        players.push_back(score->userID());
        // The answers contain no board id. Each score gets it from the request, so the name passed
        // to LoadScores has to be kept until the answer comes.
        EXPECT_EQ(score->leaderboardID(), "board");
    }
    EXPECT_EQ(players, *c.players);
}

using Players = std::vector<std::string>;
// Here only empty text gives null. Malformed or truncated text and the wrong shape for the type
// give an empty list, whereas achievement loads turn malformed text into null. A null entry also
// costs the whole list, so "a" is lost in TopNullEntryRefused, while achievements would just skip
// the null. Fields of the wrong kind leave an empty player id but keep the score.
INSTANTIATE_TEST_SUITE_P(
    Answers, ScoreQueryTest,
    ::testing::Values(QueryCase{"EmptyTop", ZuLeaderboardType::Top, "", std::nullopt},
                      QueryCase{"EmptyOwn", ZuLeaderboardType::CurrentPlayer, "", std::nullopt},
                      QueryCase{"TopArray", ZuLeaderboardType::Top, ScoreArray(3), Players{"p1", "p2", "p3"}},
                      QueryCase{"CenteredEmptyArray", ZuLeaderboardType::Centered, "[]", Players{}},
                      QueryCase{"OwnObject", ZuLeaderboardType::CurrentPlayer, kOwnScore, Players{"me"}},
                      QueryCase{"OwnGivenAnArray", ZuLeaderboardType::CurrentPlayer, ScoreArray(2), Players{}},
                      QueryCase{"TopGivenAnObject", ZuLeaderboardType::Top, kOwnScore, Players{}},
                      QueryCase{"TopMalformed", ZuLeaderboardType::Top, R"([{"playerId" "x"}])", Players{}},
                      QueryCase{"OwnTruncated", ZuLeaderboardType::CurrentPlayer, R"({"playerId":"me")", Players{}},
                      QueryCase{"TopNullEntryRefused", ZuLeaderboardType::Top, R"([{"playerId":"a"},null])", Players{}},
                      QueryCase{"WrongKinds", ZuLeaderboardType::CurrentPlayer, R"({"playerId":5,"score":"9"})",
                                Players{""}}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return info.param.name; });

TEST_F(ZuLeaderboardGPGSTest, ScoreRecordFieldsCopyAndRankKeepsTheLow32Bits) {
    // The rank is 4294967296 + 3. The score object keeps the low 32 bits and reports 3, while the
    // record's own text still prints all of 4294967299.
    ZuNativeScore record{42, 86400000, "42 pts", "p9", (int64_t{1} << 32) + 3};
    const ZuScoreGPGS score("b", record);
    EXPECT_EQ(score.value(), 42);
    EXPECT_EQ(score.formattedValue(), "42 pts");
    EXPECT_EQ(score.userID(), "p9");
    EXPECT_EQ(score.rank(), 3);
    EXPECT_EQ(score.date(), runtime::DateTime(1970, 1, 2, 0, 0, 0, runtime::DateTimeKind::Utc));
    EXPECT_EQ(record.ToString(),
              "[ZuNativeScore] score = 42, timestampMillis = 86400000, displayScore = 42 pts, playerId = p9, rank = 4294967299");
}

// A Top board first loads its rows and then, from inside that answer, asks for the player's own
// score. The callback fires once, after the second answer, and loading() stays true across both
// queries.
TEST_F(ZuLeaderboardGPGSTest, ATopBoardMakesTwoQueriesAndAnswersTrueOnce) {
    auto board = std::make_shared<ZuLeaderboardGPGS>(ZuLeaderboardType::Top, TimeScope::Week);
    board->SetId("stars");
    std::vector<bool> answers;
    board->LoadScores(runtime::Action<bool>([&](bool ok) { answers.push_back(ok); }));
    EXPECT_TRUE(board->loading());
    // Held in a variable because the first answer triggers another call of the same method, after
    // which LastCall would return that one.
    auto first = plugin->LastCall("ZuSocialGPGSLoadScores");
    EXPECT_EQ(first.StringAt(0), "stars");
    EXPECT_EQ(first.IntAt(1), 2);
    EXPECT_EQ(first.IntAt(2), 1);
    EXPECT_EQ(first.IntAt(3), 25);
    plugin->CallBack(first.ProxyAt(4), {Value(ScoreArray(25))});
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(board->loading());

    const auto calls = plugin->CallsTo("ZuSocialGPGSLoadScores");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].StringAt(0), "stars");
    // The follow-up query uses type 0 in place of Top's 2, keeps the time span 1 and sends -1
    // instead of a row count. It leaves from the plugin's thread because it is started within the
    // first answer's callback.
    EXPECT_EQ(calls[1].IntAt(1), 0);
    EXPECT_EQ(calls[1].IntAt(2), 1);
    EXPECT_EQ(calls[1].IntAt(3), -1);
    EXPECT_EQ(calls[1].thread, plugin->PluginThreadId());
    plugin->CallBack(calls[1].ProxyAt(4), {Value(kOwnScore)});

    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(board->loading());
    EXPECT_EQ(board->scores().size(), 25u);
    ASSERT_NE(board->localUserScore(), nullptr);
    EXPECT_EQ(board->localUserScore()->rank(), 7);
}

TEST_F(ZuLeaderboardGPGSTest, AnEmptyOwnAnswerFailsButKeepsTheScores) {
    auto board = std::make_shared<ZuLeaderboardGPGS>(ZuLeaderboardType::Centered, TimeScope::AllTime);
    std::vector<bool> answers;
    board->LoadScores(runtime::Action<bool>([&](bool ok) { answers.push_back(ok); }));
    AnswerLast("ZuSocialGPGSLoadScores", 4, {Value(ScoreArray(25))});
    // This repeats the line above but reaches a different proxy: the first answer has started the
    // second query, which is now the last call. The empty own score makes the whole load report
    // false, yet the 25 rows already stored stay readable.
    AnswerLast("ZuSocialGPGSLoadScores", 4, {Value("")});
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(board->scores().size(), 25u);
    EXPECT_EQ(board->localUserScore(), nullptr);
    EXPECT_FALSE(board->loading());
}

// A CurrentPlayer board is done after one query, so four loads make four calls. The three bad
// answers differ underneath, as empty text reads as null and the other two as empty lists, but all
// of them report false and leave the score from the first load in place.
TEST_F(ZuLeaderboardGPGSTest, AnEmptyFirstAnswerFailsAndKeepsEarlierScores) {
    auto board = std::make_shared<ZuLeaderboardGPGS>(ZuLeaderboardType::CurrentPlayer, TimeScope::AllTime);
    std::vector<bool> answers;
    board->LoadScores(runtime::Action<bool>([&](bool ok) { answers.push_back(ok); }));
    AnswerLast("ZuSocialGPGSLoadScores", 4, {Value(kOwnScore)});
    for (const char* empty : {"", "[1,2]", "{\"score\""}) {
        board->LoadScores(runtime::Action<bool>([&](bool ok) { answers.push_back(ok); }));
        AnswerLast("ZuSocialGPGSLoadScores", 4, {Value(empty)});
    }
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(board->scores().size(), 1u);
    EXPECT_EQ(plugin->CallsTo("ZuSocialGPGSLoadScores").size(), 4u);  // no second query for the own board
    EXPECT_FALSE(board->loading());
}

TEST_F(ZuLeaderboardGPGSTest, OwnScoreOnAFreshBoardFailsEvenWhenItLoads) {
    auto board = std::make_shared<ZuLeaderboardGPGS>();
    std::optional<bool> answer;
    board->LoadLocalUserScore(runtime::Action<bool>([&](bool ok) { answer = ok; }));
    AnswerLast("ZuSocialGPGSLoadScores", 4, {Value(kOwnScore)});
    EXPECT_EQ(answer, false);
    EXPECT_EQ(board->localUserScore(), nullptr);
}

TEST_F(ZuLeaderboardGPGSTest, ABoardWithoutAnswerStaysLoadingAndOutlivesItsOwnerUntilAnswered) {
    // A weak pointer observes the board without keeping it alive. When the block below ends, the
    // test's own reference is gone and whatever still holds the board is the pending query.
    std::weak_ptr<ZuLeaderboardGPGS> watched;
    {
        auto board = std::make_shared<ZuLeaderboardGPGS>(ZuLeaderboardType::Top, TimeScope::AllTime);
        watched = board;
        board->LoadScores(nullptr);
        EXPECT_TRUE(ZuSocialGPGS::Instance().GetLoading(*board));
    }
    EXPECT_FALSE(watched.expired());  // the pending query holds it
    // An empty first answer ends the load, so no second query is started that would hold the board
    // again.
    AnswerLast("ZuSocialGPGSLoadScores", 4, {Value("")});
    // Recorded calls still carry their proxy arguments, so they are dropped before looking at the
    // board. The check below accepts either outcome: a board that is gone, or one that is no
    // longer loading.
    plugin->ClearCalls();
    EXPECT_FALSE(watched.lock() && watched.lock()->loading());
}

TEST_F(ZuLeaderboardGPGSTest, DefaultsAndTheConfiguredBoard) {
    const ZuLeaderboardGPGS board;
    EXPECT_EQ(board.title(), "Default");
    EXPECT_EQ(board.maxRange(), 25u);
    EXPECT_EQ(board.LeaderboardType(), ZuLeaderboardType::CurrentPlayer);
    EXPECT_EQ(board.timeScope(), TimeScope::AllTime);
    EXPECT_THROW(board.range(), runtime::NotImplementedError);
    EXPECT_THROW(board.userScope(), runtime::NotImplementedError);
    EXPECT_THROW(const_cast<ZuLeaderboardGPGS&>(board).SetUserFilter({}), runtime::NotImplementedError);

    ZuSocialGPGS::Instance().SetLeaderboardConfig(LeaderboardConfiguration{ZuLeaderboardType::Centered, TimeScope::Today, 5});
    auto made = std::dynamic_pointer_cast<ZuLeaderboardGPGS>(ZuSocialGPGS::Instance().CreateLeaderboard());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->LeaderboardType(), ZuLeaderboardType::Centered);
    EXPECT_EQ(made->timeScope(), TimeScope::Today);
    // The configured row count of 5 does not reach a created board, which takes over type and time
    // scope but keeps its 25. The count applies to the LoadScores call that works from the
    // configuration.
    EXPECT_EQ(made->maxRange(), 25u);
}

}  // namespace
