// The games store on its own: competition ranks with ties, both sort orders, the day and week
// windows, centred windows, snapshots kept, the schema migration from an older file, and a
// damaged file set aside.
#include "nativeplugin/GamesStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "NativePluginTestSupport.h"
#include "engine/platform/Log.h"

namespace {

using nativeplugin::GamesStore;
using Span = GamesStore::Span;

// One day in milliseconds: 24 * 60 * 60 * 1000.
constexpr int64_t kDay = 86400000;
// Wednesday 2024-01-31 12:00 UTC.
constexpr int64_t kWednesdayNoon = 1706702400000;

// (player name, score) pairs, in rank order as the store answers them.
std::vector<std::pair<std::string, int64_t>> Names(const std::vector<GamesStore::RankedScore>& rows) {
    // The number in each pair is row.rank, so an expected {"a", 3} reads as player a on rank 3.
    // Scores are checked on the rows themselves.
    std::vector<std::pair<std::string, int64_t>> names;
    for (const auto& row : rows) names.emplace_back(row.playerName, row.rank);
    return names;
}

// Each test gets its own folder and store. The folder is declared first because the store is built
// from its path, and members are destroyed in reverse order, so the store is closed before the
// folder goes.
class GamesStoreTest : public ::testing::Test {
protected:
    // Signs the player in and submits one score at a time.
    void Submit(const std::string& name, int64_t score, int64_t at, bool lowerIsBetter = false) {
        // Signing in with a known name gives the same player, so repeated calls with one name add
        // to one player's scores.
        const GamesStore::Player player = store.SignIn(name, at);
        store.Submit("board", player.id, score, lowerIsBetter, at);
    }

    plugintest::TempFolder folder;
    GamesStore store{folder.Path()};
};

TEST_F(GamesStoreTest, EqualScoresShareARankAndTheNextRankSkips) {
    Submit("a", 50, kWednesdayNoon);
    Submit("b", 70, kWednesdayNoon + 1);
    Submit("c", 50, kWednesdayNoon + 2);
    Submit("d", 70, kWednesdayNoon + 3);
    Submit("e", 10, kWednesdayNoon + 4);
    Submit("a", 40, kWednesdayNoon + 5);  // worse than her best: the best stays
    using Ranked = std::vector<std::pair<std::string, int64_t>>;
    // The two scores of 70 share rank 1, the two of 50 share rank 3 and the 10 gets rank 5, one
    // more than the four scores above it. Within a tie the score set earlier comes first, so b
    // stands before d.
    EXPECT_EQ(Names(store.Top("board", Span::AllTime, kWednesdayNoon, 10)),
              (Ranked{{"b", 1}, {"d", 1}, {"a", 3}, {"c", 3}, {"e", 5}}));
    EXPECT_EQ(Names(store.Top("board", Span::AllTime, kWednesdayNoon, 2)), (Ranked{{"b", 1}, {"d", 1}}));
    // SignIn serves here only to look up the id that belongs to the name; the time 0 plays no part
    // in the result.
    const auto own = store.OwnScore("board", Span::AllTime, kWednesdayNoon, store.SignIn("c", 0).id);
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->rank, 3);
    EXPECT_EQ(own->score, 50);
    // A window that starts inside a run of equal scores still gives the run's rank.
    EXPECT_EQ(Names(store.Centered("board", Span::AllTime, kWednesdayNoon, store.SignIn("c", 0).id, 2)),
              (Ranked{{"a", 3}, {"c", 3}}));
    // e is last, so nothing follows it. The window moves up to a, c and e to keep its three rows.
    EXPECT_EQ(Names(store.Centered("board", Span::AllTime, kWednesdayNoon, store.SignIn("e", 0).id, 3)),
              (Ranked{{"a", 3}, {"c", 3}, {"e", 5}}));
    // This player exists once signed in but has no score to centre on, and gets the top of the
    // board instead.
    EXPECT_EQ(Names(store.Centered("board", Span::AllTime, kWednesdayNoon, store.SignIn("nobody", 0).id, 2)),
              (Ranked{{"b", 1}, {"d", 1}}));
}

TEST_F(GamesStoreTest, LowerIsBetterBoardsRankTheSmallestFirst) {
    Submit("slow", 90, kWednesdayNoon, true);
    Submit("fast", 30, kWednesdayNoon + 1, true);
    Submit("slow", 20, kWednesdayNoon + 2, true);  // improves: lower
    Submit("fast", 60, kWednesdayNoon + 3, true);  // worse: ignored
    // slow goes from 90 to 20 and fast keeps 30 over the later 60, so slow leads with 20 and each
    // player has one row.
    const auto rows = store.Top("board", Span::AllTime, kWednesdayNoon, 10);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].playerName, "slow");
    EXPECT_EQ(rows[0].score, 20);
    EXPECT_EQ(rows[1].score, 30);
}

