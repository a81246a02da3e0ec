// A whole frame of play in the level scene: the stream fully grown and steered by a held,
// moving pointer (the real input path), both paintings painted every frame, the coverage read
// back every 0.5 s, the crosshair, HUD and effects drawn. Arguments: frame width, height and
// renderer threads (1280 x 720 on one thread and 1920 x 1080 on two are the game's budgets:
// 6 ms and 8 ms). Besides the whole frame, the parts of it are timed on the same scene: the
// cameras (the stream and effects over the copied backdrop), the stream's particles alone, a
// whole redraw of the backdrop (field and ground; only on view changes), the canvases and the
// backdrop's restore (of what a frame drew over it, and whole). The rest of the whole frame is
// the game's own work (input, controller, strokes and their patches, the backdrop restore). WholeFrameWithDevMenu is the whole frame with the developer menu open over
// the game (both of a development run's pages, the debug overlay switch and panel installed); the
// stream grown before the menu opened keeps playing under it. Milliseconds per frame. WholeFrame
// also reports frame_over_floor: its median frame over the time to write the frame's pixels once
// at the memory's speed with the same threads (bench/MemoryFloor.h, floor_ms), with cache_ms the
// same write into a frame that stays in the cache, and restored_share, the part of the screen
// the backdrop's restore copied in the median frame.
// Each benchmark times 120 frames a repetition (ThreadsPay 60 blocks of each); the environment
// variable BENCH_ITERS sets another count (a profile wants thousands).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/backend/HeadlessBackend.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/WorkerPool.h"
#include "engine/input/Input.h"
#include "engine/java/JavaBridge.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/ui/UiSystem.h"
#include "game/Config.h"
#include "game/scene/GameScene.h"
#include "game/ui/DeveloperTools.h"
#include "devmenu/DevCanvas.h"
#include "nativeplugin/PluginHost.h"
#include "bench/ComputeSplit.h"
#include "bench/MemoryFloor.h"
#include "engine/graphics/FrameProbe.h"
#include "game/scene/FieldBackdrop.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// The scene with a held pointer whose stream is fully grown.
class PlayingScene {
public:
    PlayingScene(int width, int height, int threads)
        : plugin(std::make_shared<nativeplugin::PluginHost>(std::filesystem::temp_directory_path() / "snowpaint-bench-player")),
          backend(engine::HeadlessOptions{.width = width, .height = height, .threadCount = threads}) {
        Snowpaint::Configuration::Config::Init();
        parts = Snowpaint::BuildGameScene();
        backend.Step(2);
        centre = Screen(Vector3(0.0f, 0.05f, -1.0f));
        backend.PressAt(centre);
        for (int i = 0; i < 200 && parts.peeJet->GetState() != Snowpaint::PeeJet::State::Peeing; ++i) Move();
    }

    // One held frame with the pointer on a small circle.
    void Move() {
        angle += 0.05f;
        backend.MoveTo(centre + Vector2(std::cos(angle), std::sin(angle)) * 40.0f);
        backend.Step(1);
    }
    bool Grown() const { return parts.peeJet->GetState() == Snowpaint::PeeJet::State::Peeing; }

    Vector2 Screen(Vector3 world) const {
        const Vector3 p = parts.camera->WorldToScreenPoint(world);
        return Vector2(p.x, p.y);
    }

    // The controller starts analytics at its creation: the desktop plugin answers it.
    engine::ScopedJavaHost plugin;
    engine::HeadlessBackend backend;
    Snowpaint::GameSceneParts parts;
    Vector2 centre;
    float angle = 0.0f;
};

void Setup(benchmark::State& state, std::unique_ptr<PlayingScene>& scene) {
    engine::PreferencesStore::Open(std::filesystem::temp_directory_path() / "snowpaint-bench-prefs");
    engine::PreferencesStore::DeleteAll();
    scene = std::make_unique<PlayingScene>(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                           static_cast<int>(state.range(2)));
    if (!scene->Grown()) state.SkipWithError("the stream did not grow");
}

