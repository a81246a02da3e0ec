// One frame: a camera clears, draws a textured quad that fills the view and 2000 alpha-blended
// particles (the stream's per-frame load: cleared and re-emitted every frame). Arguments: target
// width, height and thread count (1280 x 720 on one thread and 1920 x 1080 on two are the
// game's budgets). FrameWithKernelSurface draws the same quad with a kernel of the kind the game
// writes (two float texture samples per pixel through the span interface) instead of a built-in
// one; FrameWithTexturedParticles draws the particles with a soft dot texture;
// FrameWithSpanSampledSurface the same kernel sampling whole spans with SampleSpan. Time
// is reported in milliseconds per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"

using namespace engine;

namespace {

// A 256 x 256 checker texture.
std::unique_ptr<Texture2D> Checker() {
    auto texture = std::make_unique<Texture2D>(256, 256);
    std::vector<Color32> pixels(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            pixels[static_cast<std::size_t>(y) * 256 + x] = ((x / 16 + y / 16) % 2) ? Color32(230, 235, 245, 255) : Color32(90, 100, 120, 255);
    texture->SetPixels32(pixels);
    return texture;
}

int MaskId() {
    static const int id = Shader::PropertyToID("_DrawMaskTex");
    return id;
}

// The main texture darkened where the mask's red is set: a stand-in for a snow surface kernel.
void SurfaceKernel(const KernelContext& context, const FragmentSpan& span) {
    const Texture* main = context.mainTexture;
    const Texture* mask = context.GetTexture(MaskId());
    for (int i = 0; i < span.count; ++i) {
        const Color c = SampleOrWhite(main, span.u[i], span.v[i]);
        const float melt = mask != nullptr ? mask->Sample(span.u[i], span.v[i]).r : 0.0f;
        span.out[i] = Color(c.r * (1.0f - 0.5f * melt), c.g * (1.0f - 0.5f * melt), c.b, 1.0f);
    }
}

// The same, sampling each span at once with SampleSpan.
void SpanSurfaceKernel(const KernelContext& context, const FragmentSpan& span) {
    static thread_local std::vector<Color> main, mask;
    if (static_cast<int>(main.size()) < span.count) {
        main.resize(static_cast<std::size_t>(span.count));
        mask.resize(static_cast<std::size_t>(span.count));
    }
    SampleSpan(context.mainTexture, span.count, span.u, span.v, main.data());
    SampleSpan(context.GetTexture(MaskId()), span.count, span.u, span.v, mask.data());
    for (int i = 0; i < span.count; ++i) {
        const float melt = mask[static_cast<std::size_t>(i)].r;
        const Color c = main[static_cast<std::size_t>(i)];
        span.out[i] = Color(c.r * (1.0f - 0.5f * melt), c.g * (1.0f - 0.5f * melt), c.b, 1.0f);
    }
}

const ShaderRegistration surface("Bench/Surface", {{{SurfaceKernel, BlendMode::Opaque, true, true, CullMode::Back}}, {}});
const ShaderRegistration spanSurface("Bench/SpanSurface",
                                     {{{SpanSurfaceKernel, BlendMode::Opaque, true, true, CullMode::Back}}, {}});

void Frame(benchmark::State& state, const char* surfaceShader, bool texturedParticles = false) {
    HeadlessRunner runner;
    Graphics::SetThreadCount(static_cast<int>(state.range(2)));
    RenderTexture target(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 24);
    SceneObject* eye = SceneObject::Create("eye");
    eye->transform()->SetPosition(Vector3(0, 0, -10));
    Camera* camera = eye->AddComponent<Camera>();
    camera->SetTargetTexture(&target);
    camera->SetFieldOfView(60.0f);

    auto texture = Checker();
    Mesh quad;
    quad.SetQuad(40.0f, 24.0f);  // wider than the view at distance 10
    Material quadMaterial(Shader::Find(surfaceShader));
    quadMaterial.SetMainTexture(texture.get());
    RenderTexture mask(512, 512);
    mask.Clear(false, true, Color(0.5f, 0, 0, 0));
    quadMaterial.SetTexture(MaskId(), &mask);
    SceneObject* field = SceneObject::Create("field");
    field->AddComponent<MeshFilter>()->SetSharedMesh(&quad);
    field->AddComponent<MeshRenderer>()->SetSharedMaterial(&quadMaterial);

    // The stream: 511 points of an arch, 2000 particles born on them each frame.
    Mesh curve;
    std::vector<Vector3> points;
    for (int i = 0; i <= 510; ++i) {
        const float t = static_cast<float>(i) / 510.0f;
        points.emplace_back(-4.0f + 8.0f * t, -3.0f + 4.0f * std::sin(t * 3.14159265f), -2.0f);
    }
    curve.SetVertices(points);
    Material particleMaterial(Shader::Find("Particles/Alpha Blended"));
    particleMaterial.SetColor(Color(1.0f, 0.85f, 0.3f, 0.6f));
    // A soft round dot, as the stream's particles are drawn with.
    Texture2D dot(32, 32);
    std::vector<Color32> dotPixels;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float dx = (static_cast<float>(x) - 15.5f) / 16.0f, dy = (static_cast<float>(y) - 15.5f) / 16.0f;
            const float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            dotPixels.emplace_back(255, 255, 255, static_cast<std::uint8_t>(a * 255.0f));
        }
    dot.SetPixels32(dotPixels);
    if (texturedParticles) particleMaterial.SetMainTexture(&dot);
    SceneObject* jet = SceneObject::Create("jet");
    ParticleSystem* particles = jet->AddComponent<ParticleSystem>();
    particles->SetSharedMaterial(&particleMaterial);
    particles->Settings().playOnAwake = false;
    particles->Settings().maxParticles = 2000;
    particles->Settings().shape = ParticleShape::MeshVertices;
    particles->SetShapeMesh(&curve);

    EmitParams params;
    params.applyShapeToPosition = true;
    for (auto _ : state) {
        particles->Clear();
        for (int i = 0; i < 2000; ++i) {
            params.position = Vector3(0.05f * static_cast<float>(i % 5), 0.0f, 0.0f);
            params.startSize = 0.2f + 0.0001f * static_cast<float>(i % 1000);
            particles->Emit(params, 1);
        }
        camera->Render();
        benchmark::DoNotOptimize(target.Data());
    }
    Graphics::SetThreadCount(1);
}

void FrameWithQuadAndParticles(benchmark::State& state) { Frame(state, "Unlit/Texture"); }
void FrameWithTexturedParticles(benchmark::State& state) { Frame(state, "Unlit/Texture", true); }
void FrameWithKernelSurface(benchmark::State& state) { Frame(state, "Bench/Surface"); }
void FrameWithSpanSampledSurface(benchmark::State& state) { Frame(state, "Bench/SpanSurface"); }

}  // namespace

BENCHMARK(FrameWithQuadAndParticles)
    ->Args({1280, 720, 1})
    ->Args({1280, 720, 4})
    ->Args({1280, 720, 8})
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(FrameWithTexturedParticles)->Args({1280, 720, 1})->Args({1920, 1080, 2})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FrameWithKernelSurface)->Args({1280, 720, 1})->Args({1920, 1080, 2})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FrameWithSpanSampledSurface)->Args({1280, 720, 1})->Args({1920, 1080, 2})->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
