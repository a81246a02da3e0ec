// The registry of the active social platform: no platform, registration, replacement, and
// calls forwarded to whichever platform is active.
#include "engine/social/Social.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/Errors.h"

namespace {

using namespace engine::social;

// A platform that records which calls reached it.
class RecordingPlatform : public ISocialPlatform {
public:
    // One entry per recorded call, in order of arrival, with the arguments written after the name.
    std::vector<std::string> calls;

    // The return type is a reference, so there is no null to hand back and the stub throws.
    ILocalUser& localUser() override { throw runtime::NotImplementedError(); }
    // The comma operator records the call first and then yields nullptr as the returned pointer.
    std::shared_ptr<IAchievement> CreateAchievement() override { return calls.push_back("CreateAchievement"), nullptr; }
    void ReportProgress(const std::string& id, double progress, const runtime::Action<bool>& callback) override {
        // The cast drops the decimals std::to_string would print for a double, so 100.0 is
        // recorded as "100".
        calls.push_back("ReportProgress " + id + " " + std::to_string(static_cast<int>(progress)));
        // Answers before returning, so a test can check the result right after the call. The
        // callback is invoked unchecked and must therefore be a real one.
        callback(true);
    }
    void LoadAchievementDescriptions(const runtime::Action<Descriptions>&) override { calls.push_back("LoadDescriptions"); }
    void LoadAchievements(const runtime::Action<Achievements>& callback) override {
        calls.push_back("LoadAchievements");
        // Answers at once with an empty optional, so no achievements have to be built.
        callback(std::nullopt);
    }
    void ShowAchievementsUI() override { calls.push_back("ShowAchievementsUI"); }
    std::shared_ptr<ILeaderboard> CreateLeaderboard() override { return calls.push_back("CreateLeaderboard"), nullptr; }
    // The callback is ignored, which is why the tests can pass nullptr for it.
    void ReportScore(int64_t score, const std::string& board, const runtime::Action<bool>&) override {
        calls.push_back("ReportScore " + std::to_string(score) + " " + board);
    }
    void LoadScores(const std::string& board, const runtime::Action<Scores>&) override { calls.push_back("LoadScores " + board); }
    // This overload leaves no entry in calls; only the one taking a board name is recorded.
    void LoadScores(ILeaderboard&, const runtime::Action<bool>&) override {}
    bool GetLoading(const ILeaderboard&) const override { return false; }
    void ShowLeaderboardUI() override { calls.push_back("ShowLeaderboardUI"); }
    void LoadUsers(const std::vector<std::string>&, const runtime::Action<Profiles>&) override {}
    void Authenticate(ILocalUser&, const runtime::Action<bool>&) override {}
    void Authenticate(ILocalUser&, const runtime::Action<bool, std::string>&) override {}
    void LoadFriends(ILocalUser&, const runtime::Action<bool>&) override {}
};

class SocialTest : public ::testing::Test {
protected:
    // The active platform is shared by the whole process. Clearing it in the destructor also
    // covers tests that stop early, and the first test depends on finding none active.
    ~SocialTest() override { Social::SetActive(nullptr); }
};

TEST_F(SocialTest, WithoutAPlatformEveryCallIsAnInvalidOperation) {
    EXPECT_EQ(Social::Active(), nullptr);
    EXPECT_THROW(Social::ShowAchievementsUI(), runtime::InvalidOperationError);
    EXPECT_THROW(Social::ReportScore(1, "b", nullptr), runtime::InvalidOperationError);
    EXPECT_THROW(Social::localUser(), runtime::InvalidOperationError);
    try {
        // Catches the error by hand because the message is compared too, not just the type.
        Social::ShowLeaderboardUI();
    } catch (const runtime::InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "No social platform is active");
    }
}

TEST_F(SocialTest, CallsReachTheActivePlatformAndReplacementRedirectsThem) {
    // The test keeps its own pointers, so first->calls can still be read after the registry has
    // switched to second.
    auto first = std::make_shared<RecordingPlatform>();
    auto second = std::make_shared<RecordingPlatform>();
    Social::SetActive(first);
    bool answered = false;
    Social::ReportProgress("ach", 100, runtime::Action<bool>([&](bool ok) { answered = ok; }));
    Social::ReportScore(42, "stars", nullptr);
    Social::LoadScores("stars", nullptr);
    Social::LoadAchievements(runtime::Action<ISocialPlatform::Achievements>([](ISocialPlatform::Achievements) {}));
    Social::CreateLeaderboard();
    Social::CreateAchievement();
    Social::ShowAchievementsUI();
    // From here on calls must go to second only, so first's list has to end with
    // ShowAchievementsUI.
    Social::SetActive(second);
    Social::ShowLeaderboardUI();
    EXPECT_TRUE(answered);
    // Comparing whole vectors checks order and arguments, and that nothing was forwarded twice.
    EXPECT_EQ(first->calls, (std::vector<std::string>{"ReportProgress ach 100", "ReportScore 42 stars", "LoadScores stars",
                                                      "LoadAchievements", "CreateLeaderboard", "CreateAchievement",
                                                      "ShowAchievementsUI"}));
    EXPECT_EQ(second->calls, std::vector<std::string>{"ShowLeaderboardUI"});
}

}  // namespace
