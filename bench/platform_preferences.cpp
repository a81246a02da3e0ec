// The preferences store's two costs: what a change costs the frame, and how long it takes to be
// on disk.
//
// Change: one SetInt on the calling thread (the frame's side; the write happens on the store's
// writer thread). ChangeToDisk: one SetInt followed by Save(), which waits until the writer has
// replaced the file (temporary file, fsync, rename, fsync of the folder): the time within which
// a change is on disk when the writer is idle. The store lives in a fresh temporary folder.
// Microseconds, one thread.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/platform/PreferencesStore.h"

namespace {

// A fresh folder under the system's temporary folder, removed afterwards.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "snowpaint-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~BenchFolder() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::filesystem::path path;
};

// SetInt alone, as the game's level counter does it.
void Change(benchmark::State& state) {
    BenchFolder folder;
    engine::PreferencesStore::Open(folder.path);
    int32_t level = 0;
    for (auto _ : state) engine::PreferencesStore::SetInt("Level", ++level);
    engine::PreferencesStore::Save();
}
BENCHMARK(Change)->Unit(benchmark::kMicrosecond);

// SetInt, then wait until it is on disk.
void ChangeToDisk(benchmark::State& state) {
    BenchFolder folder;
    engine::PreferencesStore::Open(folder.path);
    int32_t level = 0;
    for (auto _ : state) {
        engine::PreferencesStore::SetInt("Level", ++level);
        if (!engine::PreferencesStore::Save()) state.SkipWithError("the save failed");
    }
}
BENCHMARK(ChangeToDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();  // it waits for the writer

}  // namespace

BENCHMARK_MAIN();
