// nativeplugin/GamesCatalog.cpp - reading the game's declarations

#include "nativeplugin/GamesCatalog.h"

#include <set>

#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "runtime/TypeRegistry.h"

namespace nativeplugin {

// The asset's declarations; a game without the asset declares nothing.
std::shared_ptr<const GamesCatalog> GamesCatalog::Load() {
    // Stays null both when the file is not found and when loading yields no settings, so the two
    // cases share the warning branch below.
    std::shared_ptr<GamesServiceSettings> settings;
    if (engine::Resources::FindFile(kAssetName, ".json")) settings = engine::Resources::LoadSettings<GamesServiceSettings>(kAssetName);
    if (!settings) {
        engine::Log::Warning(std::string("The games service found no ") + kAssetName +
                             " settings asset; the game has no achievements or leaderboards.");
        // Empty settings go through the same constructor, so callers get an empty catalog and
        // never a null pointer.
        return std::make_shared<const GamesCatalog>(GamesServiceSettings{});
    }
    return std::make_shared<const GamesCatalog>(*settings);
}

// Keeps the first declaration of each id.
GamesCatalog::GamesCatalog(const GamesServiceSettings& settings) {
    // insert().second is false for an id already in the set. Ids "a", "b", "a" therefore keep the
    // first "a" and "b", in declaration order, and drop the third. The empty test runs first, so
    // an empty id never enters the set.
    std::set<std::string> seen;
    for (const GamesAchievementDeclaration& achievement : settings.achievements) {
        if (achievement.id.empty() || !seen.insert(achievement.id).second) {
            engine::Log::Warning("The games service ignores the achievement declared again or without id: \"" +
                                 achievement.id + "\"");
            continue;
        }
        achievements.push_back(achievement);
    }
    // Ids are unique within each list only: emptying the set lets a leaderboard carry the same id
    // as an achievement.
    seen.clear();
    for (const GamesLeaderboardDeclaration& board : settings.leaderboards) {
        if (board.id.empty() || !seen.insert(board.id).second) {
            engine::Log::Warning("The games service ignores the leaderboard declared again or without id: \"" + board.id +
                                 "\"");
            continue;
        }
        leaderboards.push_back(board);
    }
}

// The achievement declared with that id.
const GamesAchievementDeclaration* GamesCatalog::FindAchievement(const std::string& id) const {
    // The result points into this catalog's own vector, so the caller must keep the catalog alive
    // while using it. Ids are matched exactly, case included.
    for (const GamesAchievementDeclaration& achievement : achievements)
        if (achievement.id == id) return &achievement;
    return nullptr;
}

// The leaderboard declared with that id.
const GamesLeaderboardDeclaration* GamesCatalog::FindLeaderboard(const std::string& id) const {
    for (const GamesLeaderboardDeclaration& board : leaderboards)
        if (board.id == id) return &board;
    return nullptr;
}

}  // namespace nativeplugin

// The quoted field names are the keys of the settings asset. Renaming one here without changing
// the assets leaves their values unmatched.
RUNTIME_TYPE(nativeplugin::GamesAchievementDeclaration, "GamesAchievementDeclaration") {
    using nativeplugin::GamesAchievementDeclaration;
    type.Struct();
    type.Field("id", &GamesAchievementDeclaration::id);
    type.Field("name", &GamesAchievementDeclaration::name);
    type.Field("description", &GamesAchievementDeclaration::description);
    type.Field("points", &GamesAchievementDeclaration::points);
    type.Field("hidden", &GamesAchievementDeclaration::hidden);
}

RUNTIME_TYPE(nativeplugin::GamesLeaderboardDeclaration, "GamesLeaderboardDeclaration") {
    using nativeplugin::GamesLeaderboardDeclaration;
    type.Struct();
    type.Field("id", &GamesLeaderboardDeclaration::id);
    type.Field("name", &GamesLeaderboardDeclaration::name);
    type.Field("lowerIsBetter", &GamesLeaderboardDeclaration::lowerIsBetter);
}

// Both lists hold the element types registered above; their order in the asset becomes the
// catalog's order.
RUNTIME_TYPE(nativeplugin::GamesServiceSettings, "GamesServiceSettings") {
    using nativeplugin::GamesServiceSettings;
    type.Field("achievements", &GamesServiceSettings::achievements);
    type.Field("leaderboards", &GamesServiceSettings::leaderboards);
}