TEST_F(GamesStoreTest, DailyAndWeeklyWindowsKeepOnlyTheirOwnScores) {
    const int64_t sunday = kWednesdayNoon + 4 * kDay;       // 2024-02-04, the same week
    const int64_t monday = kWednesdayNoon + 5 * kDay;       // 2024-02-05, the next week
    Submit("a", 100, kWednesdayNoon);
    Submit("b", 10, sunday);
    Submit("a", 5, monday);
    EXPECT_EQ(store.Top("board", Span::Daily, kWednesdayNoon, 10).size(), 1u);
    EXPECT_EQ(store.Top("board", Span::Daily, sunday, 10).size(), 1u);
    // Sunday noon plus half a day is exactly midnight, which already counts as Monday: the score
    // found is the 5 set twelve hours later. The next check steps back to Saturday, when nobody
    // scored.
    const auto monday0 = store.Top("board", Span::Daily, sunday + kDay / 2, 10);  // Monday 00:00 UTC
    ASSERT_EQ(monday0.size(), 1u);
    EXPECT_EQ(monday0[0].score, 5);
    EXPECT_TRUE(store.Top("board", Span::Daily, sunday - kDay, 10).empty());  // Saturday
    const auto lastWeek = store.Top("board", Span::Weekly, sunday, 10);
    // Wednesday's 100 and Sunday's 10 fall in the same week.
    ASSERT_EQ(lastWeek.size(), 2u);
    EXPECT_EQ(lastWeek[0].score, 100);
    const auto thisWeek = store.Top("board", Span::Weekly, monday, 10);
    ASSERT_EQ(thisWeek.size(), 1u);
    // a's 5 counts here although a has 100 from the week before: a best is found within its
    // window, while the all-time list below still shows the 100.
    EXPECT_EQ(thisWeek[0].score, 5);
    const auto allTime = store.Top("board", Span::AllTime, monday, 10);
    ASSERT_EQ(allTime.size(), 2u);
    EXPECT_EQ(allTime[0].score, 100);
    EXPECT_EQ(GamesStore::Period(Span::Weekly, sunday), GamesStore::Period(Span::Weekly, kWednesdayNoon));
    // Weeks are numbered without gaps, and the number goes up between Sunday and Monday.
    EXPECT_EQ(GamesStore::Period(Span::Weekly, monday), GamesStore::Period(Span::Weekly, sunday) + 1);
}

TEST_F(GamesStoreTest, CentredWindowsSitAroundThePlayer) {
    // Scores fall from 100 for p0 to 91 for p9, so the player with number i is on rank i + 1.
    for (int i = 0; i < 10; ++i) Submit("p" + std::to_string(i), 100 - i, kWednesdayNoon + i);
    const auto rows = store.Centered("board", Span::AllTime, kWednesdayNoon, store.SignIn("p5", 0).id, 3);
    using Ranked = std::vector<std::pair<std::string, int64_t>>;
    EXPECT_EQ(Names(rows), (Ranked{{"p4", 5}, {"p5", 6}, {"p6", 7}}));
    // Nobody stands above p0, so the window reaches further down instead of shrinking to two rows.
    EXPECT_EQ(Names(store.Centered("board", Span::AllTime, kWednesdayNoon, store.SignIn("p0", 0).id, 3)),
              (Ranked{{"p0", 1}, {"p1", 2}, {"p2", 3}}));
    EXPECT_EQ(Names(store.Centered("board", Span::AllTime, kWednesdayNoon, store.SignIn("p9", 0).id, 3)),
              (Ranked{{"p7", 8}, {"p8", 9}, {"p9", 10}}));  // at the end the window keeps its size
}

TEST_F(GamesStoreTest, BoardsAndPlayersAreKeptApartAndTextIsStoredAsGiven) {
    // The quote and the SQL in this name would break a statement put together from text. It has to
    // come back unchanged from the board, and signing in with it again must find the same player.
    const std::string name = "Robert'); DROP TABLE scores;--";
    const GamesStore::Player player = store.SignIn(name, 1);
    store.Submit("other board", player.id, 7, false, kWednesdayNoon);
    EXPECT_TRUE(store.Top("board", Span::AllTime, kWednesdayNoon, 10).empty());
    const auto rows = store.Top("other board", Span::AllTime, kWednesdayNoon, 10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].playerName, name);
    EXPECT_EQ(store.SignIn(name, 2).id, player.id);
}

TEST_F(GamesStoreTest, SnapshotsKeepTheLastFewAndBinaryTextWhole) {
    const GamesStore::Player player = store.SignIn("a", 1);
    EXPECT_FALSE(store.LastSnapshot(player.id).has_value());
    // The length of 4 keeps the NUL and what follows it, and \xff is not valid UTF-8. The data
    // must therefore be stored by length, as bytes.
    std::string binary("a\0b\xff", 4);
    // Six saves at times 100 to 105. The last ends in 5 and carries the time 105.
    for (int i = 0; i < 6; ++i) store.SaveSnapshot(player.id, binary + std::to_string(i), 100 + i);
    const auto last = store.LastSnapshot(player.id);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->data, binary + "5");
    EXPECT_EQ(last->savedMillis, 105);
    nativeplugin::SqliteDatabase raw;
    raw.Open(store.File());
    // Counted over a second connection to the same file: older snapshots must be gone from the
    // table, not just left out of the answer.
    EXPECT_EQ(raw.QueryText("SELECT COUNT(*) FROM snapshots"), std::to_string(GamesStore::kSnapshotsKept));
}

