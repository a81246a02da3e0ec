// Our renderer beside OpenGL ES 2 on Mesa's llvmpipe, drawing the same frames in one run.
//
// Two frames (bench/support/PeerScenes.h): the graphics frame benchmark's (clear, full-screen
// textured quad, 2000 particles) and a tilted textured ground (perspective quad at about one
// texel per pixel, bilinear, and 300 small textured alpha-blended particles). Arguments:
// width, height and threads: our worker pool and llvmpipe's LP_NUM_THREADS get the same
// count. Each iteration times our camera drawing one frame into its render texture; after
// every kBlock of them, llvmpipe draws as many frames of the same scene (vertices, texels and
// states) into a framebuffer object, each read back with glReadPixels. Every frame on either
// side emits its particles anew first; the emission is not timed, building the particle quads
// is. Before timing, both pictures of the first frame are compared; the benchmark stops with
// an error when they differ (a mean channel difference over kMostMeanLevels, or more than
// kMostFarPercent of the pixels apart by more than kFarLevels in a channel), or when the
// driver is not llvmpipe or runs another number of threads.
//
// Counters: ours_ms and llvmpipe_ms (mean time a frame), ratio (ours / llvmpipe),
// diff_levels (the pictures' mean channel difference, 0..255), far_pixels_pct (the share of
// pixels apart by more than kFarLevels) and lp_threads. The iteration time is ours; every run
// draws kFrames frames. With SNOWPAINT_PEER_PICTURES=DIR both first frames are written there
// as PNG files.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/GlesPeer.h"
#include "bench/support/PeerScenes.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"

using bench::GlesPeer;
using bench::PeerFrame;
using bench::PeerFrameKind;
using bench::PeerScene;

namespace {

constexpr double kMostMeanLevels = 2.0;   // mean channel difference the pictures may have
constexpr int kFarLevels = 16;            // a pixel this far apart in a channel is a different pixel
constexpr double kMostFarPercent = 0.1;   // share of such pixels allowed, in %

// Frames per run. A fixed count keeps repetitions comparable: with timings this noisy, a
// count found anew for every repetition differs between them, which the aggregates refuse.
constexpr int kFrames = 40;
// Frames drawn by one renderer before the other takes its turn: long enough for each to run
// with its own data in the caches, as it would in a game, short enough that both see the
// same state of a shared machine.
constexpr int kBlock = 10;
static_assert(kFrames % kBlock == 0, "both renderers draw the same number of frames");

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

// How far two pictures are apart.
struct PictureDifference {
    double meanLevels = 255.0;   // mean absolute channel difference, 0..255
    double farPercent = 100.0;   // pixels with a channel more than kFarLevels apart, in %
};

// Ours against the read-back RGBA bytes (both bottom row first).
PictureDifference Compare(const engine::RenderTexture& ours, const std::vector<std::uint8_t>& theirs) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(ours.Data());
    const std::size_t pixels = static_cast<std::size_t>(ours.Width()) * ours.Height();
    PictureDifference difference;
    if (theirs.size() != pixels * 4 || pixels == 0) return difference;
    std::uint64_t sum = 0, far = 0;
    for (std::size_t p = 0; p < pixels; ++p) {
        int largest = 0;
        for (std::size_t c = p * 4; c < p * 4 + 4; ++c) {
            const int apart = bytes[c] > theirs[c] ? bytes[c] - theirs[c] : theirs[c] - bytes[c];
            sum += static_cast<std::uint64_t>(apart);
            largest = apart > largest ? apart : largest;
        }
        if (largest > kFarLevels) ++far;
    }
    difference.meanLevels = static_cast<double>(sum) / static_cast<double>(pixels * 4);
    difference.farPercent = 100.0 * static_cast<double>(far) / static_cast<double>(pixels);
    return difference;
}

