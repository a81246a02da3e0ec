// engine/social/ISocialPlatform.h - a games service the engine's social calls land in
//
// One platform is active at a time (Social.h). Answers come through the callbacks; a platform
// says on which thread. Array answers are optional: an empty optional is "no answer could be
// read", which is not the same as an empty list.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/social/IAchievement.h"
#include "engine/social/IAchievementDescription.h"
#include "engine/social/ILeaderboard.h"
#include "engine/social/ILocalUser.h"
#include "engine/social/IScore.h"
#include "engine/social/IUserProfile.h"
#include "runtime/Delegate.h"

namespace engine::social {

class ISocialPlatform {
public:
    using Achievements = std::optional<std::vector<std::shared_ptr<IAchievement>>>;
    using Descriptions = std::optional<std::vector<std::shared_ptr<IAchievementDescription>>>;
    using Scores = std::optional<std::vector<std::shared_ptr<IScore>>>;
    using Profiles = std::optional<std::vector<std::shared_ptr<IUserProfile>>>;

    virtual ~ISocialPlatform() = default;

    virtual ILocalUser& localUser() = 0;                                                     // the signed-in player
    virtual std::shared_ptr<IAchievement> CreateAchievement() = 0;                          // an empty achievement
    virtual void ReportProgress(const std::string& achievementID, double progress,
                                const runtime::Action<bool>& callback) = 0;                  // progress 0 to 100
    virtual void LoadAchievementDescriptions(const runtime::Action<Descriptions>& callback) = 0;
    virtual void LoadAchievements(const runtime::Action<Achievements>& callback) = 0;
    virtual void ShowAchievementsUI() = 0;                                                   // the service's screen
    virtual std::shared_ptr<ILeaderboard> CreateLeaderboard() = 0;                          // a new query
    virtual void ReportScore(int64_t score, const std::string& board,
                             const runtime::Action<bool>& callback) = 0;                     // submits a score
    virtual void LoadScores(const std::string& leaderboardID, const runtime::Action<Scores>& callback) = 0;
    virtual void LoadScores(ILeaderboard& board, const runtime::Action<bool>& callback) = 0;
    virtual bool GetLoading(const ILeaderboard& board) const = 0;                            // board.loading()
    virtual void ShowLeaderboardUI() = 0;                                                    // the service's screen
    virtual void LoadUsers(const std::vector<std::string>& userIDs, const runtime::Action<Profiles>& callback) = 0;
    virtual void Authenticate(ILocalUser& user, const runtime::Action<bool>& callback) = 0;
    virtual void Authenticate(ILocalUser& user, const runtime::Action<bool, std::string>& callback) = 0;
    virtual void LoadFriends(ILocalUser& user, const runtime::Action<bool>& callback) = 0;
};

}  // namespace engine::social
