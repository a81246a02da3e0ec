// nativeplugin/GamesCatalog.h - the achievements and leaderboards a game declares for the desktop service
//
// Read from the settings asset Resources/GamesService.json (type "GamesServiceSettings"):
//   { "type": "GamesServiceSettings", "fields": {
//       "achievements": [ { "id": "first_drawing", "name": "First drawing",
//                           "description": "Finish your first drawing.", "points": 10, "hidden": false } ],
//       "leaderboards": [ { "id": "total_stars", "name": "Total stars", "lowerIsBetter": false } ] } }
// A game without the asset has no achievements and no leaderboards (a warning says so). Ids are
// unique: a later declaration with an id seen before is ignored with a warning. Immutable once
// read, so any thread may use it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/Reflectable.h"

namespace nativeplugin {

struct GamesAchievementDeclaration {
    std::string id;             // the id the game unlocks it by
    std::string name;           // title shown to players
    std::string description;    // what it asks for
    int points = 0;             // experience points
    bool hidden = false;        // not shown until unlocked
};

struct GamesLeaderboardDeclaration {
    std::string id;             // the id the game submits to
    std::string name;           // title shown to players
    bool lowerIsBetter = false; // sort order: false ranks higher scores first
};

class GamesServiceSettings {
public:
    std::vector<GamesAchievementDeclaration> achievements;   // in the order shown
    std::vector<GamesLeaderboardDeclaration> leaderboards;   // in the order shown
};

class GamesCatalog {
public:
    static constexpr const char* kAssetName = "GamesService";

    // The declarations of the settings asset (empty without one).
    static std::shared_ptr<const GamesCatalog> Load();
    // A catalog from declarations already read (tests, tools); duplicates are dropped.
    explicit GamesCatalog(const GamesServiceSettings& settings);

    const std::vector<GamesAchievementDeclaration>& Achievements() const { return achievements; }
    const std::vector<GamesLeaderboardDeclaration>& Leaderboards() const { return leaderboards; }
    const GamesAchievementDeclaration* FindAchievement(const std::string& id) const;   // nullptr when unknown
    const GamesLeaderboardDeclaration* FindLeaderboard(const std::string& id) const;   // nullptr when unknown

private:
    std::vector<GamesAchievementDeclaration> achievements;
    std::vector<GamesLeaderboardDeclaration> leaderboards;
};

}  // namespace nativeplugin
