// nativeplugin/GamesStore.cpp - schema, migrations and the queries of the desktop games service

#include "nativeplugin/GamesStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <thread>

#include "engine/platform/Log.h"
#include "runtime/Guid.h"

namespace nativeplugin {

namespace {

constexpr int64_t kDayMillis = 86400000;

// Schema steps: step i brings a database from version i to version i + 1.
constexpr const char* kMigrations[] = {
    // 0 -> 1: players, permissions, unlocks, every score, snapshots
    "CREATE TABLE players(id TEXT PRIMARY KEY, name TEXT NOT NULL UNIQUE, signed_in INTEGER NOT NULL DEFAULT 0,"
    "                     created_ms INTEGER NOT NULL);"
    "CREATE TABLE permissions(player_id TEXT NOT NULL, permission INTEGER NOT NULL, PRIMARY KEY(player_id, permission));"
    "CREATE TABLE unlocks(player_id TEXT NOT NULL, achievement_id TEXT NOT NULL, unlocked_ms INTEGER NOT NULL,"
    "                     PRIMARY KEY(player_id, achievement_id));"
    "CREATE TABLE scores(id INTEGER PRIMARY KEY, board TEXT NOT NULL, player_id TEXT NOT NULL, score INTEGER NOT NULL,"
    "                    order_key INTEGER NOT NULL, set_ms INTEGER NOT NULL);"
    "CREATE TABLE snapshots(id INTEGER PRIMARY KEY, player_id TEXT NOT NULL, saved_ms INTEGER NOT NULL, data BLOB NOT NULL);"
    "CREATE INDEX snapshots_by_player ON snapshots(player_id, id);",
    // 1 -> 2: the best score per player and window, ranked by an index, filled from the scores kept
    "CREATE TABLE best_scores(board TEXT NOT NULL, span INTEGER NOT NULL, period INTEGER NOT NULL,"
    "                         player_id TEXT NOT NULL, order_key INTEGER NOT NULL, score INTEGER NOT NULL,"
    "                         set_ms INTEGER NOT NULL, PRIMARY KEY(board, span, period, player_id));"
    "CREATE INDEX best_scores_ranked ON best_scores(board, span, period, order_key DESC, set_ms, player_id);"
    "INSERT INTO best_scores SELECT board, 0, set_ms / 86400000, player_id, order_key, score, set_ms FROM scores"
    "  WHERE true ORDER BY id ON CONFLICT DO UPDATE SET order_key = excluded.order_key, score = excluded.score,"
    "  set_ms = excluded.set_ms WHERE excluded.order_key > best_scores.order_key;"
    "INSERT INTO best_scores SELECT board, 1, (set_ms / 86400000 + 3) / 7, player_id, order_key, score, set_ms FROM scores"
    "  WHERE true ORDER BY id ON CONFLICT DO UPDATE SET order_key = excluded.order_key, score = excluded.score,"
    "  set_ms = excluded.set_ms WHERE excluded.order_key > best_scores.order_key;"
    "INSERT INTO best_scores SELECT board, 2, 0, player_id, order_key, score, set_ms FROM scores"
    "  WHERE true ORDER BY id ON CONFLICT DO UPDATE SET order_key = excluded.order_key, score = excluded.score,"
    "  set_ms = excluded.set_ms WHERE excluded.order_key > best_scores.order_key;",
};
static_assert(sizeof(kMigrations) / sizeof(kMigrations[0]) == GamesStore::kSchemaVersion);

// The schema version stored in the file.
int StoredVersion(SqliteDatabase& database) {
    return static_cast<int>(std::stoll(database.QueryText("PRAGMA user_version").value_or("0")));
}

// The current UTC time as 20240131T123456Z, for the name of a file set aside.
std::string CompactUtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// The order key: larger is better.
int64_t OrderKey(int64_t score, bool lowerIsBetter) {
    if (!lowerIsBetter) return score;
    return score == INT64_MIN ? INT64_MAX : -score;
}

}  // namespace

// ---- Opening ------------------------------------------------------------------------------------

// Opens the database; a damaged one is set aside and replaced by a fresh one. Another copy of
// the program making or converting the same file at this moment can refuse the switch to the
// log without waiting (SQLite does not wait for that lock), so a busy open is tried again
// within the busy timeout.
GamesStore::GamesStore(const std::filesystem::path& folder) : file(folder / kFileName) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMilliseconds);
    bool setAside = false;
    while (true) {
        try {
            OpenChecked();
            return;
        } catch (const SqliteError& error) {
            database.Close();
            if (error.IsCorruption() && !setAside) {
                SetAside(error.what());
                setAside = true;
                continue;
            }
            if (error.Code() != 5 /* SQLITE_BUSY */ || std::chrono::steady_clock::now() >= deadline) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}

// Opens, checks the file's integrity, turns on the log and brings the schema up to date.
void GamesStore::OpenChecked() {
    database.Open(file);
    database.SetBusyTimeout(kBusyTimeoutMilliseconds);
    const std::string check = database.QueryText("PRAGMA quick_check(1)").value_or("");
    if (check != "ok") throw SqliteError(11 /* SQLITE_CORRUPT */, "integrity check: " + check);
    // Large pages keep a saved game of a megabyte to a short chain; only a new file takes them.
    if (database.QueryText("SELECT COUNT(*) FROM sqlite_schema").value_or("0") == "0")
        database.Execute("PRAGMA page_size=65536");
    database.Execute("PRAGMA journal_mode=WAL");
    database.Execute("PRAGMA synchronous=NORMAL");
    // Checkpoint every 16 MB of log (256 pages), so saves of a megabyte neither grow the log
    // past that nor pay a checkpoint each.
    database.Execute("PRAGMA wal_autocheckpoint=256");
    database.Execute("PRAGMA foreign_keys=ON");
    MigrateTo(database, kSchemaVersion);
}

// Moves the damaged file (and its log) aside so nothing in it is lost for good.
void GamesStore::SetAside(const std::string& why) {
    database.Close();
    const std::filesystem::path aside = file.string() + ".damaged-" + CompactUtcNow();
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        std::filesystem::rename(file.string() + suffix, aside.string() + suffix, ignored);
    }
    if (error) {
        std::filesystem::remove(file, error);
        engine::Log::Warning("The games database " + file.string() + " is damaged (" + why +
                             ") and could not be moved aside; a fresh one was made.");
        return;
    }
    engine::Log::Warning("The games database " + file.string() + " is damaged (" + why + "); it was moved to " +
                         aside.string() + " and a fresh one was made.");
}

