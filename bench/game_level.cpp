// A whole level of play replayed by the built-in player at fixed 60 Hz steps: every frame of
// it timed (charge, sweep, the result popup's fade-in, shown and fade-out frames, the next
// level's start), as a player sees them. Arguments: frame width, height and renderer threads
// (1280 x 720 x 1, 1920 x 1080 x 1 and x 2, 3840 x 2160 x 4). Counters, in milliseconds: the
// median, 99th percentile and worst frame of the level (p50, p99, max), the same for the frames
// while the popup is on screen (popup_p50, popup_p99, popup_max), and the worst frame's split
// (worst_update, worst_cameras, worst_canvases, worst_present) and the popup frames' mean split
// (popup_update, popup_cameras, popup_canvases), and each phase's median over the level
// (p50_update, p50_cameras, p50_canvases). The reported time is the mean
// frame. Each repetition plays the next level from a fresh store. The floor is the time to write
// a frame's pixels once at the memory's speed (bench/MemoryFloor.h: memsets in row bands over the
// same threads into a ring of frame buffers far larger than the last-level cache), measured
// beside each level with its threads: floor_ms, and p50_over_floor, the median play frame's
// multiple of it; cache_ms is the same write into a frame that stays in the cache. The
// WritePixelsToMemory and WritePixelsOnce benchmarks report those two writes on their own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/backend/HeadlessBackend.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/FrameProbe.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/WorkerPool.h"
#include "engine/java/JavaBridge.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Config.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/scene/GameScene.h"
#include "nativeplugin/PluginHost.h"
#include "bench/ComputeSplit.h"
#include "bench/MemoryFloor.h"

namespace {

// The level scene with the built-in player about to play one level.
class PlayedLevel {
public:
    PlayedLevel(int width, int height, int threads)
        : plugin(std::make_shared<nativeplugin::PluginHost>(std::filesystem::temp_directory_path() / "snowpaint-bench-level")),
          backend(engine::HeadlessOptions{.width = width, .height = height, .threadCount = threads}) {
        Snowpaint::Configuration::Config::Init();
        parts = Snowpaint::BuildGameScene();
        engine::SceneObject* object = engine::SceneObject::Create("AutoPlayer");
        player = object->AddComponent<Snowpaint::AutoPlayer>();
        player->snow = parts.snow;
        player->crosshair = parts.crosshair.crosshair;
        player->levelPanel = parts.levelPanel.panel;
        player->resultPopup = parts.resultPopup.popup;
        player->camera = parts.camera;
        player->levelsToPlay = 1;
        backend.Step(2);   // the first frames load and lay out
    }

    // Whether the result popup shows this frame (fading or shown).
    bool PopupShown() const {
        return parts.resultPopup.root->ActiveInHierarchy() && parts.resultPopup.group->Alpha() > 0.0f;
    }

