// nativeplugin/GamesService.h - what the three desktop games classes share for one data folder
//
// The store (games.sqlite3) and the game's catalog (Resources/GamesService.json), both opened
// on first use, so a host that never sees a games call makes no database. The local player's
// display name is the operating system's user name; SNOWPAINT_GAMES_PLAYER, when set and not
// empty, names another player (several players on one machine, tests). Answers are JSON
// records with the keys the framework reads. Thread-safe.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "nativeplugin/GamesCatalog.h"
#include "nativeplugin/GamesStore.h"

namespace nativeplugin {

class GamesService {
public:
    static constexpr const char* kPlayerVariable = "SNOWPAINT_GAMES_PLAYER";

    // The service of a data folder, shared by every class of every host on that folder.
    static std::shared_ptr<GamesService> For(const std::filesystem::path& folder);
    explicit GamesService(std::filesystem::path folder);

    GamesStore& Store();                              // opened on first use
    std::shared_ptr<const GamesCatalog> Catalog();    // read on first use

    // ---- Answers --------------------------------------------------------------------------------
    // The player record {"id","name","displayName","title","iconImageUri","hiResImageUri"}.
    static std::string PlayerJson(const GamesStore::Player& player);
    // Every declared achievement as the player has it, in the catalog's order.
    std::string AchievementsJson(const std::string& playerId);
    // One score record {"score","timestampMillis","displayScore","playerId","rank"}.
    static std::string ScoreJson(const GamesStore::RankedScore& score);
    static std::string ScoresJson(const std::vector<GamesStore::RankedScore>& scores);

    // The local player's display name (see above).
    static std::string LocalPlayerName();
    // Milliseconds since 1970, UTC.
    static int64_t NowMillis();

private:
    std::filesystem::path folder;                     // the player's data folder
    std::mutex mutex;                                 // guards the two below
    std::unique_ptr<GamesStore> store;
    std::shared_ptr<const GamesCatalog> catalog;
};

}  // namespace nativeplugin