// Runs the steps from the stored version up to `version`, each in its own transaction.
void GamesStore::MigrateTo(SqliteDatabase& database, int version) {
    while (true) {
        SqliteTransaction transaction(database);
        const int stored = StoredVersion(database);
        if (stored > kSchemaVersion)
            throw runtime::IOError("The games database was written by a newer program (schema " + std::to_string(stored) +
                                   ", this program knows " + std::to_string(kSchemaVersion) + ")");
        if (stored >= version) {
            transaction.Commit();
            return;
        }
        database.Execute(kMigrations[stored]);
        database.Execute("PRAGMA user_version=" + std::to_string(stored + 1));
        transaction.Commit();
    }
}

// ---- Players ------------------------------------------------------------------------------------

// The player of that name (made with a new id the first time), signed in.
GamesStore::Player GamesStore::SignIn(const std::string& name, int64_t nowMillis) {
    std::lock_guard<std::mutex> lock(mutex);
    SqliteTransaction transaction(database);
    Player player{"", name};
    {
        SqliteStatement find = database.Prepare("SELECT id FROM players WHERE name = ?1");
        find.Bind(1, name);
        if (find.Step()) player.id = find.Text(0);
    }
    if (player.id.empty()) {
        player.id = "local-" + runtime::Guid::NewGuid().ToString();
        database.Prepare("INSERT INTO players(id, name, created_ms) VALUES(?1, ?2, ?3)")
            .Bind(1, player.id)
            .Bind(2, name)
            .Bind(3, nowMillis)
            .Run();
    }
    database.Prepare("UPDATE players SET signed_in = 1 WHERE id = ?1").Bind(1, player.id).Run();
    for (int permission = 0; permission <= 2; ++permission)
        database.Prepare("INSERT OR IGNORE INTO permissions(player_id, permission) VALUES(?1, ?2)")
            .Bind(1, player.id)
            .Bind(2, permission)
            .Run();
    transaction.Commit();
    return player;
}