TEST(GamesStoreFileTest, AnOlderDatabaseIsMigratedWithItsScores) {
    plugintest::TempFolder folder;
    {
        // The block closes this connection before the store opens the file and migrates it.
        nativeplugin::SqliteDatabase old;
        old.Open(folder.Path() / GamesStore::kFileName);
        GamesStore::MigrateTo(old, 1);
        // The older schema takes several scores of one player on one board: 5, 9 and 3 for Ann,
        // and one 9 for Bob, set a millisecond after hers.
        old.Execute("INSERT INTO players(id, name, signed_in, created_ms) VALUES('p1', 'Ann', 1, 0), ('p2', 'Bob', 1, 0);"
                    "INSERT INTO scores(board, player_id, score, order_key, set_ms) VALUES"
                    "('board', 'p1', 5, 5, 1706702400000), ('board', 'p1', 9, 9, 1706702400001),"
                    "('board', 'p2', 9, 9, 1706702400002), ('board', 'p1', 3, 3, 1706702400003);");
        EXPECT_EQ(old.QueryText("PRAGMA user_version"), "1");
    }
    GamesStore store(folder.Path());
    const auto rows = store.Top("board", Span::AllTime, kWednesdayNoon, 10);
    // Four old rows become one row per player, each with the best score. The tie at 9 puts both on
    // rank 1, with Ann first.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].playerName, "Ann");   // the earlier 9
    EXPECT_EQ(rows[0].score, 9);
    EXPECT_EQ(rows[1].rank, 1);
    // The old scores also have to be found by day, though they were inserted before the migration.
    EXPECT_EQ(store.Top("board", Span::Daily, kWednesdayNoon, 10).size(), 2u);
    nativeplugin::SqliteDatabase raw;
    raw.Open(store.File());
    EXPECT_EQ(raw.QueryText("PRAGMA user_version"), std::to_string(GamesStore::kSchemaVersion));
    // SQLite records WAL mode in the file itself, so a fresh connection reports it too.
    EXPECT_EQ(raw.QueryText("PRAGMA journal_mode"), "wal");
}

TEST(GamesStoreFileTest, ADatabaseOfANewerProgramIsRefusedAndLeftAlone) {
    plugintest::TempFolder folder;
    {
        nativeplugin::SqliteDatabase newer;
        newer.Open(folder.Path() / GamesStore::kFileName);
        // Version 99 stands for a schema above the program's own. The constructor has to throw
        // before it changes anything, and the version read back at the end is still 99.
        newer.Execute("CREATE TABLE future(x); PRAGMA user_version=99;");
    }
    EXPECT_THROW(GamesStore store(folder.Path()), runtime::IOError);
    nativeplugin::SqliteDatabase raw;
    raw.Open(folder.Path() / GamesStore::kFileName);
    EXPECT_EQ(raw.QueryText("PRAGMA user_version"), "99");
}

TEST(GamesStoreFileTest, ADamagedFileIsSetAsideWithAMessageAndAFreshOneMade) {
    // Two kinds of damage: a file without the SQLite header, and one that opens with the correct
    // 16 bytes, the 15 characters and a NUL, followed by junk. The NUL is added on its own because
    // a string made from a literal would stop there.
    for (const std::string& damage : {std::string("this is not a database at all, just text"),
                                      std::string("SQLite format 3") + std::string(1, '\0') + std::string(4000, '\x5a')}) {
        plugintest::TempFolder folder;
        const std::filesystem::path file = folder.Path() / GamesStore::kFileName;
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before the store opens it.
        std::ofstream(file, std::ios::binary) << damage;
        // The capture has to begin before the store is built, since the damage is found and
        // reported while opening.
        engine::ScopedLogCapture log;
        GamesStore store(folder.Path());
        const GamesStore::Player player = store.SignIn("a", 1);
        store.SaveSnapshot(player.id, "fresh", 2);
        EXPECT_EQ(store.LastSnapshot(player.id)->data, "fresh");
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is damaged"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "moved to " + file.string() + ".damaged-"));
        int setAside = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            if (entry.path().filename().string().rfind(std::string(GamesStore::kFileName) + ".damaged-", 0) != 0) continue;
            // Companion files of the database may be set aside under the same prefix. They are
            // passed over so that only the database file is counted and compared.
            if (entry.path().extension() == ".damaged" || entry.path().string().find("-wal") != std::string::npos ||
                entry.path().string().find("-shm") != std::string::npos)
                continue;
            ++setAside;
            std::ifstream in(entry.path(), std::ios::binary);
            // The file set aside must hold the very bytes written above, so nothing of the damaged
            // data is lost.
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damage);
        }
        EXPECT_EQ(setAside, 1);
    }
}

}  // namespace
