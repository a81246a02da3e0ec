// engine/social/Social.h - the active social platform, through which generic game code calls it
//
//     Social::SetActive(platform);          // a games service registers itself
//     Social::ReportProgress("ach_1", 100, callback);
//
// Before any platform is registered, Active() is null and every call here is an
// InvalidOperationError ("No social platform is active"). Registering again replaces the
// platform. Any thread may read or replace it; a call in progress keeps the platform it found.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/social/ISocialPlatform.h"

namespace engine::social {

class Social {
public:
    static constexpr const char* NO_PLATFORM_MESSAGE = "No social platform is active";

    // ---- Registry ---------------------------------------------------------------------------
    static void SetActive(std::shared_ptr<ISocialPlatform> platform);   // null clears it
    static std::shared_ptr<ISocialPlatform> Active();                   // null before registration

    // ---- Generic calls on the active platform -----------------------------------------------
    static ILocalUser& localUser();
    static void ReportProgress(const std::string& achievementID, double progress, const runtime::Action<bool>& callback);
    static void LoadAchievementDescriptions(const runtime::Action<ISocialPlatform::Descriptions>& callback);
    static void LoadAchievements(const runtime::Action<ISocialPlatform::Achievements>& callback);
    static std::shared_ptr<IAchievement> CreateAchievement();
    static void ReportScore(int64_t score, const std::string& board, const runtime::Action<bool>& callback);
    static void LoadScores(const std::string& leaderboardID, const runtime::Action<ISocialPlatform::Scores>& callback);
    static std::shared_ptr<ILeaderboard> CreateLeaderboard();
    static void ShowAchievementsUI();
    static void ShowLeaderboardUI();

private:
    Social() = delete;
    // The active platform; InvalidOperationError when there is none.
    static std::shared_ptr<ISocialPlatform> Required();
};

}  // namespace engine::social