// Signs the player out; later runs find them signed out too.
void GamesStore::SignOut(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex);
    database.Prepare("UPDATE players SET signed_in = 0 WHERE name = ?1").Bind(1, name).Run();
}

// The player of that name while signed in.
std::optional<GamesStore::Player> GamesStore::SignedInPlayer(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex);
    SqliteStatement query = database.Prepare("SELECT id, name FROM players WHERE name = ?1 AND signed_in = 1");
    query.Bind(1, name);
    if (!query.Step()) return std::nullopt;
    return Player{query.Text(0), query.Text(1)};
}

// Whether the player granted the permission.
bool GamesStore::HasPermission(const std::string& playerId, int permission) {
    std::lock_guard<std::mutex> lock(mutex);
    SqliteStatement query = database.Prepare("SELECT 1 FROM permissions WHERE player_id = ?1 AND permission = ?2");
    query.Bind(1, playerId).Bind(2, permission);
    return query.Step();
}

// Remembers a granted permission.
void GamesStore::GrantPermission(const std::string& playerId, int permission) {
    std::lock_guard<std::mutex> lock(mutex);
    database.Prepare("INSERT OR IGNORE INTO permissions(player_id, permission) VALUES(?1, ?2)")
        .Bind(1, playerId)
        .Bind(2, permission)
        .Run();
}

// ---- Achievements -------------------------------------------------------------------------------

// Unlocks once; a second unlock keeps the first time.
void GamesStore::Unlock(const std::string& playerId, const std::string& achievementId, int64_t nowMillis) {
    std::lock_guard<std::mutex> lock(mutex);
    database.Prepare("INSERT OR IGNORE INTO unlocks(player_id, achievement_id, unlocked_ms) VALUES(?1, ?2, ?3)")
        .Bind(1, playerId)
        .Bind(2, achievementId)
        .Bind(3, nowMillis)
        .Run();
}

// Every unlock of the player with its time.
std::map<std::string, int64_t> GamesStore::Unlocks(const std::string& playerId) {
    std::lock_guard<std::mutex> lock(mutex);
    std::map<std::string, int64_t> unlocks;
    SqliteStatement query = database.Prepare("SELECT achievement_id, unlocked_ms FROM unlocks WHERE player_id = ?1");
    query.Bind(1, playerId);
    while (query.Step()) unlocks[query.Text(0)] = query.Int(1);
    return unlocks;
}

// ---- Scores -------------------------------------------------------------------------------------

// The UTC day number, the week number (weeks start on Monday; 1970-01-01 was a Thursday), or 0.
int64_t GamesStore::Period(Span span, int64_t millis) {
    const int64_t day = millis >= 0 ? millis / kDayMillis : (millis - kDayMillis + 1) / kDayMillis;
    switch (span) {
        case Span::Daily: return day;
        case Span::Weekly: return day + 3 >= 0 ? (day + 3) / 7 : (day + 3 - 6) / 7;
        case Span::AllTime: return 0;
    }
    return 0;
}

