// Achievements: records into achievements, unlock only at 100 %, and load answers of every shape.
#include "framework/playgames/ZuAchievementGPGS.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PlayGamesTestSupport.h"
#include "framework/playgames/ZuSocialGPGS.h"
#include "runtime/Errors.h"

namespace {

using engine::social::ISocialPlatform;
using playgamestest::PlayGamesTest;
using runtime::Value;

using ZuAchievementGPGSTest = PlayGamesTest;

// A record with the given state, type and steps.
ZuNativeAchievement Record(ZuAchievementState state, ZuAchievementType type, int current = 0, int total = 0) {
    // Name, description, xpValue and timestamp are left unset, so RecordTextNamesStateAndType can
    // expect desc= and xpValue=0 in its text. The id is the same for all records built here, and
    // the unlock test further down looks for that "ach" in the plugin call.
    ZuNativeAchievement record;
    record.id = "ach";
    record.state = state;
    record.type = type;
    record.currentSteps = current;
    record.totalSteps = total;
    return record;
}

// A Standart achievement has two possible percentages, 100 when Unlocked and 0 otherwise, while an
// Incremental one divides current by total steps, so 3 of 4 gives 75. Hidden is a matter of state
// alone and goes with 0 percent.
TEST_F(ZuAchievementGPGSTest, PercentageFollowsStateOrSteps) {
    struct Case {
        ZuNativeAchievement record;
        double percent;
        bool completed;
        bool hidden;
    };
    // The last two rows guard the division: a total of 0 has no quotient and 3 of -2 would come
    // out as -150, so a total that is not positive must read as 0 percent.
    const std::vector<Case> cases = {
        {Record(ZuAchievementState::Unlocked, ZuAchievementType::Standart), 100.0, true, false},
        {Record(ZuAchievementState::Revealed, ZuAchievementType::Standart), 0.0, false, false},
        {Record(ZuAchievementState::Hidden, ZuAchievementType::Standart), 0.0, false, true},
        {Record(ZuAchievementState::Revealed, ZuAchievementType::Incremental, 3, 4), 75.0, false, false},
        {Record(ZuAchievementState::Revealed, ZuAchievementType::Incremental, 1, 3), 100.0 / 3.0, false, false},
        {Record(ZuAchievementState::Revealed, ZuAchievementType::Incremental, 3, 0), 0.0, false, false},
        {Record(ZuAchievementState::Revealed, ZuAchievementType::Incremental, 3, -2), 0.0, false, false},
    };
    for (const Case& c : cases) {
        const ZuAchievementGPGS achievement(c.record);
        EXPECT_DOUBLE_EQ(achievement.percentCompleted(), c.percent);
        EXPECT_EQ(achievement.completed(), c.completed);
        EXPECT_EQ(achievement.hidden(), c.hidden);
    }
}

// Points are narrower than the record's 64-bit xpValue and keep its low 32 bits, so 4294967296 +
// 50 becomes 50. The timestamp counts milliseconds from 1970 in UTC: 86400000 is exactly one day
// and gives 2 January. An untouched record has timestamp 0 and therefore dates from 1 January
// 1970.
TEST_F(ZuAchievementGPGSTest, RecordFieldsCopyAndPointsKeepTheLow32Bits) {
    ZuNativeAchievement record = Record(ZuAchievementState::Unlocked, ZuAchievementType::Standart);
    record.name = "First drawing";
    record.description = "Finish a drawing";
    record.xpValue = (int64_t{1} << 32) + 50;
    record.lastUpdatedTimestamp = 86400000;
    const ZuAchievementGPGS achievement(record);
    EXPECT_EQ(achievement.title(), "First drawing");
    EXPECT_EQ(achievement.achievedDescription(), "Finish a drawing");
    EXPECT_EQ(achievement.unachievedDescription(), "Finish a drawing");
    EXPECT_EQ(achievement.points(), 50);
    EXPECT_EQ(achievement.lastReportedDate(), runtime::DateTime(1970, 1, 2, 0, 0, 0, runtime::DateTimeKind::Utc));
    EXPECT_EQ(ZuAchievementGPGS(ZuNativeAchievement{}).lastReportedDate(),
              runtime::DateTime(1970, 1, 1, 0, 0, 0, runtime::DateTimeKind::Utc));
}

// Without a record, completed() and percentCompleted() do not agree, so neither can be derived
// from the other for an empty achievement. CreateAchievement hands out this same kind of object
// behind the platform interface, hence the cast before reading its empty id.
TEST_F(ZuAchievementGPGSTest, AnEmptyAchievementReportsCompletedAtZeroPercent) {
    const ZuAchievementGPGS empty;
    EXPECT_TRUE(empty.completed());
    EXPECT_EQ(empty.percentCompleted(), 0.0);
    EXPECT_EQ(std::dynamic_pointer_cast<ZuAchievementGPGS>(ZuSocialGPGS::Instance().CreateAchievement())->id(), "");
}

TEST_F(ZuAchievementGPGSTest, ProgressBelowOrAboveOneHundredIsRefusedAtOnceWithoutThePlugin) {
    // The values lie closely on both sides of 100 to show that the comparison is exact: 99.999 is
    // not rounded up, and 100.0001 does not count as "at least 100".
    for (double progress : {99.999, 0.0, 100.0001, -1.0}) {
        std::optional<bool> answer;
        std::thread::id thread;
        ZuSocialGPGS::Instance().ReportProgress("ach", progress, runtime::Action<bool>([&](bool ok) {
            answer = ok;
            thread = std::this_thread::get_id();
        }));
        // An unset optional does not equal false, so this also proves that the callback ran before
        // ReportProgress returned. The thread check below then shows that it ran on the caller's
        // thread, unlike an answer that comes through the plugin.
        EXPECT_EQ(answer, false);
        EXPECT_EQ(thread, std::this_thread::get_id());
    }
    ZuSocialGPGS::Instance().ReportProgress("ach", 50, nullptr);  // nothing to tell
    EXPECT_TRUE(plugin->Calls().empty());
}

TEST_F(ZuAchievementGPGSTest, OneHundredUnlocksThroughThePluginAndAnswersOnItsThread) {
    std::optional<bool> answer;
    std::thread::id thread;
    ZuSocialGPGS::Instance().ReportProgress("ach_first", 100.0, runtime::Action<bool>([&](bool ok) {
        answer = ok;
        thread = std::this_thread::get_id();
    }));
    const auto call = plugin->LastCall("ZuSocialGPGSUnlockAchievement");
    EXPECT_EQ(call.StringAt(0), "ach_first");
    // Sending the unlock must not be mistaken for its success: the callback stays silent until the
    // plugin answers the proxy in argument 1. The answer then arrives on the plugin's thread and
    // is not handed back to the caller's, so callbacks have to cope with both threads.
    EXPECT_FALSE(answer.has_value());
    AnswerLast("ZuSocialGPGSUnlockAchievement", 1, {Value(true)});
    EXPECT_EQ(answer, true);
    EXPECT_EQ(thread, plugin->PluginThreadId());
}

// The callback is optional for the unlock itself, in contrast to the loads, where a null callback
// suppresses the plugin call. The plugin still answers through argument 1, and that answer must
// find no callback without failing.
TEST_F(ZuAchievementGPGSTest, ReportingWithoutCallbackStillUnlocks) {
    ZuSocialGPGS::Instance().ReportProgress("ach", 100.0, nullptr);
    ASSERT_EQ(plugin->CallsTo("ZuSocialGPGSUnlockAchievement").size(), 1u);
    AnswerLast("ZuSocialGPGSUnlockAchievement", 1, {Value(true)});  // dropped quietly
}

TEST_F(ZuAchievementGPGSTest, AnAchievementReportsItsOwnPercentageAndIncrementalOnesCannot) {
    // Revealed and Standart means 0 percent, so the first report below is refused on the spot with
    // false.
    ZuAchievementGPGS achievement(Record(ZuAchievementState::Revealed, ZuAchievementType::Standart));
    std::optional<bool> answer;
    achievement.ReportProgress(runtime::Action<bool>([&](bool ok) { answer = ok; }));
    EXPECT_EQ(answer, false);
    // The percentage set here takes the place of the 0 derived from the state. At exactly 100 the
    // next report passes the check and goes out as an unlock of the achievement's own id.
    achievement.SetPercentCompleted(100);
    achievement.ReportProgress(nullptr);
    EXPECT_EQ(plugin->LastCall("ZuSocialGPGSUnlockAchievement").StringAt(0), "ach");

    ZuAchievementGPGS incremental(Record(ZuAchievementState::Revealed, ZuAchievementType::Incremental, 1, 2));
    EXPECT_THROW(incremental.ReportProgress(nullptr), runtime::NotImplementedError);
    bool called = false;
    ZuSocialGPGS::Instance().IncrementAchievement("ach", 1, runtime::Action<bool>([&](bool) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_TRUE(plugin->CallsTo("ZuSocialGPGSIncrementAchievement").empty());
}

// A load has no effect other than its callback, so with nobody to receive the result the plugin is
// not asked at all.
TEST_F(ZuAchievementGPGSTest, LoadingWithoutCallbackCallsNothing) {
    ZuSocialGPGS::Instance().LoadAchievements(nullptr);
    ZuSocialGPGS::Instance().LoadAchievementDescriptions(nullptr);
    EXPECT_TRUE(plugin->Calls().empty());
}

// One load answer and what the callback must receive: null, or the ids in order.
struct LoadCase {
    // The name becomes the suffix of the generated test name, so it has to be unique in the suite
    // and made of letters, digits or underscores.
    const char* name;
    std::string json;
    // An unset value expects a null answer and an empty vector expects a list without entries. The
    // two are different results and must not be merged.
    std::optional<std::vector<std::string>> ids;
};

class AchievementLoadTest : public PlayGamesTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(AchievementLoadTest, AnswersBecomeAchievementsOrNull) {
    const LoadCase& c = GetParam();
    // There are two layers of optional here. The outer one tells whether the callback ran, the
    // inner one whether it received a list or null, which is why the ids are later read through a
    // double dereference.
    std::optional<ISocialPlatform::Achievements> received;
    ZuSocialGPGS::Instance().LoadAchievements(
        runtime::Action<ISocialPlatform::Achievements>([&](ISocialPlatform::Achievements a) { received = a; }));
    AnswerLast("ZuSocialGPGSLoadAchievements", 0, {Value(c.json)});
    ASSERT_TRUE(received.has_value()) << "no answer";
    if (!c.ids) {
        EXPECT_FALSE(received->has_value());
        return;
    }
    ASSERT_TRUE(received->has_value());
    std::vector<std::string> ids;
    for (const auto& achievement : **received) ids.push_back(achievement->id());
    EXPECT_EQ(ids, *c.ids);
}

// Text that cannot be read to its end yields null as a whole: Truncated loses even its complete
// first entry "a". An unknown state name does the same. Milder deviations are tolerated: a null
// entry is skipped, an object counts as an empty list, and a number in place of the id leaves that
// id empty. States may come as numbers or as names.
INSTANTIATE_TEST_SUITE_P(
    Answers, AchievementLoadTest,
    ::testing::Values(
        LoadCase{"Empty", "", std::nullopt}, LoadCase{"EmptyArray", "[]", std::vector<std::string>{}},
        LoadCase{"Two", R"([{"id":"a","state":0},{"id":"b","state":"Hidden","type":1}])",
                 std::vector<std::string>{"a", "b"}},
        LoadCase{"NullEntrySkipped", R"([{"id":"a"},null,{"id":"c"}])", std::vector<std::string>{"a", "c"}},
        LoadCase{"ObjectReadsAsAnEmptyList", R"({"id":"a"})", std::vector<std::string>{}}, LoadCase{"Malformed", R"([{"id" "a"}])", std::nullopt},
        LoadCase{"Truncated", R"([{"id":"a"},{"id":)", std::nullopt},
        LoadCase{"UnknownStateName", R"([{"id":"a","state":"Gone"}])", std::nullopt},
        LoadCase{"WrongKinds", R"([{"id":3,"xpValue":"ten","name":"n"}])", std::vector<std::string>{""}},
        LoadCase{"NotJson", "hello", std::nullopt}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

TEST_F(ZuAchievementGPGSTest, LoadedRecordsKeepTheirFieldsAndServeAsDescriptions) {
    std::optional<ISocialPlatform::Descriptions> received;
    ZuSocialGPGS::Instance().LoadAchievementDescriptions(
        runtime::Action<ISocialPlatform::Descriptions>([&](ISocialPlatform::Descriptions d) { received = d; }));
    // Descriptions come from the same plugin call as achievements, so both loads share one answer
    // format. State 2 is read as Hidden, which the hidden() check below confirms.
    AnswerLast("ZuSocialGPGSLoadAchievements", 0,
               {Value(R"([{"id":"a","name":"Ten","description":"Ten drawings","xpValue":25,"state":2}])")});
    ASSERT_TRUE(received && received->has_value());
    ASSERT_EQ((*received)->size(), 1u);
    const auto& description = (**received)[0];
    EXPECT_EQ(description->title(), "Ten");
    EXPECT_EQ(description->points(), 25);
    EXPECT_TRUE(description->hidden());
}

TEST_F(ZuAchievementGPGSTest, RecordTextNamesStateAndType) {
    ZuNativeAchievement record = Record(ZuAchievementState::Revealed, ZuAchievementType::Incremental, 1, 3);
    record.name = "n";
    EXPECT_EQ(record.ToString(),
              "[ZuNativeAchievement] id=ach, name=n, desc=, xpValue=0, state=Revealed, type=Incremental, "
              "lastUpdatedTimestamp=0, steps=1/3, revealedImageUri=, unlockedImageUri=");
}

}  // namespace
