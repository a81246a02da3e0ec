// The loading screen's cost at start-up, which must leave the program's first frame well inside
// half a second. SplashData: choosing, reading and decoding the best-fitting splash for a
// 1280 x 720 window (the 1920 x 1080 PNG). SplashFrame: the splash shown and one headless
// frame rendered with it, as the program does before building its scene. Milliseconds.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/backend/HeadlessBackend.h"
#include "engine/graphics/AssetStore.h"
#include "engine/platform/DataFolders.h"
#include "framework/device/TextureManager.h"
#include "framework/device/ZuSplashManager.h"
#include "framework/device/ZuSplashScreen.h"

namespace {

// Content from the source tree.
void UseSourceAssets() { engine::DataFolders::SetReadOnlyDataFolder(std::string(SNOWPAINT_SOURCE_DIR) + "/assets"); }

void SplashData(benchmark::State& state) {
    UseSourceAssets();
    engine::HeadlessBackend backend({.width = 1280, .height = 720});
    for (auto _ : state) {
        const ZuSplashManager::SplashData data = ZuSplashManager::GetSplashData(true);
        benchmark::DoNotOptimize(data.texture);
        TextureManager::UnloadTexture(data.texture);
        backend.Step();
    }
}
BENCHMARK(SplashData)->Unit(benchmark::kMillisecond);

void SplashFrame(benchmark::State& state) {
    UseSourceAssets();
    engine::HeadlessBackend backend({.width = 1280, .height = 720, .threadCount = 4});
    for (auto _ : state) {
        ZuSplashScreen::Show();
        backend.Step();
        state.PauseTiming();
        ZuSplashScreen::Hide();
        backend.Step();
        state.ResumeTiming();
    }
}
BENCHMARK(SplashFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
