// The snow canvas's two costs: one measuring pass and one stroke into both paintings.
//
// MeasurePass: one frame of a 0.5 s fixed step, so the measuring task runs once per frame, on a
// canvas of the given size with the shipped star drawing; IdleFrame is the same frame with the
// measuring task stopped, so the pass costs the difference. Stroke: one UpdateProgress (a short
// segment into the melt mask and the coverage painting); arguments: canvas size and brush
// diameter in pixels (the coverage brush 1.2 times as wide), so equal brushes on both canvas
// sizes show whether the cost follows the brush or the canvas. Milliseconds, one thread.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/DataFolders.h"
#include "game/Config.h"
#include "game/Snow.h"
#include "game/SnowShaders.h"

namespace {

// A read-only data folder holding only a Config asset with the given brush sizes.
class BrushConfig {
public:
    BrushConfig(float draw, float progress) {
        char pattern[] = "/tmp/snowpaint-bench-XXXXXX";
        folder = mkdtemp(pattern);
        std::filesystem::create_directories(folder / "Resources");
        std::ofstream(folder / "Resources/Config.json")
            << R"({"type": "Snowpaint.Configuration.Config", "fields": {"drawBrushSize": )" << draw
            << R"(, "progressBrushSize": )" << progress << "}}";
        engine::DataFolders::SetReadOnlyDataFolder(folder);
        Snowpaint::Configuration::Config::Init();
    }
    ~BrushConfig() {
        engine::DataFolders::Reset();
        std::filesystem::remove_all(folder);
    }

private:
    std::filesystem::path folder;
};

// A snow field of a size x size canvas with the shipped star, set up for level 0.
class SnowScene {
public:
    explicit SnowScene(int size) {
        const std::string drawings = std::string(SNOWPAINT_SOURCE_DIR) + "/assets/drawings/";
        // The asset store owns what LoadFromFile returns; the scene only points at it.
        dotted = engine::Texture2D::LoadFromFile(drawings + "01_star_lineart.png");
        solid = engine::Texture2D::LoadFromFile(drawings + "01_star_shape.png");
        normalMap = std::make_unique<engine::Texture2D>(size, size, engine::TextureFormat::RGBA32, false);
        surface = std::make_unique<engine::Material>(engine::Shader::Find(Snowpaint::SnowShaders::Surface));
        surface->SetTexture("_NormalMap", normalMap.get());
        engine::SceneObject* object = engine::SceneObject::Create("Snow");
        object->SetActive(false);
        object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(surface.get());
        object->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 1});
        snow = object->AddComponent<Snowpaint::Snow>();
        snow->drawShader = engine::Shader::Find(Snowpaint::SnowShaders::Brush);
        snow->dottedLinearts.emplace_back(dotted);
        snow->solidLinearts.emplace_back(solid);
        object->SetActive(true);
        snow->Init(0, false);
    }

    Snowpaint::Snow* snow = nullptr;

private:
    engine::Texture2D* dotted = nullptr;   // owned by the asset store
    engine::Texture2D* solid = nullptr;    // owned by the asset store
    std::unique_ptr<engine::Texture2D> normalMap;
    std::unique_ptr<engine::Material> surface;
};

// One frame of half a second; with the measure running unless `measuring` is false.
void MeasureFrames(benchmark::State& state, bool measuring) {
    engine::HeadlessRunner runner(0.5);
    engine::Time::SetMaximumDeltaTime(1.0f);
    engine::Graphics::SetThreadCount(1);
    const int size = static_cast<int>(state.range(0));
    BrushConfig config(0.05f, 0.06f);
    SnowScene scene(size);
    for (int i = 0; i < 40; ++i)  // some coverage to count
        scene.snow->UpdateProgress({-0.6f + 0.03f * i, 0.2f, 0.0f}, engine::Vector3{-0.63f + 0.03f * i, 0.2f, 0.0f});
    if (!measuring) scene.snow->StopAllTasks();
    runner.Step(1);
    for (auto _ : state) {
        runner.Step(1);
        benchmark::DoNotOptimize(scene.snow->Progress());
    }
    if (measuring && scene.snow->Progress() <= 0.0f) state.SkipWithError("the measure saw no coverage");
    engine::RenderTexture::ReleaseAllTemporary();
}

void MeasurePass(benchmark::State& state) { MeasureFrames(state, true); }
void IdleFrame(benchmark::State& state) { MeasureFrames(state, false); }

// One short segment per iteration, sweeping across the field and back.
void Stroke(benchmark::State& state) {
    engine::HeadlessRunner runner;
    engine::Graphics::SetThreadCount(1);
    const int size = static_cast<int>(state.range(0));
    const float diameter = static_cast<float>(state.range(1)) / static_cast<float>(size);
    BrushConfig config(diameter, diameter * 1.2f);
    SnowScene scene(size);
    float x = -0.8f, dx = 0.01f;
    for (auto _ : state) {
        const engine::Vector3 previous(x, 0.1f, 0.0f);
        x += dx;
        if (x > 0.8f || x < -0.8f) dx = -dx;
        scene.snow->UpdateProgress({x, 0.1f, 0.0f}, previous);
        benchmark::DoNotOptimize(scene.snow->MaskTexture());
    }
    engine::RenderTexture::ReleaseAllTemporary();
}

}  // namespace

BENCHMARK(MeasurePass)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(IdleFrame)->Arg(512)->Unit(benchmark::kMillisecond);
BENCHMARK(Stroke)->Args({512, 32})->Args({512, 128})->Args({2048, 32})->Args({2048, 128})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
