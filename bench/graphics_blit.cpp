// Blits as the snow canvas makes them.
//
// BlitThroughKernel: a 1024 x 1024 copy to a temporary and back through a brush-like kernel
// that declares no bounds (every pixel samples the source and adds a stroke from the distance
// to a segment); argument: thread count. PlainBlit: a same-size copy. StrokeSequence: the
// canvas's stroke into two paintings through one temporary, with a brush that declares its
// bounds; arguments: canvas size and brush radius in pixels, one thread. ReadBack: the
// measuring read of a canvas into a CPU texture and its pixels as floats. Milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "engine/core/HeadlessRunner.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"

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

// The segment's box grown by the radius.
PixelRect BrushBounds(const KernelContext& context, int width, int height) {
    const Vector4 p = context.GetVector(BrushPosId());
    const float r = context.GetFloat(BrushSizeId());
    return PixelRect::FromUv(std::min(p.x, p.z) - r, std::min(p.y, p.w) - r, std::max(p.x, p.z) + r,
                             std::max(p.y, p.w) + r, width, height);
}

const ShaderRegistration brush("Bench/Brush", {{{BrushKernel, BlendMode::Opaque, false, false, CullMode::Off}}, {}});
const ShaderRegistration boundedBrush("Bench/BoundedBrush",
                                      {{{BrushKernel, BlendMode::Opaque, false, false, CullMode::Off, BrushBounds}}, {}});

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

// A same-size plain copy into another render texture.
void PlainBlit(benchmark::State& state) {
    HeadlessRunner runner;
    RenderTexture source(1024, 1024), target(1024, 1024);
    source.Create();
    target.Create();
    for (auto _ : state) {
        Graphics::Blit(&source, &target);
        benchmark::DoNotOptimize(target.Data());  // a write: the copy is really made
    }
}

// Both paintings of the canvas take one short stroke each through one temporary.
void StrokeSequence(benchmark::State& state) {
    HeadlessRunner runner;
    const int size = static_cast<int>(state.range(0));
    const float radius = static_cast<float>(state.range(1)) / static_cast<float>(size);
    RenderTexture mask(size, size), coverage(size, size);
    mask.Create();
    coverage.Create();
    Material draw(Shader::Find("Bench/BoundedBrush")), progress(Shader::Find("Bench/BoundedBrush"));
    draw.SetFloat(BrushSizeId(), radius);
    progress.SetFloat(BrushSizeId(), radius * 0.5f);
    float step = 0.0f;
    for (auto _ : state) {
        step = step > 0.4f ? 0.0f : step + 0.002f;
        const Vector4 segment(0.3f + step, 0.5f, 0.3f + step - 0.004f, 0.5f);
        draw.SetVector(BrushPosId(), segment);
        progress.SetVector(BrushPosId(), segment);
        RenderTexture* temporary = RenderTexture::GetTemporary(size, size);
        for (auto [painting, material] : {std::pair{&mask, &draw}, {&coverage, &progress}}) {
            temporary->DiscardContents();
            Graphics::Blit(painting, temporary);
            painting->DiscardContents();
            Graphics::Blit(temporary, painting, material, 0);
        }
        RenderTexture::ReleaseTemporary(temporary);
        benchmark::DoNotOptimize(mask.Row(size / 2));
        benchmark::DoNotOptimize(coverage.Row(size / 2));
    }
    RenderTexture::ReleaseAllTemporary();
}

// ReadPixels of the whole canvas, Apply, then every pixel as floats (argument 1: into a kept
// buffer, 0: a new vector each time).
void ReadBack(benchmark::State& state) {
    HeadlessRunner runner;
    const int size = static_cast<int>(state.range(0));
    RenderTexture coverage(size, size);
    coverage.Create();
    Texture2D read(size, size, TextureFormat::RGBA32, false);
    const bool reuse = state.range(1) != 0;
    std::vector<Color> kept;
    for (auto _ : state) {
        RenderTexture::SetActive(&coverage);
        read.ReadPixels(Rect(0, 0, static_cast<float>(size), static_cast<float>(size)), 0, 0);
        read.Apply();
        RenderTexture::SetActive(nullptr);
        if (reuse) {
            read.GetPixels(kept);
            benchmark::DoNotOptimize(kept.data());
        } else {
            std::vector<Color> pixels = read.GetPixels();
            benchmark::DoNotOptimize(pixels.data());
        }
    }
}

}  // namespace

BENCHMARK(BlitThroughKernel)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainBlit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StrokeSequence)->Args({512, 8})->Args({512, 32})->Args({2048, 8})->Args({2048, 32})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadBack)->Args({512, 0})->Args({512, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
