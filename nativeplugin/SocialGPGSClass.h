// nativeplugin/SocialGPGSClass.h - the desktop games service's social class
//
// Answers "com.zucore.ZuSocialGPGS.ZuSocialGPGS" from the local games service (GamesService.h):
// permissions of the signed-in player (granted at sign-in and on request, remembered), sign-out
// (remembered across runs), unlocks of declared achievements, the achievements list, scores
// submitted to declared leaderboards, and score queries: the player's own score (one record,
// or "" without one), the top rows, or the rows centred on the player (arrays). Row counts are
// kept between 1 and 100 (25 when not positive). Answers go to the proxies on the plugin's
// thread. Without a signed-in player, an unknown achievement or leaderboard, or a store that
// fails, the answer is false or "" (a failure of the store is logged as a warning). There is no
// server on the desktop: the server authorisation code is always "". The screens open through
// GamesScreens (GamesScreens.h) when a program installed one, else the call is logged.
#pragma once

#include <memory>
#include <string>

#include "nativeplugin/GamesService.h"
#include "nativeplugin/PluginClass.h"

namespace nativeplugin {

class SocialGPGSClass : public PluginClass {
public:
    static constexpr const char* kClassName = "com.zucore.ZuSocialGPGS.ZuSocialGPGS";
    static constexpr int kMaxRows = 100;
    static constexpr int kDefaultRows = 25;

    explicit SocialGPGSClass(const PluginContext& context);

private:
    bool HasPermission(int permission);                                                  // "ZuSocialGPGSHasPermission"
    void RequestPermission(int permission, const std::shared_ptr<engine::JavaProxy>& answer);
    void Unlock(const std::string& id, const std::shared_ptr<engine::JavaProxy>& answer);
    void LoadAchievements(const std::shared_ptr<engine::JavaProxy>& answer);
    void SubmitScore(int64_t score, const std::string& board, const std::shared_ptr<engine::JavaProxy>& answer);
    void LoadScores(const engine::JavaArgs& arguments);                                  // board, type, span, rows, proxy
    void ShowAchievements();
    void ShowLeaderboards();

    std::shared_ptr<GamesService> service;   // shared with the other games classes
};

}  // namespace nativeplugin
