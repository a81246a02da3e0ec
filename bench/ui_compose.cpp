// The UI compositor on the game's own screens: the canvases of the level scene drawn over the
// screen with the result popup up, timed alone (no cameras, no update). Arguments: frame width,
// height and renderer threads. PopupShown draws the popup at full opacity (the same picture
// every frame, as while the player reads it); PopupFading draws it at a new group alpha every
// frame (the fade-in and fade-out); Hud draws the level's canvases without the popup; LevelStart
// times a level's start and the frame after it, whole (frame_ms: that frame alone);
// PopupOpening completes a level over and over and times the popup's first frames, whole
// (frame1_ms .. frame4_ms, and each one's canvases phase: frame1_canvases ..), the confetti
// and the new "after" picture included, as the player sees them. The
// screen is restored from a copy before each draw, outside the timed part, so every frame
// blends over the same picture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/HeadlessBackend.h"
#include "engine/graphics/FrameProbe.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/java/JavaBridge.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ImageCache.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiSystem.h"
#include "game/Config.h"
#include "game/scene/GameScene.h"
#include "nativeplugin/PluginHost.h"

namespace {

// The level scene laid out on a headless screen, the popup shown or not.
class ComposedScene {
public:
    ComposedScene(int width, int height, int threads, bool popup)
        : plugin(std::make_shared<nativeplugin::PluginHost>(std::filesystem::temp_directory_path() / "snowpaint-bench-ui")),
          backend(engine::HeadlessOptions{.width = width, .height = height, .threadCount = threads}) {
        engine::PreferencesStore::Open(std::filesystem::temp_directory_path() / "snowpaint-bench-ui-prefs");
        engine::PreferencesStore::DeleteAll();
        Snowpaint::Configuration::Config::Init();
        parts = Snowpaint::BuildGameScene();
        backend.Step(2);
        if (popup) {
            parts.resultPopup.popup->Show(0.87f, 3, {});
            engine::Tweens::KillTweensOf(parts.resultPopup.group);
            parts.resultPopup.group->SetAlpha(1.0f);
        }
        backend.Step(1);
        engine::RenderTexture& screen = engine::Graphics::Screen();
        const engine::Color32* texels = screen.Data();
        saved.assign(texels, texels + static_cast<size_t>(screen.Width()) * screen.Height());
    }

    // Puts the screen back as it was after the last full frame.
    void Restore() {
        engine::RenderTexture& screen = engine::Graphics::Screen();
        std::copy(saved.begin(), saved.end(), screen.Data());
    }

    // Draws the canvases once and returns the seconds it took.
    double Compose() {
        Restore();
        const engine::PixelTarget target = engine::UiSystem::ScreenTarget();
        const auto start = std::chrono::steady_clock::now();
        engine::UiSystem::RenderCanvases(target);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    engine::ScopedJavaHost plugin;
    engine::HeadlessBackend backend;
    Snowpaint::GameSceneParts parts;
    std::vector<engine::Color32> saved;
};

// The popup at full opacity, the same frame again and again.
void PopupShown(benchmark::State& state) {
    ComposedScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                        static_cast<int>(state.range(2)), true);
    for (auto _ : state) state.SetIterationTime(scene.Compose());
}

// The popup at a new alpha every frame, as during its fades.
void PopupFading(benchmark::State& state) {
    ComposedScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                        static_cast<int>(state.range(2)), true);
    int frame = 0;
    for (auto _ : state) {
        scene.parts.resultPopup.group->SetAlpha(0.05f + 0.9f * static_cast<float>(frame++ % 24) / 23.0f);
        state.SetIterationTime(scene.Compose());
    }
}

// The level's canvases while playing.
void Hud(benchmark::State& state) {
    ComposedScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                        static_cast<int>(state.range(2)), false);
    for (auto _ : state) state.SetIterationTime(scene.Compose());
}

// The next level's start as the popup's end runs it (a new drawing, the surface composed, the
// "before" picture), then the frame that follows (the backdrop drawn whole), each timed.
void LevelStart(benchmark::State& state) {
    ComposedScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                        static_cast<int>(state.range(2)), false);
    int level = 0;
    double frameSeconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.parts.game->StartLevel(level++ % 5, false);
        const auto started = std::chrono::steady_clock::now();
        scene.backend.Step(1);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        frameSeconds += std::chrono::duration<double>(end - started).count();
    }
    state.counters["frame_ms"] = 1000.0 * frameSeconds / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

// The level completed, the popup's first frames timed one by one, then the popup and the
// confetti hidden again for the next completion, long enough for the screen's image cache to
// forget the popup's images (as between two levels).
void PopupOpening(benchmark::State& state) {
    ComposedScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                        static_cast<int>(state.range(2)), false);
    constexpr int kFrames = 4;
    double totals[kFrames] = {}, canvases[kFrames] = {};
    for (auto _ : state) {
        engine::FrameProbe probe;
        scene.parts.game->CompleteLevel();
        scene.backend.Step(kFrames);
        double seconds = 0.0;
        for (int i = 0; i < kFrames && i < static_cast<int>(probe.Frames().size()); ++i) {
            const engine::FramePhases& frame = probe.Frames()[static_cast<size_t>(i)];
            totals[i] += frame.Total();
            canvases[i] += frame.canvases;
            seconds += frame.Total() / 1000.0;
        }
        state.SetIterationTime(seconds / kFrames);
        state.PauseTiming();
        scene.parts.resultPopup.root->SetActive(false);
        scene.parts.confetti->SetActive(false);
        scene.backend.Step(engine::ImageCache::kIdleFrames + 2);
        state.ResumeTiming();
    }
    const double count = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    for (int i = 0; i < kFrames; ++i) {
        state.counters["frame" + std::to_string(i + 1) + "_ms"] = totals[i] / count;
        state.counters["frame" + std::to_string(i + 1) + "_canvases"] = canvases[i] / count;
    }
}

BENCHMARK(PopupShown)->Args({1280, 720, 1})->Args({1920, 1080, 2})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PopupFading)->Args({1280, 720, 1})->Args({1920, 1080, 2})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Hud)->Args({1280, 720, 1})->Args({1920, 1080, 2})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PopupOpening)
    ->Args({1280, 720, 1})
    ->Args({1920, 1080, 1})
    ->Args({3840, 2160, 4})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LevelStart)->Args({1280, 720, 1})->Args({1920, 1080, 2})->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
