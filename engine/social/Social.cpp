// engine/social/Social.cpp - the registry of the active social platform

#include "engine/social/Social.h"

#include <mutex>

#include "runtime/Errors.h"

namespace engine::social {

namespace {

std::mutex activeMutex;                       // guards the one below
std::shared_ptr<ISocialPlatform> activePlatform;

}  // namespace

// Replaces the active platform.
void Social::SetActive(std::shared_ptr<ISocialPlatform> platform) {
    std::lock_guard<std::mutex> lock(activeMutex);
    activePlatform = std::move(platform);
}

// The active platform, or null.
std::shared_ptr<ISocialPlatform> Social::Active() {
    std::lock_guard<std::mutex> lock(activeMutex);
    return activePlatform;
}

// The active platform, or an error naming what is missing.
std::shared_ptr<ISocialPlatform> Social::Required() {
    std::shared_ptr<ISocialPlatform> platform = Active();
    if (!platform) throw runtime::InvalidOperationError(NO_PLATFORM_MESSAGE);
    return platform;
}

// The active platform's local user.
ILocalUser& Social::localUser() { return Required()->localUser(); }

// Forwards to the active platform.
void Social::ReportProgress(const std::string& achievementID, double progress, const runtime::Action<bool>& callback) {
    Required()->ReportProgress(achievementID, progress, callback);
}

// Forwards to the active platform.
void Social::LoadAchievementDescriptions(const runtime::Action<ISocialPlatform::Descriptions>& callback) {
    Required()->LoadAchievementDescriptions(callback);
}

// Forwards to the active platform.
void Social::LoadAchievements(const runtime::Action<ISocialPlatform::Achievements>& callback) {
    Required()->LoadAchievements(callback);
}

// Forwards to the active platform.
std::shared_ptr<IAchievement> Social::CreateAchievement() { return Required()->CreateAchievement(); }

// Forwards to the active platform.
void Social::ReportScore(int64_t score, const std::string& board, const runtime::Action<bool>& callback) {
    Required()->ReportScore(score, board, callback);
}

// Forwards to the active platform.
void Social::LoadScores(const std::string& leaderboardID, const runtime::Action<ISocialPlatform::Scores>& callback) {
    Required()->LoadScores(leaderboardID, callback);
}

// Forwards to the active platform.
std::shared_ptr<ILeaderboard> Social::CreateLeaderboard() { return Required()->CreateLeaderboard(); }

// Forwards to the active platform.
void Social::ShowAchievementsUI() { Required()->ShowAchievementsUI(); }

// Forwards to the active platform.
void Social::ShowLeaderboardUI() { Required()->ShowLeaderboardUI(); }

}  // namespace engine::social