    engine::ScopedJavaHost plugin;
    engine::HeadlessBackend backend;
    Snowpaint::GameSceneParts parts;
    Snowpaint::AutoPlayer* player = nullptr;
};

void Level(benchmark::State& state) {
    engine::PreferencesStore::Open(std::filesystem::temp_directory_path() / "snowpaint-bench-level-prefs");
    engine::PreferencesStore::DeleteAll();
    PlayedLevel level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                      static_cast<int>(state.range(2)));
    std::vector<double> all, popup, updates, cameras, canvases;
    engine::FramePhases worst, popupSum;
    for (auto _ : state) {
        engine::FrameProbe probe;
        std::vector<bool> popupFrames;
        while (!level.player->Finished() && !level.player->Failed()) {
            level.backend.Step(1);
            popupFrames.push_back(level.PopupShown());
        }
        double total = 0.0;
        for (size_t i = 0; i < probe.Frames().size(); ++i) {
            const engine::FramePhases& frame = probe.Frames()[i];
            all.push_back(frame.Total());
            updates.push_back(frame.update);
            cameras.push_back(frame.cameras);
            canvases.push_back(frame.canvases);
            if (i < popupFrames.size() && popupFrames[i]) {
                popup.push_back(frame.Total());
                popupSum.update += frame.update;
                popupSum.cameras += frame.cameras;
                popupSum.canvases += frame.canvases;
                popupSum.present += frame.present;
            }
            if (frame.Total() > worst.Total()) worst = frame;
            total += frame.Total();
        }
        state.SetIterationTime(total / 1000.0 / static_cast<double>(std::max<size_t>(1, probe.Frames().size())));
    }
    if (level.player->Failed()) state.SkipWithError(level.player->Failure().c_str());
    const benchfloor::MemoryFloor floor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const double floorMs = floor.MemoryMs();
    double max = 0.0, popupMax = 0.0;
    for (double value : all) max = std::max(max, value);
    for (double value : popup) popupMax = std::max(popupMax, value);
    state.counters["frames"] = static_cast<double>(all.size());
    state.counters["p50"] = engine::FrameProbe::Quantile(all, 0.5);
    state.counters["p99"] = engine::FrameProbe::Quantile(all, 0.99);
    state.counters["floor_ms"] = floorMs;
    state.counters["cache_ms"] = floor.CacheMs();
    state.counters["p50_over_floor"] = engine::FrameProbe::Quantile(all, 0.5) / floorMs;
    state.counters["max"] = max;
    state.counters["popup_frames"] = static_cast<double>(popup.size());
    state.counters["popup_p50"] = engine::FrameProbe::Quantile(popup, 0.5);
    state.counters["popup_p99"] = engine::FrameProbe::Quantile(popup, 0.99);
    state.counters["popup_max"] = popupMax;
    state.counters["p50_update"] = engine::FrameProbe::Quantile(updates, 0.5);
    state.counters["p50_cameras"] = engine::FrameProbe::Quantile(cameras, 0.5);
    state.counters["p50_canvases"] = engine::FrameProbe::Quantile(canvases, 0.5);
    const double popupCount = static_cast<double>(std::max<size_t>(1, popup.size()));
    state.counters["popup_update"] = popupSum.update / popupCount;
    state.counters["popup_cameras"] = popupSum.cameras / popupCount;
    state.counters["popup_canvases"] = popupSum.canvases / popupCount;
    state.counters["worst_update"] = worst.update;
    state.counters["worst_cameras"] = worst.cameras;
    state.counters["worst_canvases"] = worst.canvases;
    state.counters["worst_present"] = worst.present;
}

