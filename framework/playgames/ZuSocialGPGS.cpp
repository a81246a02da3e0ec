// framework/playgames/ZuSocialGPGS.cpp - activation, permissions, achievements and score queries

#include "framework/playgames/ZuSocialGPGS.h"

#include "engine/java/JavaValues.h"
#include "engine/social/Social.h"
#include "framework/android/ZuAndroidJavaCallback.h"
#include "framework/android/ZuAndroidJavaSingletone.h"
#include "framework/core/CustomDebug.h"
#include "framework/playgames/ZuAchievementGPGS.h"
#include "framework/playgames/ZuGPGSSettings.h"
#include "framework/playgames/ZuLeaderboardGPGS.h"
#include "framework/playgames/ZuLeaderboardTimeSpan.h"
#include "framework/playgames/ZuLocalUserGPGS.h"
#include "framework/playgames/ZuNativeAchievement.h"
#include "framework/playgames/ZuNativeScore.h"
#include "framework/playgames/ZuPluginAnswer.h"
#include "framework/playgames/ZuScoreGPGS.h"

namespace {

using Plugin = ZuAndroidJavaSingletone<ZuSocialGPGS>;

// A string argument that is null when absent.
runtime::Value NullableString(const std::optional<std::string>& text) {
    return text ? runtime::Value(*text) : runtime::Value();
}

}  // namespace

// ---- The instance -------------------------------------------------------------------------------

// The single instance.
ZuSocialGPGS& ZuSocialGPGS::Instance() { return *SharedInstance(); }

// The single instance, made on first use.
std::shared_ptr<ZuSocialGPGS> ZuSocialGPGS::SharedInstance() {
    static const std::shared_ptr<ZuSocialGPGS> instance(new ZuSocialGPGS());
    return instance;
}

// Reads the web client id, registers the platform and initialises the plugin.
ZuSocialGPGS& ZuSocialGPGS::Activate() {
    CustomDebug::Log(ACTIVATE_MESSAGE);
    ZuSocialGPGS& social = Instance();
    const std::string clientId = ZuGPGSSettings::WebClientId();
    std::optional<std::string> stored = clientId.empty() ? std::nullopt : std::optional<std::string>(clientId);
    {
        std::lock_guard<std::mutex> lock(social.settingsMutex);
        social.webClientId = stored;
    }
    engine::social::Social::SetActive(SharedInstance());
    Plugin::CallStatic(METHOD_INIT, {NullableString(stored)});
    return social;
}

// ---- Sign-in, permissions, server code --------------------------------------------------------

// The signed-in player.
engine::social::ILocalUser& ZuSocialGPGS::localUser() { return ZuLocalUserGPGS::Instance(); }

// True when a web client id is set.
bool ZuSocialGPGS::IsRequestAuthCode() const {
    std::lock_guard<std::mutex> lock(settingsMutex);
    return webClientId.has_value() && !webClientId->empty();
}

// The server authorisation code; "" without asking the plugin when there is no client id.
std::string ZuSocialGPGS::GetServerAuthCode() const {
    if (!IsRequestAuthCode()) return "";
    return Plugin::CallStatic<std::string>(METHOD_GET_SERVER_AUTH_CODE);
}

// Signs the player out.
void ZuSocialGPGS::SignOut() { Plugin::CallStatic(METHOD_SIGN_OUT); }

// Asks the plugin whether the permission is held.
bool ZuSocialGPGS::HasPermission(ZuGooglePermission permission) const {
    return Plugin::CallStatic<bool>(METHOD_HAS_PERMISSION, {static_cast<int32_t>(permission)});
}

// Asks for a permission; the plugin answers once with a boolean.
void ZuSocialGPGS::RequestPermission(ZuGooglePermission permission, const runtime::Action<bool>& callback) {
    Plugin::CallStatic(METHOD_REQUEST_PERMISSION, {static_cast<int32_t>(permission),
                                                   engine::BoxProxy(ZuAndroidJavaCallback::ProxyCallback(callback, -1))});
}

// Sign-in goes through the local user; these never answer.
void ZuSocialGPGS::Authenticate(engine::social::ILocalUser&, const runtime::Action<bool>&) {}
// Never answers.
void ZuSocialGPGS::Authenticate(engine::social::ILocalUser&, const runtime::Action<bool, std::string>&) {}
// Never answers.
void ZuSocialGPGS::LoadFriends(engine::social::ILocalUser&, const runtime::Action<bool>&) {}
// Never answers.
void ZuSocialGPGS::LoadUsers(const std::vector<std::string>&, const runtime::Action<Profiles>&) {}

// ---- Achievements -------------------------------------------------------------------------------

// A new, empty achievement.
std::shared_ptr<engine::social::IAchievement> ZuSocialGPGS::CreateAchievement() {
    return std::make_shared<ZuAchievementGPGS>();
}

// Unlocks at exactly 100; any other progress answers false at once without the plugin.
void ZuSocialGPGS::ReportProgress(const std::string& achievementId, double progress,
                                  const runtime::Action<bool>& callback) {
    if (progress != 100.0) {
        if (callback) callback(false);
        return;
    }
    Plugin::CallStatic(METHOD_UNLOCK_ACHIEVEMENT,
                       {achievementId, engine::BoxProxy(ZuAndroidJavaCallback::ProxyCallback(callback, -1))});
}

// The achievement records of a load answer; nullopt when empty or not an array of records.
ZuSocialGPGS::Achievements ZuSocialGPGS::ReadAchievements(const std::string& json) {
    if (json.empty()) return std::nullopt;
    std::optional<std::vector<ZuNativeAchievement>> records = ZuPluginAnswer::ReadRecords<ZuNativeAchievement>(json);
    if (!records) return std::nullopt;
    std::vector<std::shared_ptr<engine::social::IAchievement>> achievements;
    for (const ZuNativeAchievement& record : *records) achievements.push_back(std::make_shared<ZuAchievementGPGS>(record));
    return achievements;
}