// Wall-clock milliseconds of one call.
template <class F>
double Millis(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void WholeFrame(benchmark::State& state) {
    std::unique_ptr<PlayingScene> scene;
    Setup(state, scene);
    const auto* backdrop = scene->parts.camera->GetComponent<Snowpaint::FieldBackdrop>();
    std::vector<double> frames, restored;
    for (auto _ : state) {
        const double ms = Millis([&] { scene->Move(); });
        state.SetIterationTime(ms / 1000.0);
        frames.push_back(ms);
        restored.push_back(static_cast<double>(backdrop->LastRestoredTexels()));
    }
    state.counters["particles"] = scene->parts.stream->ParticleCount();
    const benchfloor::MemoryFloor floor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const double floorMs = floor.MemoryMs();
    state.counters["floor_ms"] = floorMs;
    state.counters["cache_ms"] = floor.CacheMs();
    state.counters["frame_over_floor"] = engine::FrameProbe::Quantile(frames, 0.5) / floorMs;
    state.counters["restored_share"] =
        engine::FrameProbe::Quantile(restored, 0.5) / (static_cast<double>(state.range(0)) * static_cast<double>(state.range(1)));
}

// Threads pay: blocks of frames of the same scene alternate between a one-thread pool and the
// scene's own pool (both kept alive, so neither starts its threads anew), and the medians of
// each are compared. On a shared machine whose speed drifts from minute to minute, frames a few
// milliseconds apart see the same machine, where two separate runs may not. Reports one_ms,
// threads_ms (medians) and threads_over_one; machine_over_one is the same ratio for a job of
// pure arithmetic timed on each pool after its block (bench/ComputeSplit.h), what the two
// cores give at those minutes to work that shares nothing. near_over_one and far_over_one are
// threads_over_one of the pairs of blocks the host ran with the two cores sharing a cache and
// with them apart (PlacementSplit). The time is the last frame of each block on the scene's pool.
constexpr int kThreadsPayBlock = 8;       // frames on one pool before the other's turn
constexpr int kThreadsPayWarmFrames = 2;  // ... of which the first are not counted
void ThreadsPay(benchmark::State& state) {
    std::unique_ptr<PlayingScene> scene;
    Setup(state, scene);
    std::unique_ptr<engine::WorkerPool> spare = std::make_unique<engine::WorkerPool>(1);  // the pool not in use
    bool onOne = false;
    auto use = [&](bool one) {
        if (one != onOne) spare = engine::Graphics::ExchangeWorkers(std::move(spare));
        onOne = one;
    };
    std::vector<double> one, threads;
    benchsplit::SplitSamples compute;
    benchsplit::PlacementSplit placement;
    for (auto _ : state) {
        placement.Begin();
        // A block of frames on each pool; the first frames of a block warm the caches of the
        // threads the pool runs on, and are not counted.
        for (int k = 0; k < 2; ++k) {
            use(k == 0);
            for (int frame = 0; frame < kThreadsPayBlock; ++frame) {
                const double ms = Millis([&] { scene->Move(); });
                if (frame < kThreadsPayWarmFrames) continue;
                (onOne ? one : threads).push_back(ms);
                placement.Add(onOne, ms);
            }
            compute.Take(onOne);
        }
        placement.End();
        state.SetIterationTime(threads.back() / 1000.0);
    }
    use(false);
    const double oneMs = engine::FrameProbe::Quantile(one, 0.5), threadsMs = engine::FrameProbe::Quantile(threads, 0.5);
    state.counters["one_ms"] = oneMs;
    state.counters["threads_ms"] = threadsMs;
    state.counters["threads_over_one"] = threadsMs / oneMs;
    state.counters["machine_over_one"] = compute.ThreadsOverOne();
    benchsplit::ReportPlacement(placement, state.counters);
}

// The whole frame with the developer menu open over the playing game.
void WholeFrameWithDevMenu(benchmark::State& state) {
    std::unique_ptr<PlayingScene> scene;
    Setup(state, scene);
    Snowpaint::InstallDeveloperTools(scene->parts.snow);
    scene->backend.Step(1);
    DevMenu::DevCanvas* canvas = engine::Object::FindObjectOfType<DevMenu::DevCanvas>(true);
    canvas->ButtonDevMenu()->OnClick();   // as a tap would; the pointer stays held on the field
    scene->backend.Step(1);
    if (!canvas->IsDevMenuVisible()) state.SkipWithError("the menu did not open");
    for (auto _ : state) state.SetIterationTime(Millis([&] { scene->Move(); }) / 1000.0);
}

// The cameras of one frame (main camera into the frame buffer), on the playing scene.
void Cameras(benchmark::State& state) {
    std::unique_ptr<PlayingScene> scene;
    Setup(state, scene);
    for (auto _ : state) {
        scene->Move();
        state.SetIterationTime(Millis([&] { engine::Camera::RenderAll(); }) / 1000.0);
    }
}

// A whole redraw of the backdrop (the field and the ground around it), which a frame pays only
// when the view or the screen size changes; strokes are patched in at the cost of their boxes.
void BackdropRedraw(benchmark::State& state) {
    std::unique_ptr<PlayingScene> scene;
    Setup(state, scene);
    engine::Camera* backdrop = engine::SceneObject::Find("BackdropCamera")->GetComponent<engine::Camera>();
    for (auto _ : state) {
        scene->Move();
        state.SetIterationTime(Millis([&] { backdrop->Render(); }) / 1000.0);
    }
}

// The backdrop's restore of a play frame: what the frame drew over the backdrop copied back
// (the screen's record since the last restore), as the game does it; BackdropRestoreWhole is the
// whole copy it replaces. Each iteration restores the frame just drawn.
void BackdropRestore(benchmark::State& state) {
    std::unique_ptr<PlayingScene> scene;
    Setup(state, scene);
    const auto* backdrop = scene->parts.camera->GetComponent<Snowpaint::FieldBackdrop>();
    engine::RenderTexture& screen = engine::Graphics::Screen();
    for (auto _ : state) {
        scene->Move();
        if (!screen.DamageKnown()) {
            state.SkipWithError("the frame's damage is unknown");
            break;
        }
        state.SetIterationTime(Millis([&] { engine::Graphics::CopyTexelsWithin(*backdrop->Backdrop(), screen, screen.Damage()); }) / 1000.0);
    }
}

void BackdropRestoreWhole(benchmark::State& state) {
    std::unique_ptr<PlayingScene> scene;
    Setup(state, scene);
    const auto* backdrop = scene->parts.camera->GetComponent<Snowpaint::FieldBackdrop>();
    for (auto _ : state) {
        scene->Move();
        state.SetIterationTime(Millis([&] { engine::Graphics::CopyTexels(*backdrop->Backdrop(), engine::Graphics::Screen()); }) / 1000.0);
    }
}

// The screen-space canvases (HUD, crosshair marker, hint) drawn over the frame.
void Canvases(benchmark::State& state) {
    std::unique_ptr<PlayingScene> scene;
    Setup(state, scene);
    for (auto _ : state) {
        scene->Move();
        state.SetIterationTime(Millis([&] { engine::UiSystem::RenderCanvases(engine::UiSystem::ScreenTarget()); }) / 1000.0);
    }
}

// The stream's particle system drawn alone by the main camera's matrices (its share of Cameras).
void StreamParticles(benchmark::State& state) {
    std::unique_ptr<PlayingScene> scene;
    Setup(state, scene);
    engine::Camera* camera = scene->parts.camera;
    for (auto _ : state) {
        scene->Move();
        engine::RenderContext context;
        context.target = &engine::Graphics::Screen();
        const engine::Rect pixels = camera->PixelRect();
        context.viewport = engine::Viewport{static_cast<int>(pixels.x), static_cast<int>(pixels.y),
                                            static_cast<int>(pixels.width), static_cast<int>(pixels.height)};
        context.view = camera->WorldToCameraMatrix();
        context.projection = camera->ProjectionMatrix();
        context.viewProjection = context.projection * context.view;
        context.cameraPosition = camera->transform()->Position();
        context.camera = camera;
        state.SetIterationTime(Millis([&] { scene->parts.stream->Draw(context); }) / 1000.0);
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({1280, 720, 1})->Args({1920, 1080, 2})->UseManualTime()->Unit(benchmark::kMillisecond);
    b->Iterations(getenv("BENCH_ITERS") ? atoi(getenv("BENCH_ITERS")) : 120)->Repetitions(3)->ReportAggregatesOnly(true);
}

// One thread at 1920x1080 too: the two-thread figure is read against it.
BENCHMARK(WholeFrame)->Apply(Sizes)->Args({1920, 1080, 1});
BENCHMARK(ThreadsPay)->Args({1920, 1080, 2})->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(getenv("BENCH_ITERS") ? atoi(getenv("BENCH_ITERS")) : 60)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(WholeFrameWithDevMenu)->Apply(Sizes);
BENCHMARK(Cameras)->Apply(Sizes);
BENCHMARK(BackdropRedraw)->Apply(Sizes);
BENCHMARK(StreamParticles)->Apply(Sizes);
BENCHMARK(Canvases)->Apply(Sizes);
BENCHMARK(BackdropRestore)->Apply(Sizes);
BENCHMARK(BackdropRestoreWhole)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
