// nativeplugin/GamesStore.h - the desktop games service's data: players, unlocks, scores, saved games
//
// One SQLite database, games.sqlite3 in the player's data folder, shared by every copy of the
// program that runs on that folder: write-ahead log, a busy timeout of a few seconds, and every
// change in one write transaction (BEGIN IMMEDIATE), so two running copies wait for each other
// and a process killed at any moment leaves each change whole or absent. The schema carries its
// version (PRAGMA user_version) and is migrated step by step on open. A file that is no
// database or is damaged is moved aside as games.sqlite3.damaged-<UTC time> with a warning
// that names both paths, and a fresh database is made.
//
// Scores: every submission is kept, and the best score of each player per leaderboard is kept
// for three windows: the UTC day, the week (Monday to Sunday, UTC) and all time. Ranks are
// competition ranks (equal scores share a rank, the next rank skips): 1, 2, 2, 4. Among equal
// scores the earlier one is listed first.
//
// Thread-safe: one lock around the connection.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "nativeplugin/SqliteDatabase.h"

namespace nativeplugin {

class GamesStore {
public:
    static constexpr const char* kFileName = "games.sqlite3";
    static constexpr int kSchemaVersion = 2;
    static constexpr int kBusyTimeoutMilliseconds = 10000;
    static constexpr int kSnapshotsKept = 3;          // older snapshots of a player are dropped

    enum class Span { Daily = 0, Weekly = 1, AllTime = 2 };

    struct Player {
        std::string id;          // stable id, made at the first sign-in of that name
        std::string name;        // display name
    };
    struct RankedScore {
        std::string playerId;    // whose score
        std::string playerName;  // their display name
        int64_t score = 0;       // the raw score
        int64_t setMillis = 0;   // when it was set (ms since 1970, UTC)
        int64_t rank = 0;        // competition rank from 1
    };
    struct Snapshot {
        std::string data;        // the saved text
        int64_t savedMillis = 0; // when it was saved
    };

    // Opens (or makes) the database in the folder; migrates; sets a damaged file aside.
    explicit GamesStore(const std::filesystem::path& folder);

    // ---- Players ------------------------------------------------------------------------------
    // Players are known by display name: the name a process runs as decides who it plays as,
    // so two copies of the program may play as two players at once.
    Player SignIn(const std::string& name, int64_t nowMillis);   // finds or makes the player, grants the games permissions
    void SignOut(const std::string& name);                       // remembered across runs
    std::optional<Player> SignedInPlayer(const std::string& name);  // nullopt when signed out
    bool HasPermission(const std::string& playerId, int permission);
    void GrantPermission(const std::string& playerId, int permission);

    // ---- Achievements -------------------------------------------------------------------------
    void Unlock(const std::string& playerId, const std::string& achievementId, int64_t nowMillis);  // keeps the first time
    std::map<std::string, int64_t> Unlocks(const std::string& playerId);                           // id -> time

    // ---- Scores -------------------------------------------------------------------------------
    void Submit(const std::string& board, const std::string& playerId, int64_t score, bool lowerIsBetter, int64_t nowMillis);
    std::optional<RankedScore> OwnScore(const std::string& board, Span span, int64_t nowMillis, const std::string& playerId);
    std::vector<RankedScore> Top(const std::string& board, Span span, int64_t nowMillis, int rows);
    // The rows around the player (the top rows when the player has no score in the window).
    std::vector<RankedScore> Centered(const std::string& board, Span span, int64_t nowMillis, const std::string& playerId,
                                      int rows);

    // ---- Saved games --------------------------------------------------------------------------
    void SaveSnapshot(const std::string& playerId, const std::string& data, int64_t nowMillis);
    std::optional<Snapshot> LastSnapshot(const std::string& playerId);
    void DeleteSnapshots(const std::string& playerId);

    // The window a time falls in, for a span (UTC day number, week number, or 0).
    static int64_t Period(Span span, int64_t millis);
    const std::filesystem::path& File() const { return file; }
    // Brings a database up to `version` (tests make older databases with it).
    static void MigrateTo(SqliteDatabase& database, int version);

private:
    void OpenChecked();                      // opens and checks, or throws
    void SetAside(const std::string& why);   // moves the damaged file away
    std::vector<RankedScore> Rows(const std::string& board, Span span, int64_t period, int rows, int64_t offset);

    std::filesystem::path file;              // the database file
    std::mutex mutex;                        // guards the connection
    SqliteDatabase database;
};

}  // namespace nativeplugin