// Threads pay over a level: the level is played with blocks of frames alternating between a
// one-thread pool and the level's own pool (the first frames of a block not counted, as they
// warm the caches of that pool's threads), so both medians come from the same minutes of a
// shared machine and from neighbouring frames of play. Counters: one_p50, threads_p50 and
// threads_over_one; machine_over_one, the same ratio for a job of pure arithmetic timed on
// both pools after every block (bench/ComputeSplit.h): what the two cores give at those
// minutes to work that shares nothing; near_over_one and far_over_one, threads_over_one of the
// pairs of blocks the host ran with the two cores sharing a cache and with them apart
// (PlacementSplit). The time is the mean counted frame on the level's pool.
constexpr int kThreadsPayBlock = 8;       // frames on one pool before the other's turn
constexpr int kThreadsPayWarmFrames = 2;  // ... of which the first are not counted
void LevelThreadsPay(benchmark::State& state) {
    engine::PreferencesStore::Open(std::filesystem::temp_directory_path() / "snowpaint-bench-level-prefs");
    engine::PreferencesStore::DeleteAll();
    PlayedLevel level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                      static_cast<int>(state.range(2)));
    std::unique_ptr<engine::WorkerPool> spare = std::make_unique<engine::WorkerPool>(1);  // the pool not in use
    std::vector<double> one, threads;
    benchsplit::SplitSamples compute;
    benchsplit::PlacementSplit placement;
    for (auto _ : state) {
        bool onOne = false;
        for (int frame = 0; !level.player->Finished() && !level.player->Failed(); ++frame) {
            const bool wantOne = (frame / kThreadsPayBlock) % 2 == 1;
            if (wantOne != onOne) {
                compute.Take(onOne);  // on the block's pool
                spare = engine::Graphics::ExchangeWorkers(std::move(spare));
            }
            // A pair is a block on the level's pool and the one-thread block after it.
            if (frame % (2 * kThreadsPayBlock) == 0) {
                if (frame > 0) placement.End();
                placement.Begin();
            }
            onOne = wantOne;
            const auto start = std::chrono::steady_clock::now();
            level.backend.Step(1);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (frame % kThreadsPayBlock >= kThreadsPayWarmFrames) {
                (onOne ? one : threads).push_back(ms);
                placement.Add(onOne, ms);
            }
        }
        if (onOne) spare = engine::Graphics::ExchangeWorkers(std::move(spare));
        double total = 0.0;
        for (double ms : threads) total += ms;
        state.SetIterationTime(total / 1000.0 / static_cast<double>(std::max<size_t>(1, threads.size())));
    }
    if (level.player->Failed()) state.SkipWithError(level.player->Failure().c_str());
    const double oneP50 = engine::FrameProbe::Quantile(one, 0.5), threadsP50 = engine::FrameProbe::Quantile(threads, 0.5);
    state.counters["one_p50"] = oneP50;
    state.counters["threads_p50"] = threadsP50;
    state.counters["threads_over_one"] = threadsP50 / oneP50;
    state.counters["machine_over_one"] = compute.ThreadsOverOne();
    benchsplit::ReportPlacement(placement, state.counters);
}

// One write of every pixel of a frame that stays in the cache, in 32-row bands over the
// renderer's threads (not the floor: the cache's speed, for comparison).
void WritePixelsOnce(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    engine::Graphics::SetThreadCount(static_cast<int>(state.range(2)));
    std::vector<uint32_t> frame(static_cast<size_t>(width) * height, 1u);
    constexpr int kRows = 32;
    const int bands = (height + kRows - 1) / kRows;
    uint8_t value = 0;
    for (auto _ : state) {
        ++value;
        const auto start = std::chrono::steady_clock::now();
        engine::Graphics::Workers().Run(bands, [&](int band) {
            const int y0 = band * kRows, y1 = std::min(height, y0 + kRows);
            std::memset(frame.data() + static_cast<size_t>(y0) * width, value, static_cast<size_t>(y1 - y0) * width * 4);
        });
        benchmark::DoNotOptimize(frame.data());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * width * height * 4);
    engine::Graphics::SetThreadCount(1);
}

// The floor: one write of a frame's pixels at the memory's speed (see bench/MemoryFloor.h),
// the median over laps of a ring of frames far larger than the last-level cache.
void WritePixelsToMemory(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    engine::Graphics::SetThreadCount(static_cast<int>(state.range(2)));
    const benchfloor::MemoryFloor floor(width, height);
    double ms = 0.0;
    for (auto _ : state) {
        ms = floor.MemoryMs();
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["ring_mb"] = static_cast<double>((benchfloor::MemoryFloor::kRingFactor * benchfloor::MemoryFloor::LastLevelCacheBytes()) >> 20);
    state.counters["GB_per_s"] = static_cast<double>(floor.FrameBytes()) / (ms / 1000.0) / 1e9;
    engine::Graphics::SetThreadCount(1);
}

// The sizes and thread counts of the frame budgets, in milliseconds.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({1280, 720, 1})->Args({1920, 1080, 1})->Args({1920, 1080, 2})->Args({3840, 2160, 4});
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(WritePixelsToMemory)->Apply(Sizes)->Iterations(1);
BENCHMARK(WritePixelsOnce)->Apply(Sizes);
BENCHMARK(Level)->Apply(Sizes)->Iterations(1);
BENCHMARK(LevelThreadsPay)->Args({1920, 1080, 2})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
