// nativeplugin/GamesScreens.h - the achievements and leaderboard screens of the desktop games service
//
// The service prepares what a screen lists; a program that can draw installs a Presenter
// (the desktop game draws it with the engine's UI over the game, windowed or headless). The
// social class calls Show* from the game's thread; the presenter must hand the drawing to the
// main thread itself. Without a presenter Show* answers false and the class logs it. The
// screen closes by itself (its close button); nothing is answered back, as on a phone.
// Thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nativeplugin/GamesStore.h"
#include "nativeplugin/PluginContext.h"

namespace nativeplugin {

class GamesService;

class GamesScreens {
public:
    struct AchievementRow {
        std::string title;            // the name, or "Hidden achievement" while hidden and locked
        std::string description;      // what it asks for ("" while hidden and locked)
        int points = 0;               // experience points
        bool unlocked = false;        // earned
        int64_t unlockedMillis = 0;   // when (0 while locked)
    };
    struct LeaderboardTable {
        std::string title;                            // the leaderboard's name
        std::vector<GamesStore::RankedScore> rows;    // the top rows of all time
        std::optional<GamesStore::RankedScore> own;   // the player's own row, when there is one
    };
    struct Presenter {
        std::function<void(std::vector<AchievementRow>)> showAchievements;
        std::function<void(std::vector<LeaderboardTable>)> showLeaderboards;
    };

    static constexpr int kLeaderboardRows = 25;
    static constexpr const char* kHiddenTitle = "Hidden achievement";

    static void Install(Presenter presenter);     // replaces the presenter
    static void Uninstall();

    // Builds the lists for the signed-in player and presents them; false without a presenter.
    static bool ShowAchievements(const std::shared_ptr<GamesService>& service, const PluginContext& context);
    static bool ShowLeaderboards(const std::shared_ptr<GamesService>& service, const PluginContext& context);

    // What the screens list for the signed-in player (empty when signed out).
    static std::vector<AchievementRow> AchievementRows(GamesService& service);
    static std::vector<LeaderboardTable> LeaderboardTables(GamesService& service);
};

}  // namespace nativeplugin
