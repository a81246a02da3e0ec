// A blit through a brush-like kernel over a 1024 x 1024 render texture: every pixel samples the
// source and adds a stroke from the distance to a segment, as the snow canvas does per stroke.
// Time is reported in milliseconds per blit; the thread count is the benchmark's argument.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/HeadlessRunner.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"

using namespace engine;

namespace {

int BrushPosId() {
    static const int id = Shader::PropertyToID("_BrushPos");
    return id;
}
int BrushSizeId() {
    static const int id = Shader::PropertyToID("_BrushSize");
    return id;
}

// Source plus red where the pixel lies within _BrushSize of the segment (z, w) -> (x, y).
void BrushKernel(const KernelContext& context, const FragmentSpan& span) {
    const Vector4 segment = context.GetVector(BrushPosId());
    const float radius = context.GetFloat(BrushSizeId());
    const float ax = segment.z, ay = segment.w, dx = segment.x - ax, dy = segment.y - ay;
    const float lengthSquared = dx * dx + dy * dy;
    const Texture* source = context.mainTexture;
    for (int i = 0; i < span.count; ++i) {
        const float px = span.u[i] - ax, py = span.v[i] - ay;
        float t = lengthSquared > 0.0f ? (px * dx + py * dy) / lengthSquared : 0.0f;
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        const float ex = px - dx * t, ey = py - dy * t;
        const float inside = ex * ex + ey * ey <= radius * radius ? 1.0f : 0.0f;
        Color c = SampleOrWhite(source, span.u[i], span.v[i]);
        c.r = c.r + inside > 1.0f ? 1.0f : c.r + inside;
        span.out[i] = c;
    }
}

const ShaderRegistration brush("Bench/Brush", {{{BrushKernel, BlendMode::Opaque, false, false, CullMode::Off}}, {}});

void BlitThroughKernel(benchmark::State& state) {
    HeadlessRunner runner;
    Graphics::SetThreadCount(static_cast<int>(state.range(0)));
    RenderTexture canvas(1024, 1024);
    canvas.Create();
    Material material(Shader::Find("Bench/Brush"));
    material.SetFloat(BrushSizeId(), 0.02f);
    float step = 0.0f;
    for (auto _ : state) {
        step += 0.001f;
        material.SetVector(BrushPosId(), Vector4(0.5f + step, 0.5f, 0.5f, 0.5f - step));
        RenderTexture* temporary = RenderTexture::GetTemporary(1024, 1024);
        Graphics::Blit(&canvas, temporary);
        Graphics::Blit(temporary, &canvas, &material, 0);
        RenderTexture::ReleaseTemporary(temporary);
        benchmark::DoNotOptimize(canvas.Data());
    }
    RenderTexture::ReleaseAllTemporary();
    Graphics::SetThreadCount(1);
}

}  // namespace

BENCHMARK(BlitThroughKernel)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