// Keeps the submission and raises the player's best of each window when it is better.
void GamesStore::Submit(const std::string& board, const std::string& playerId, int64_t score, bool lowerIsBetter,
                        int64_t nowMillis) {
    std::lock_guard<std::mutex> lock(mutex);
    const int64_t orderKey = OrderKey(score, lowerIsBetter);
    SqliteTransaction transaction(database);
    database.Prepare("INSERT INTO scores(board, player_id, score, order_key, set_ms) VALUES(?1, ?2, ?3, ?4, ?5)")
        .Bind(1, board)
        .Bind(2, playerId)
        .Bind(3, score)
        .Bind(4, orderKey)
        .Bind(5, nowMillis)
        .Run();
    for (Span span : {Span::Daily, Span::Weekly, Span::AllTime}) {
        database
            .Prepare("INSERT INTO best_scores(board, span, period, player_id, order_key, score, set_ms) "
                     "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT DO UPDATE SET order_key = excluded.order_key, "
                     "score = excluded.score, set_ms = excluded.set_ms WHERE excluded.order_key > best_scores.order_key")
            .Bind(1, board)
            .Bind(2, static_cast<int64_t>(span))
            .Bind(3, Period(span, nowMillis))
            .Bind(4, playerId)
            .Bind(5, orderKey)
            .Bind(6, score)
            .Bind(7, nowMillis)
            .Run();
    }
    transaction.Commit();
}

// Rows of a window in rank order from an offset, with competition ranks.
std::vector<GamesStore::RankedScore> GamesStore::Rows(const std::string& board, Span span, int64_t period, int rows,
                                                      int64_t offset) {
    std::vector<RankedScore> result;
    SqliteStatement query = database.Prepare(
        "SELECT b.player_id, COALESCE(p.name, ''), b.score, b.set_ms, b.order_key FROM best_scores b "
        "LEFT JOIN players p ON p.id = b.player_id WHERE b.board = ?1 AND b.span = ?2 AND b.period = ?3 "
        "ORDER BY b.order_key DESC, b.set_ms, b.player_id LIMIT ?4 OFFSET ?5");
    query.Bind(1, board).Bind(2, static_cast<int64_t>(span)).Bind(3, period).Bind(4, rows).Bind(5, offset);
    int64_t previousKey = 0;
    while (query.Step()) {
        RankedScore row{query.Text(0), query.Text(1), query.Int(2), query.Int(3), 0};
        const int64_t key = query.Int(4);
        const int64_t position = offset + static_cast<int64_t>(result.size());
        if (!result.empty() && key == previousKey) {
            row.rank = result.back().rank;
        } else if (result.empty() && offset > 0) {
            SqliteStatement better = database.Prepare(
                "SELECT COUNT(*) FROM best_scores WHERE board = ?1 AND span = ?2 AND period = ?3 AND order_key > ?4");
            better.Bind(1, board).Bind(2, static_cast<int64_t>(span)).Bind(3, period).Bind(4, key);
            better.Step();
            row.rank = better.Int(0) + 1;
        } else {
            row.rank = position + 1;   // every row before it is strictly better
        }
        previousKey = key;
        result.push_back(std::move(row));
    }
    return result;
}

// The best rows of a window.
std::vector<GamesStore::RankedScore> GamesStore::Top(const std::string& board, Span span, int64_t nowMillis, int rows) {
    std::lock_guard<std::mutex> lock(mutex);
    return Rows(board, span, Period(span, nowMillis), rows, 0);
}

// The player's best in the window with its rank.
std::optional<GamesStore::RankedScore> GamesStore::OwnScore(const std::string& board, Span span, int64_t nowMillis,
                                                            const std::string& playerId) {
    std::lock_guard<std::mutex> lock(mutex);
    const int64_t period = Period(span, nowMillis);
    SqliteStatement own = database.Prepare(
        "SELECT b.score, b.set_ms, b.order_key, COALESCE(p.name, ''), (SELECT COUNT(*) FROM best_scores o "
        "WHERE o.board = b.board AND o.span = b.span AND o.period = b.period AND o.order_key > b.order_key) "
        "FROM best_scores b LEFT JOIN players p ON p.id = b.player_id "
        "WHERE b.board = ?1 AND b.span = ?2 AND b.period = ?3 AND b.player_id = ?4");
    own.Bind(1, board).Bind(2, static_cast<int64_t>(span)).Bind(3, period).Bind(4, playerId);
    if (!own.Step()) return std::nullopt;
    return RankedScore{playerId, own.Text(3), own.Int(0), own.Int(1), own.Int(4) + 1};
}

