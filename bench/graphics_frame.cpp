// One frame: a camera clears, draws a textured quad that fills the view and 2000 alpha-blended
// particles (the stream's per-frame load: cleared and re-emitted every frame). Arguments: target
// width, height and thread count (1280 x 720 on one thread and 1920 x 1080 on two are the
// game's budgets). FrameWithKernelSurface draws the same quad with a kernel of the kind the game
// writes (two float texture samples per pixel through the span interface) instead of a built-in
// one; FrameWithTexturedParticles draws the particles with a soft dot texture;
// FrameWithSpanSampledSurface the same kernel sampling whole spans with SampleSpan. The scene
// is bench/support/PeerScenes.h's, which the peer benchmark also draws. Time is reported in
// milliseconds per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/PeerScenes.h"
#include "engine/graphics/KernelContext.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"

using namespace engine;

namespace {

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

// The scene is shared with the peer benchmark (bench/support/PeerScenes.h).
void Frame(benchmark::State& state, const char* surfaceShader, bool texturedParticles = false) {
    bench::PeerSceneOptions options;
    options.surfaceShader = surfaceShader;
    options.texturedParticles = texturedParticles;
    bench::PeerScene scene(bench::PeerFrameKind::QuadAndParticles, static_cast<int>(state.range(0)),
                           static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), options);
    for (auto _ : state) {
        scene.EmitParticles();
        scene.Render();
        benchmark::DoNotOptimize(scene.Target().Data());
    }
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
