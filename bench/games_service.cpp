// The desktop games service's costs. Top25: the top-25 query of a leaderboard holding 100 000
// stored scores (20 000 players, five submissions each, all in the current window); Centered25
// and OwnScore: the query around a player in the middle and the player's own rank. SubmitScore:
// one submission (a write transaction updating three windows). SaveSnapshot1MB: one snapshot of
// 1 MB written by the store; SaveMap1MB: ZuSavedGamesGPGS::Save of a map whose JSON is about
// 1 MB, through the desktop plugin host, until the save's answer arrives on the plugin thread.
// Milliseconds per operation; the goal is under 5 ms for the top-25 query and the 1 MB save.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "engine/java/JavaBridge.h"
#include "engine/platform/DataFolders.h"
#include "framework/storage/Json.h"
#include "framework/playgames/ZuLocalUserGPGS.h"
#include "framework/playgames/ZuSavedGamesGPGS.h"
#include "nativeplugin/GamesService.h"
#include "nativeplugin/GamesStore.h"
#include "nativeplugin/PluginHost.h"
#include "nativeplugin/SqliteDatabase.h"

namespace {

using nativeplugin::GamesStore;

constexpr int kPlayers = 20000;
constexpr int kSubmissionsPerPlayer = 5;

// A temporary folder removed at the end of the program.
std::filesystem::path MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "snowpaint-bench-games-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

// A store whose board holds 100 000 scores, filled in one transaction.
struct FilledStore {
    FilledStore() : folder(MakeFolder()), store(folder) {
        now = nativeplugin::GamesService::NowMillis();
        nativeplugin::SqliteDatabase raw;
        raw.Open(store.File());
        raw.SetBusyTimeout(10000);
        nativeplugin::SqliteTransaction transaction(raw);
        for (int p = 0; p < kPlayers; ++p) {
            const std::string id = "player-" + std::to_string(p);
            raw.Prepare("INSERT INTO players(id, name, signed_in, created_ms) VALUES(?1, ?2, 1, 0)").Bind(1, id).Bind(2, id).Run();
            int64_t best = 0;
            for (int s = 0; s < kSubmissionsPerPlayer; ++s) {
                const int64_t score = (static_cast<int64_t>(p) * 7919 + s * 104729) % 50000;
                best = std::max(best, score);
                raw.Prepare("INSERT INTO scores(board, player_id, score, order_key, set_ms) VALUES('stars', ?1, ?2, ?2, ?3)")
                    .Bind(1, id).Bind(2, score).Bind(3, now).Run();
            }
            for (int span = 0; span < 3; ++span)
                raw.Prepare("INSERT INTO best_scores VALUES('stars', ?1, ?2, ?3, ?4, ?4, ?5)")
                    .Bind(1, span).Bind(2, GamesStore::Period(static_cast<GamesStore::Span>(span), now))
                    .Bind(3, id).Bind(4, best).Bind(5, now).Run();
        }
        transaction.Commit();
        raw.Execute("ANALYZE");
    }
    ~FilledStore() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
    GamesStore store;
    int64_t now = 0;
};

FilledStore& Filled() {
    static FilledStore filled;
    return filled;
}

void Top25(benchmark::State& state) {
    FilledStore& filled = Filled();
    for (auto _ : state) benchmark::DoNotOptimize(filled.store.Top("stars", GamesStore::Span::AllTime, filled.now, 25));
}
BENCHMARK(Top25)->Unit(benchmark::kMillisecond);

void Centered25(benchmark::State& state) {
    FilledStore& filled = Filled();
    for (auto _ : state)
        benchmark::DoNotOptimize(filled.store.Centered("stars", GamesStore::Span::AllTime, filled.now, "player-10000", 25));
}
BENCHMARK(Centered25)->Unit(benchmark::kMillisecond);

void OwnScore(benchmark::State& state) {
    FilledStore& filled = Filled();
    for (auto _ : state)
        benchmark::DoNotOptimize(filled.store.OwnScore("stars", GamesStore::Span::AllTime, filled.now, "player-10000"));
}
BENCHMARK(OwnScore)->Unit(benchmark::kMillisecond);

void SubmitScore(benchmark::State& state) {
    FilledStore& filled = Filled();
    int64_t score = 0;
    for (auto _ : state) filled.store.Submit("stars", "player-42", ++score, false, filled.now);
}
BENCHMARK(SubmitScore)->Unit(benchmark::kMillisecond);

void SaveSnapshot1MB(benchmark::State& state) {
    const std::filesystem::path folder = MakeFolder();
    {
        GamesStore store(folder);
        const GamesStore::Player player = store.SignIn("bench", 0);
        const std::string data(1 << 20, 'x');
        for (auto _ : state) store.SaveSnapshot(player.id, data, 1);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(SaveSnapshot1MB)->Unit(benchmark::kMillisecond);

// The facade's save of a 1 MB map through the desktop host, answered on the plugin thread.
void SaveMap1MB(benchmark::State& state) {
    const std::filesystem::path folder = MakeFolder();
    engine::DataFolders::SetReadOnlyDataFolder(std::filesystem::path(SNOWPAINT_SOURCE_DIR) / "assets");
    {
        auto host = std::make_shared<nativeplugin::PluginHost>(folder);
        engine::ScopedJavaHost installed(host);
        std::mutex mutex;
        std::condition_variable answered;
        int answers = 0;
        ZuSavedGamesGPGS::OnProgressSaved += runtime::Action<bool>([&](bool) {
            std::lock_guard<std::mutex> lock(mutex);
            ++answers;
            answered.notify_all();
        });
        bool signedIn = false;
        ZuLocalUserGPGS::Instance().Authenticate(runtime::Action<bool>([&](bool ok) { signedIn = ok; }));
        host->WaitIdle();
        ZuSavedGamesGPGS::Initialize();
        host->WaitIdle();
        for (int i = 0; i < 4096; ++i)  // 4096 entries of about 256 bytes
            ZuSavedGamesGPGS::SetString("drawing" + std::to_string(i), std::string(240, 'a' + i % 26), false);
        int expected = 0;
        for (auto _ : state) {
            ZuSavedGamesGPGS::Save();
            std::unique_lock<std::mutex> lock(mutex);
            ++expected;
            answered.wait(lock, [&] { return answers >= expected; });
        }
        if (!signedIn) state.SkipWithError("the local player did not sign in");
        ZuSavedGamesGPGS::ResetForTesting();
    }
    engine::DataFolders::Reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(SaveMap1MB)->Unit(benchmark::kMillisecond);

// The part of SaveMap1MB that is the JSON writer's: the same map written as text.
void WriteMap1MB(benchmark::State& state) {
    ZuSavedGamesGPGS::Map map;
    for (int i = 0; i < 4096; ++i) map.Set("drawing" + std::to_string(i), runtime::Value(std::string(240, 'a' + i % 26)));
    for (auto _ : state) benchmark::DoNotOptimize(MiniJSON::Json::Serialize(map));
}
BENCHMARK(WriteMap1MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
