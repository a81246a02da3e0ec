// The integer span kernels at each instruction-set level on a full-screen ground plane in
// perspective (tilted away to far off, rolled a little so every row steps both texture axes, a
// 256 x 256 repeating bilinear texture: the snow field's case).
//
// GroundPlaneSampling: the bilinear kernel alone over the plane's straight runs (precomputed as
// the rasterizer makes them); GroundPlaneDraw: the whole draw through the rasterizer on one
// thread (set-up, exact ends of runs, sampling, writing); GroundPlaneBlend: the same draw alpha
// blended and tinted. Arguments: width, height and level (0 portable, 1 SSE2, 2 AVX2; a level
// this machine lacks is skipped). Reported as time per frame and per pixel (per_px).
//
// SpriteRows: the stream's case, 2000 small point-sampled sprites of a 64 x 64 soft dot (4 to 28
// pixels wide, 12 on average, tinted and alpha blended) through the sprite row kernel alone;
// SpriteDraw: the same sprites as quads through the rasterizer on one thread (set-up, binning,
// rows). Argument: level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Rasterizer.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/SpanFill.h"
#include "engine/graphics/SpanKernels.h"
#include "engine/graphics/Texture2D.h"

using namespace engine;

namespace {

// A grainy 256 x 256 snow-like texture.
std::unique_ptr<Texture2D> Grain() {
    auto texture = std::make_unique<Texture2D>(256, 256);
    std::vector<Color32> pixels(256 * 256);
    std::uint32_t seed = 12345;
    for (Color32& p : pixels) {
        seed = seed * 1664525u + 1013904223u;
        const std::uint8_t v = static_cast<std::uint8_t>(200 + (seed >> 27));
        p = Color32(v, v, static_cast<std::uint8_t>(v + 20 > 255 ? 255 : v + 20), 255);
    }
    texture->SetPixels32(pixels);
    texture->SetWrapMode(TextureWrapMode::Repeat);
    return texture;
}

// The plane's four clip-space corners: near at the bottom (w 1), far at the top (w 24), rolled
// by 8 degrees, larger than the view so it covers every pixel; the texture repeats 8 x 24 times.
void GroundPlane(ClipVertex* quad) {
    const float w[4] = {1.0f, 24.0f, 24.0f, 1.0f};
    const float xs[4] = {-2.5f, -3.5f, 3.5f, 2.5f}, ys[4] = {-1.8f, 1.8f, 1.8f, -1.8f};
    const float us[4] = {0.0f, 0.0f, 8.0f, 8.0f}, vs[4] = {0.0f, 24.0f, 24.0f, 0.0f};
    const float roll = 8.0f * 3.14159265f / 180.0f, c = std::cos(roll), s = std::sin(roll);
    for (int k = 0; k < 4; ++k) {
        const float x = xs[k] * c - ys[k] * s, y = xs[k] * s + ys[k] * c;
        quad[k].position = Vector4(x * w[k], y * w[k], 0.5f * w[k], w[k]);
        quad[k].u = us[k];
        quad[k].v = vs[k];
        quad[k].color = Color::white();
    }
}

// Makes the benchmark's level the one in use; false (and the benchmark skipped) when missing.
bool UseLevel(benchmark::State& state) {
    const auto level = static_cast<spanfill::SimdLevel>(state.range(2));
    if (spanfill::UseSimdLevel(level)) return true;
    state.SkipWithError("this machine lacks the level");
    return false;
}

// Time per pixel (seconds, printed with an SI prefix: 2.5n is 2.5 ns) from the pixels drawn per
// iteration.
void CountPixels(benchmark::State& state, double pixels) {
    state.counters["per_px"] =
        benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One straight run of the plane: where it starts in the texture and how it steps.
struct Run {
    std::int64_t x, dx, y, dy;
    int count;
};

// The plane's runs as the rasterizer's perspective path cuts them: exact texel positions every
// 16 pixels (fewer near the horizon), straight between.
std::vector<Run> PlaneRuns(int width, int height, const spanfill::TexelSource& texture) {
    // u/w, v/w and 1/w as planes over the screen from three of the corners.
    ClipVertex quad[4];
    GroundPlane(quad);
    float sx[3], sy[3], iw[3], uw[3], vw[3];
    for (int k = 0; k < 3; ++k) {
        const Vector4& p = quad[k].position;
        iw[k] = 1.0f / p.w;
        sx[k] = (p.x * iw[k] * 0.5f + 0.5f) * static_cast<float>(width);
        sy[k] = (p.y * iw[k] * 0.5f + 0.5f) * static_cast<float>(height);
        uw[k] = quad[k].u * iw[k];
        vw[k] = quad[k].v * iw[k];
    }
    const float det = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
    auto plane = [&](const float* f, float x, float y) {
        const float dx = ((f[1] - f[0]) * (sy[2] - sy[0]) - (f[2] - f[0]) * (sy[1] - sy[0])) / det;
        const float dy = ((f[2] - f[0]) * (sx[1] - sx[0]) - (f[1] - f[0]) * (sx[2] - sx[0])) / det;
        return f[0] + dx * (x - sx[0]) + dy * (y - sy[0]);
    };
    std::vector<Run> runs;
    const float tw = static_cast<float>(texture.width), th = static_cast<float>(texture.height);
    for (int row = 0; row < height; ++row) {
        const float py = static_cast<float>(row) + 0.5f;
        auto exact = [&](float px, std::int64_t& x, std::int64_t& y) {
            const float w = 1.0f / plane(iw, px, py);
            x = spanfill::ToFixed(plane(uw, px, py) * w * tw - 0.5f);
            y = spanfill::ToFixed(plane(vw, px, py) * w * th - 0.5f);
        };
        std::int64_t xA = 0, yA = 0;
        exact(0.5f, xA, yA);
        for (int start = 0; start < width; start += 16) {
            const int n = width - start < 16 ? width - start : 16;
            std::int64_t xB = 0, yB = 0;
            exact(static_cast<float>(start + n) + 0.5f, xB, yB);
            runs.push_back({xA, (xB - xA) / n, yA, (yB - yA) / n, n});
            xA = xB;
            yA = yB;
        }
    }
    return runs;
}

void GroundPlaneSampling(benchmark::State& state) {
    if (!UseLevel(state)) return;
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    auto texture = Grain();
    spanfill::TexelSource source;
    source.Bind(texture.get());
    const std::vector<Run> runs = PlaneRuns(width, height, source);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width));
    const spanfill::SpanKernels& kernels = spanfill::ActiveSpanKernels();
    for (auto _ : state) {
        int column = 0;
        for (const Run& run : runs) {
            column = column + run.count > width ? 0 : column;
            kernels.bilinear(source, run.x, run.dx, run.y, run.dy, run.count, out.data() + column);
            column += run.count;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    CountPixels(state, static_cast<double>(width) * height);
    spanfill::UseSimdLevel(spanfill::BestSimdLevel());
}

// The plane drawn through the rasterizer with shader `shaderName` and tint.
void Draw(benchmark::State& state, const char* shaderName, Color tint) {
    if (!UseLevel(state)) return;
    HeadlessRunner runner;
    Graphics::SetThreadCount(1);
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    RenderTexture target(width, height, 0);
    target.Create();
    target.Clear(false, true, Color(0.2f, 0.3f, 0.4f, 1.0f));
    auto texture = Grain();
    Material material(Shader::Find(shaderName));
    material.SetMainTexture(texture.get());
    material.SetColor(tint);
    ClipVertex quad[4];
    GroundPlane(quad);
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    const ShaderPass& pass = *material.GetShader()->Pass(0);
    for (auto _ : state) {
        const KernelContext context(&material, nullptr);
        Rasterizer::DrawTriangles(target, Viewport{0, 0, width, height}, pass, context, quad, 4, indices, 6);
        benchmark::ClobberMemory();
    }
    CountPixels(state, static_cast<double>(width) * height);
    spanfill::UseSimdLevel(spanfill::BestSimdLevel());
}

void GroundPlaneDraw(benchmark::State& state) { Draw(state, "Unlit/Texture", Color::white()); }
void GroundPlaneBlend(benchmark::State& state) { Draw(state, "Particles/Alpha Blended", Color(1.0f, 0.9f, 0.8f, 0.7f)); }

// A 64 x 64 dot: opaque centre, soft edge, transparent corners.
std::unique_ptr<Texture2D> SoftDot() {
    auto texture = std::make_unique<Texture2D>(64, 64);
    std::vector<Color32> pixels(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float dx = (static_cast<float>(x) - 31.5f) / 32.0f, dy = (static_cast<float>(y) - 31.5f) / 32.0f;
            const float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            pixels[static_cast<std::size_t>(y) * 64 + x] = Color32(255, 255, 255, static_cast<std::uint8_t>(a * 255.0f));
        }
    texture->SetPixels32(pixels);
    texture->SetFilterMode(FilterMode::Point);
    return texture;
}

// Sprite boxes in a 1280 x 720 target, 4 to 28 pixels on a side, 12 on average.
struct SpriteBox {
    int x, y, size;
};
std::vector<SpriteBox> SpriteBoxes() {
    std::vector<SpriteBox> boxes;
    std::uint32_t seed = 99;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 2000; ++i) {
        const int size = 4 + static_cast<int>((next() >> 8) % 17) + static_cast<int>((next() >> 8) % 9);  // peaks near 16
        boxes.push_back({static_cast<int>((next() >> 8) % (1280 - 32)), static_cast<int>((next() >> 8) % (720 - 32)), size - 4});
    }
    return boxes;
}

void SpriteRows(benchmark::State& state) {
    if (!UseLevel(state)) return;
    auto texture = SoftDot();
    spanfill::TexelSource source;
    source.Bind(texture.get());
    const std::vector<SpriteBox> boxes = SpriteBoxes();
    std::vector<Color32> target(1280 * 720, Color32(200, 210, 230, 255));
    std::vector<std::int32_t> columns(64), rowOffsets(64);
    const spanfill::SpanKernels& kernels = spanfill::ActiveSpanKernels();
    double pixels = 0.0;
    for (const SpriteBox& box : boxes) pixels += static_cast<double>(box.size) * box.size;
    for (auto _ : state) {
        for (const SpriteBox& box : boxes) {
            const std::int64_t step = (std::int64_t{64} << 16) / std::max(1, box.size);
            for (int i = 0; i < box.size; ++i) {
                columns[static_cast<std::size_t>(i)] = static_cast<std::int32_t>((step * i) >> 16);
                rowOffsets[static_cast<std::size_t>(i)] = columns[static_cast<std::size_t>(i)] * 64;
            }
            spanfill::SpriteBlock block;
            block.target = target.data() + static_cast<std::size_t>(box.y) * 1280 + box.x;
            block.stride = 1280;
            block.texels = source.texels;
            block.columns = columns.data();
            block.rowOffsets = rowOffsets.data();
            block.count = block.rows = box.size;
            block.tint = spanfill::Bits(Color32(255, 200, 40, 128));
            kernels.spriteAlpha(block);
        }
        benchmark::ClobberMemory();
    }
    CountPixels(state, pixels);
    spanfill::UseSimdLevel(spanfill::BestSimdLevel());
}

void SpriteDraw(benchmark::State& state) {
    if (!UseLevel(state)) return;
    HeadlessRunner runner;
    Graphics::SetThreadCount(1);
    RenderTexture target(1280, 720, 0);
    target.Create();
    target.Clear(false, true, Color(0.8f, 0.85f, 0.9f, 1.0f));
    auto texture = SoftDot();
    Material material(Shader::Find("Particles/Alpha Blended"));
    material.SetMainTexture(texture.get());
    std::vector<ClipVertex> quads;
    double pixels = 0.0;
    const Color tints[3] = {Color(1.0f, 0.80f, 0.20f, 0.5f), Color(1.0f, 0.72f, 0.12f, 0.55f), Color(1.0f, 0.88f, 0.42f, 0.45f)};
    int k = 0;
    for (const SpriteBox& box : SpriteBoxes()) {
        const float x0 = static_cast<float>(box.x) / 640.0f - 1.0f, x1 = static_cast<float>(box.x + box.size) / 640.0f - 1.0f;
        const float y0 = static_cast<float>(box.y) / 360.0f - 1.0f, y1 = static_cast<float>(box.y + box.size) / 360.0f - 1.0f;
        const float xs[4] = {x0, x0, x1, x1}, ys[4] = {y0, y1, y1, y0}, us[4] = {0, 0, 1, 1}, vs[4] = {0, 1, 1, 0};
        for (int c = 0; c < 4; ++c) quads.push_back({Vector4(xs[c], ys[c], 0.5f, 1.0f), us[c], vs[c], tints[k % 3]});
        ++k;
        pixels += static_cast<double>(box.size) * box.size;
    }
    const ShaderPass& pass = *material.GetShader()->Pass(0);
    for (auto _ : state) {
        const KernelContext context(&material, nullptr);
        Rasterizer::DrawQuads(target, Viewport{0, 0, 1280, 720}, pass, context, quads.data(), static_cast<int>(quads.size()) / 4);
        benchmark::ClobberMemory();
    }
    CountPixels(state, pixels);
    spanfill::UseSimdLevel(spanfill::BestSimdLevel());
}

void Levels(benchmark::internal::Benchmark* b) {
    for (int level = 0; level <= 2; ++level) b->Args({0, 0, level});
    b->Unit(benchmark::kMicrosecond);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int level = 0; level <= 2; ++level) {
        b->Args({1280, 720, level});
        b->Args({1920, 1080, level});
    }
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(GroundPlaneSampling)->Apply(Sizes);
BENCHMARK(GroundPlaneDraw)->Apply(Sizes);
BENCHMARK(GroundPlaneBlend)->Apply(Sizes);
BENCHMARK(SpriteRows)->Apply(Levels);
BENCHMARK(SpriteDraw)->Apply(Levels);

BENCHMARK_MAIN();