// The rows around the player's place in the list.
std::vector<GamesStore::RankedScore> GamesStore::Centered(const std::string& board, Span span, int64_t nowMillis,
                                                          const std::string& playerId, int rows) {
    std::lock_guard<std::mutex> lock(mutex);
    const int64_t period = Period(span, nowMillis);
    SqliteStatement place = database.Prepare(
        "SELECT (SELECT COUNT(*) FROM best_scores o WHERE o.board = b.board AND o.span = b.span AND o.period = b.period "
        "AND (o.order_key > b.order_key OR (o.order_key = b.order_key AND (o.set_ms < b.set_ms OR "
        "(o.set_ms = b.set_ms AND o.player_id < b.player_id))))) FROM best_scores b "
        "WHERE b.board = ?1 AND b.span = ?2 AND b.period = ?3 AND b.player_id = ?4");
    place.Bind(1, board).Bind(2, static_cast<int64_t>(span)).Bind(3, period).Bind(4, playerId);
    const int64_t position = place.Step() ? place.Int(0) : 0;
    SqliteStatement total =
        database.Prepare("SELECT COUNT(*) FROM best_scores WHERE board = ?1 AND span = ?2 AND period = ?3");
    total.Bind(1, board).Bind(2, static_cast<int64_t>(span)).Bind(3, period);
    total.Step();
    // Centred where it can be; near the end the window keeps its size.
    const int64_t offset = std::max<int64_t>(0, std::min(position - rows / 2, total.Int(0) - rows));
    return Rows(board, span, period, rows, offset);
}

// ---- Saved games --------------------------------------------------------------------------------

// Keeps the new snapshot and drops all but the last few; one transaction, so a kill keeps the
// previous or the new one.
void GamesStore::SaveSnapshot(const std::string& playerId, const std::string& data, int64_t nowMillis) {
    std::lock_guard<std::mutex> lock(mutex);
    SqliteTransaction transaction(database);
    database.Prepare("INSERT INTO snapshots(player_id, saved_ms, data) VALUES(?1, ?2, ?3)")
        .Bind(1, playerId)
        .Bind(2, nowMillis)
        .BindBlob(3, data)
        .Run();
    database
        .Prepare("DELETE FROM snapshots WHERE player_id = ?1 AND id NOT IN "
                 "(SELECT id FROM snapshots WHERE player_id = ?1 ORDER BY id DESC LIMIT ?2)")
        .Bind(1, playerId)
        .Bind(2, kSnapshotsKept)
        .Run();
    transaction.Commit();
}

// The player's last snapshot.
std::optional<GamesStore::Snapshot> GamesStore::LastSnapshot(const std::string& playerId) {
    std::lock_guard<std::mutex> lock(mutex);
    SqliteStatement query =
        database.Prepare("SELECT data, saved_ms FROM snapshots WHERE player_id = ?1 ORDER BY id DESC LIMIT 1");
    query.Bind(1, playerId);
    if (!query.Step()) return std::nullopt;
    return Snapshot{query.Text(0), query.Int(1)};
}

// Forgets every snapshot of the player.
void GamesStore::DeleteSnapshots(const std::string& playerId) {
    std::lock_guard<std::mutex> lock(mutex);
    database.Prepare("DELETE FROM snapshots WHERE player_id = ?1").Bind(1, playerId).Run();
}

}  // namespace nativeplugin
