// framework/playgames/ZuSocialGPGS.h - the games service as the engine's social platform
//
// Activate() initialises the plugin (with the web client id of ZuGPGSSettings, null when
// empty) and registers the single instance as the active platform (engine::social::Social),
// so generic social calls land here. Every call goes to "com.zucore.ZuSocialGPGS.ZuSocialGPGS"
// through ZuAndroidJavaSingletone<ZuSocialGPGS>; answers come through proxies with delay -1,
// so callbacks run on the plugin's thread. Achievements: unlock only (progress exactly 100),
// loads answer null for empty or unreadable JSON. Leaderboards: submit, and queries of the
// player's own score (one JSON object) or of top and centred lists (a JSON array).
// Authenticate on the platform, LoadFriends, LoadUsers and IncrementAchievement do nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/social/ISocialPlatform.h"
#include "framework/playgames/LeaderboardConfiguration.h"
#include "framework/playgames/ZuGooglePermission.h"
#include "framework/playgames/ZuLeaderboardType.h"

class ZuSocialGPGS : public engine::social::ISocialPlatform {
public:
    static constexpr const char* METHOD_INIT = "ZuSocialGPGSInit";
    static constexpr const char* METHOD_SIGN_OUT = "ZuSocialGPGSSignOut";
    static constexpr const char* METHOD_GET_SERVER_AUTH_CODE = "ZuSocialGPGSGetServerAuthCode";
    static constexpr const char* METHOD_HAS_PERMISSION = "ZuSocialGPGSHasPermission";
    static constexpr const char* METHOD_REQUEST_PERMISSION = "ZuSocialGPGSRequestPermission";
    static constexpr const char* METHOD_UNLOCK_ACHIEVEMENT = "ZuSocialGPGSUnlockAchievement";
    static constexpr const char* METHOD_INCREMENT_ACHIEVEMENT = "ZuSocialGPGSIncrementAchievement";  // not called
    static constexpr const char* METHOD_LOAD_ACHIEVEMENTS = "ZuSocialGPGSLoadAchievements";
    static constexpr const char* METHOD_SHOW_ACHIEVEMENTS_UI = "ZuSocialGPGSShowAchievementsUI";
    static constexpr const char* METHOD_SUBMIT_SCORE = "ZuSocialGPGSSubmitScore";
    static constexpr const char* METHOD_LOAD_SCORES = "ZuSocialGPGSLoadScores";
    static constexpr const char* METHOD_SHOW_LEADERBOARD_UI = "ZuSocialGPGSShowLeaderboardUI";
    static constexpr const char* ACTIVATE_MESSAGE = "Activate social for Android";

    // ---- The instance -----------------------------------------------------------------------
    static ZuSocialGPGS& Instance();                         // made on first use, never replaced
    static std::shared_ptr<ZuSocialGPGS> SharedInstance();   // the same, shared
    // Initialises the plugin and registers the instance as the active platform.
    static ZuSocialGPGS& Activate();

    // ---- Sign-in, permissions, server code ----------------------------------------------------
    engine::social::ILocalUser& localUser() override;         // ZuLocalUserGPGS::Instance()
    bool IsRequestAuthCode() const;                           // a web client id is set
    std::string GetServerAuthCode() const;                    // "" without a web client id
    void SignOut();
    bool HasPermission(ZuGooglePermission permission) const;  // asked of the plugin each time
    void RequestPermission(ZuGooglePermission permission, const runtime::Action<bool>& callback);
    void Authenticate(engine::social::ILocalUser& user, const runtime::Action<bool>& callback) override;
    void Authenticate(engine::social::ILocalUser& user, const runtime::Action<bool, std::string>& callback) override;
    void LoadFriends(engine::social::ILocalUser& user, const runtime::Action<bool>& callback) override;
    void LoadUsers(const std::vector<std::string>& userIDs, const runtime::Action<Profiles>& callback) override;

    // ---- Achievements -----------------------------------------------------------------------
    std::shared_ptr<engine::social::IAchievement> CreateAchievement() override;
    void ReportProgress(const std::string& achievementId, double progress, const runtime::Action<bool>& callback) override;
    void LoadAchievementDescriptions(const runtime::Action<Descriptions>& callback) override;
    void LoadAchievements(const runtime::Action<Achievements>& callback) override;
    void ShowAchievementsUI() override;
    void IncrementAchievement(const std::string& achievementID, int steps, const runtime::Action<bool>& callback);

    // ---- Leaderboards -----------------------------------------------------------------------
    std::shared_ptr<engine::social::ILeaderboard> CreateLeaderboard() override;
    void ReportScore(int64_t score, const std::string& leaderboardId, const runtime::Action<bool>& callback) override;
    void LoadScores(const std::string& leaderboardID, const runtime::Action<Scores>& callback) override;
    void LoadScores(const std::string& leaderboardID, ZuLeaderboardType leaderboardType,
                    engine::social::TimeScope timeScope, int rowCount, const runtime::Action<Scores>& callback);
    void LoadScores(engine::social::ILeaderboard& board, const runtime::Action<bool>& callback) override;
    bool GetLoading(const engine::social::ILeaderboard& board) const override;
    void ShowLeaderboardUI() override;
    LeaderboardConfiguration LeaderboardConfig() const;
    void SetLeaderboardConfig(const LeaderboardConfiguration& value);

private:
    ZuSocialGPGS() = default;

    // The raw achievement JSON read into achievements; nullopt when empty or unreadable.
    static Achievements ReadAchievements(const std::string& json);
    // The raw score JSON read for a query of that type.
    static Scores ReadScores(const std::string& json, const std::string& leaderboardID, ZuLeaderboardType type);

    mutable std::mutex settingsMutex;                     // guards the two below
    std::optional<std::string> webClientId;               // from the settings; nullopt when empty
    LeaderboardConfiguration leaderboardConfig;           // defaults of leaderboards and queries
};
