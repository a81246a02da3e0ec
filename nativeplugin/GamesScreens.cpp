// nativeplugin/GamesScreens.cpp - the lists the games screens show, and the installed presenter

#include "nativeplugin/GamesScreens.h"

#include <mutex>

#include "nativeplugin/GamesService.h"

namespace nativeplugin {

namespace {

std::mutex presenterMutex;            // guards the one below
GamesScreens::Presenter installed;    // empty until a program installs one

// A copy of the installed presenter.
GamesScreens::Presenter Current() {
    std::lock_guard<std::mutex> lock(presenterMutex);
    return installed;
}

}  // namespace

// Replaces the presenter.
void GamesScreens::Install(Presenter presenter) {
    std::lock_guard<std::mutex> lock(presenterMutex);
    installed = std::move(presenter);
}

// No presenter: Show* answers false.
void GamesScreens::Uninstall() { Install(Presenter{}); }

// Every declared achievement in the catalog's order; hidden locked ones keep their secret.
std::vector<GamesScreens::AchievementRow> GamesScreens::AchievementRows(GamesService& service) {
    std::vector<AchievementRow> rows;
    std::optional<GamesStore::Player> player = service.Store().SignedInPlayer(GamesService::LocalPlayerName());
    if (!player) return rows;
    const std::map<std::string, int64_t> unlocks = service.Store().Unlocks(player->id);
    for (const GamesAchievementDeclaration& achievement : service.Catalog()->Achievements()) {
        const auto unlocked = unlocks.find(achievement.id);
        AchievementRow row;
        row.unlocked = unlocked != unlocks.end();
        row.unlockedMillis = row.unlocked ? unlocked->second : 0;
        row.points = achievement.points;
        const bool secret = achievement.hidden && !row.unlocked;
        row.title = secret ? kHiddenTitle : achievement.name;
        row.description = secret ? "" : achievement.description;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Every declared leaderboard with its top rows of all time and the player's own row.
std::vector<GamesScreens::LeaderboardTable> GamesScreens::LeaderboardTables(GamesService& service) {
    std::vector<LeaderboardTable> tables;
    std::optional<GamesStore::Player> player = service.Store().SignedInPlayer(GamesService::LocalPlayerName());
    if (!player) return tables;
    const int64_t now = GamesService::NowMillis();
    for (const GamesLeaderboardDeclaration& board : service.Catalog()->Leaderboards()) {
        LeaderboardTable table;
        table.title = board.name;
        table.rows = service.Store().Top(board.id, GamesStore::Span::AllTime, now, kLeaderboardRows);
        table.own = service.Store().OwnScore(board.id, GamesStore::Span::AllTime, now, player->id);
        tables.push_back(std::move(table));
    }
    return tables;
}

// Hands the achievements list to the presenter.
bool GamesScreens::ShowAchievements(const std::shared_ptr<GamesService>& service, const PluginContext&) {
    Presenter presenter = Current();
    if (!presenter.showAchievements) return false;
    presenter.showAchievements(AchievementRows(*service));
    return true;
}

// Hands the leaderboard tables to the presenter.
bool GamesScreens::ShowLeaderboards(const std::shared_ptr<GamesService>& service, const PluginContext&) {
    Presenter presenter = Current();
    if (!presenter.showLeaderboards) return false;
    presenter.showLeaderboards(LeaderboardTables(*service));
    return true;
}

}  // namespace nativeplugin