// Loads every achievement; no callback, no call.
void ZuSocialGPGS::LoadAchievements(const runtime::Action<Achievements>& callback) {
    if (!callback) return;
    runtime::Action<std::string> handler([callback](std::string json) { callback(ReadAchievements(json)); });
    Plugin::CallStatic(METHOD_LOAD_ACHIEVEMENTS, {engine::BoxProxy(ZuAndroidJavaCallback::ProxyCallback(handler, -1))});
}

// The same load; the achievements serve as their own descriptions.
void ZuSocialGPGS::LoadAchievementDescriptions(const runtime::Action<Descriptions>& callback) {
    if (!callback) return;
    runtime::Action<std::string> handler([callback](std::string json) {
        Achievements achievements = ReadAchievements(json);
        if (!achievements) return callback(std::nullopt);
        std::vector<std::shared_ptr<engine::social::IAchievementDescription>> descriptions;
        for (const auto& achievement : *achievements)
            descriptions.push_back(std::static_pointer_cast<ZuAchievementGPGS>(achievement));
        callback(descriptions);
    });
    Plugin::CallStatic(METHOD_LOAD_ACHIEVEMENTS, {engine::BoxProxy(ZuAndroidJavaCallback::ProxyCallback(handler, -1))});
}

// Opens the service's achievements screen.
void ZuSocialGPGS::ShowAchievementsUI() { Plugin::CallStatic(METHOD_SHOW_ACHIEVEMENTS_UI); }

// Incremental achievements are not supported; the callback never runs.
void ZuSocialGPGS::IncrementAchievement(const std::string&, int, const runtime::Action<bool>&) {}

// ---- Leaderboards -------------------------------------------------------------------------------

// A board with the configured type and window; the row count stays the default.
std::shared_ptr<engine::social::ILeaderboard> ZuSocialGPGS::CreateLeaderboard() {
    const LeaderboardConfiguration config = LeaderboardConfig();
    return std::make_shared<ZuLeaderboardGPGS>(config.leaderboardType, config.timeScope);
}

// Submits a score; the plugin answers once.
void ZuSocialGPGS::ReportScore(int64_t score, const std::string& leaderboardId, const runtime::Action<bool>& callback) {
    Plugin::CallStatic(METHOD_SUBMIT_SCORE, {runtime::Value(score), leaderboardId,
                                             engine::BoxProxy(ZuAndroidJavaCallback::ProxyCallback(callback, -1))});
}

// The configured query.
void ZuSocialGPGS::LoadScores(const std::string& leaderboardID, const runtime::Action<Scores>& callback) {
    const LeaderboardConfiguration config = LeaderboardConfig();
    LoadScores(leaderboardID, config.leaderboardType, config.timeScope, config.rowCount, callback);
}

// The scores of a query answer: one object for the own score, an array otherwise.
ZuSocialGPGS::Scores ZuSocialGPGS::ReadScores(const std::string& json, const std::string& leaderboardID,
                                              ZuLeaderboardType type) {
    if (json.empty()) return std::nullopt;
    std::vector<ZuNativeScore> records;
    if (type == ZuLeaderboardType::CurrentPlayer) {
        if (std::optional<ZuNativeScore> own = ZuPluginAnswer::ReadRecord<ZuNativeScore>(json)) records.push_back(*own);
    } else if (std::optional<std::vector<ZuNativeScore>> list = ZuPluginAnswer::ReadRecords<ZuNativeScore>(json)) {
        records = std::move(*list);
    }
    std::vector<std::shared_ptr<engine::social::IScore>> scores;
    for (const ZuNativeScore& record : records) scores.push_back(std::make_shared<ZuScoreGPGS>(leaderboardID, record));
    return scores;
}

// Queries a board; no callback, no call.
void ZuSocialGPGS::LoadScores(const std::string& leaderboardID, ZuLeaderboardType leaderboardType,
                              engine::social::TimeScope timeScope, int rowCount, const runtime::Action<Scores>& callback) {
    if (!callback) return;
    runtime::Action<std::string> handler([callback, leaderboardID, leaderboardType](std::string json) {
        callback(ReadScores(json, leaderboardID, leaderboardType));
    });
    Plugin::CallStatic(METHOD_LOAD_SCORES,
                       {leaderboardID, static_cast<int32_t>(leaderboardType),
                        static_cast<int32_t>(ToLeaderboardTimeSpan(timeScope)), static_cast<int32_t>(rowCount),
                        engine::BoxProxy(ZuAndroidJavaCallback::ProxyCallback(handler, -1))});
}

// The board's own load.
void ZuSocialGPGS::LoadScores(engine::social::ILeaderboard& board, const runtime::Action<bool>& callback) {
    board.LoadScores(callback);
}

// Whether the board's query runs.
bool ZuSocialGPGS::GetLoading(const engine::social::ILeaderboard& board) const { return board.loading(); }

// Opens the service's leaderboards screen.
void ZuSocialGPGS::ShowLeaderboardUI() { Plugin::CallStatic(METHOD_SHOW_LEADERBOARD_UI); }

// The defaults of leaderboards and queries.
LeaderboardConfiguration ZuSocialGPGS::LeaderboardConfig() const {
    std::lock_guard<std::mutex> lock(settingsMutex);
    return leaderboardConfig;
}

// Replaces the defaults.
void ZuSocialGPGS::SetLeaderboardConfig(const LeaderboardConfiguration& value) {
    std::lock_guard<std::mutex> lock(settingsMutex);
    leaderboardConfig = value;
}