// Writes RGBA bytes (bottom row first) as a PNG file.
void SavePicture(const std::string& path, int width, int height, const std::uint8_t* bytes) {
    engine::Texture2D picture(width, height);
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = engine::Color32(bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3]);
    picture.SetPixels32(pixels);
    const std::vector<std::uint8_t> png = picture.EncodeToPNG();
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// Both pictures of the first frame, when SNOWPAINT_PEER_PICTURES names a folder.
void SavePictures(const PeerScene& scene, const GlesPeer& peer, int threads) {
    const char* folder = std::getenv("SNOWPAINT_PEER_PICTURES");
    if (folder == nullptr || *folder == '\0') return;
    const engine::RenderTexture& ours = scene.Target();
    const std::string stem = std::string(folder) + "/" + scene.Name() + "_" + std::to_string(ours.Width()) + "x" +
                             std::to_string(ours.Height()) + "x" + std::to_string(threads);
    SavePicture(stem + "_ours.png", ours.Width(), ours.Height(), reinterpret_cast<const std::uint8_t*>(ours.Data()));
    SavePicture(stem + "_llvmpipe.png", ours.Width(), ours.Height(), peer.Pixels().data());
}

void SideBySide(benchmark::State& state, PeerFrameKind kind) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const int threads = static_cast<int>(state.range(2));
    PeerScene scene(kind, width, height, threads);
    PeerFrame frame;
    std::unique_ptr<GlesPeer> peer;
    try {
        peer = std::make_unique<GlesPeer>(width, height, threads);
        const int running = GlesPeer::RunningRasterizerThreads();
        if (running != threads) {
            const std::string message =
                "llvmpipe runs " + std::to_string(running) + " threads, not " + std::to_string(threads);
            state.SkipWithError(message.c_str());
            return;
        }
        state.counters["lp_threads"] = running;
        scene.EmitParticles();
        scene.Render();
        scene.Describe(frame);
        peer->Prepare(frame);
        peer->Draw(frame);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    SavePictures(scene, *peer, threads);
    const PictureDifference difference = Compare(scene.Target(), peer->Pixels());
    state.counters["diff_levels"] = difference.meanLevels;
    state.counters["far_pixels_pct"] = difference.farPercent;
    if (difference.meanLevels > kMostMeanLevels || difference.farPercent > kMostFarPercent) {
        state.SkipWithError(("the pictures differ (" + std::to_string(difference.meanLevels) + " levels on average, " +
                             std::to_string(difference.farPercent) + " % of pixels by more than " +
                             std::to_string(kFarLevels) + "): the comparison would not be fair")
                                .c_str());
        return;
    }

    double ours = 0.0, theirs = 0.0;
    int drawn = 0, theirFrames = 0;
    for (auto _ : state) {
        scene.EmitParticles();
        const Clock::time_point start = Clock::now();
        scene.Render();
        benchmark::DoNotOptimize(scene.Target().Data());
        const Clock::time_point end = Clock::now();
        ours += Milliseconds(end - start);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (++drawn % kBlock != 0) continue;
        // The same number of frames through llvmpipe, each with its own particles.
        try {
            for (int k = 0; k < kBlock; ++k, ++theirFrames) {
                scene.EmitParticles();
                const Clock::time_point theirStart = Clock::now();
                scene.UpdateDescription(frame);
                peer->Draw(frame);
                benchmark::DoNotOptimize(peer->Pixels().data());
                theirs += Milliseconds(Clock::now() - theirStart);
            }
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
    if (drawn > 0 && theirFrames > 0) {
        const double ourFrame = ours / drawn, theirFrame = theirs / theirFrames;
        state.counters["ours_ms"] = ourFrame;
        state.counters["llvmpipe_ms"] = theirFrame;
        state.counters["ratio"] = ourFrame / theirFrame;
    }
}

void BenchmarkFrame(benchmark::State& state) { SideBySide(state, PeerFrameKind::QuadAndParticles); }
void TiltedTexturedFrame(benchmark::State& state) { SideBySide(state, PeerFrameKind::TiltedGround); }

// Both sizes on one and two threads, kFrames frames each.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({1280, 720, 1})->Args({1280, 720, 2})->Args({1920, 1080, 1})->Args({1920, 1080, 2});
    b->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseManualTime();
}

}  // namespace

BENCHMARK(BenchmarkFrame)->Apply(Sizes);
BENCHMARK(TiltedTexturedFrame)->Apply(Sizes);

BENCHMARK_MAIN();
