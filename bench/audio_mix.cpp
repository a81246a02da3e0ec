// The sound's cost. MixSecond: one second of output (48 kHz stereo, in the device's blocks of
// 1024 frames) mixed from the game's own clips, with 2, 8 or 32 voices playing (looped, pitched,
// ramping), in milliseconds per second of audio; the device thread pays this, spread over the
// second. GameFrameWithSound: the whole frame of bench/game_frame's playing scene (stream grown,
// pointer moving) with the sound listener on and the mixer run at the frame's end on the main
// thread, as headless runs do (a window mixes on SDL's thread instead, so this is the worst
// case); milliseconds per frame, budget 6 ms at 1280 x 720 on one thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/java/JavaBridge.h"
#include "engine/platform/PreferencesStore.h"
#include "game/Config.h"
#include "game/scene/GameScene.h"
#include "game/scene/SceneSound.h"
#include "nativeplugin/PluginHost.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int kRate = 48000;
constexpr int kBlock = 1024;

// The game's clips from the source tree.
std::vector<std::unique_ptr<engine::AudioClip>> LoadGameClips() {
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    for (const char* name : {"stream_hiss.wav", "melt_crackle.wav", "result_chime.wav", "confetti_burst.wav"}) {
        std::string error;
        auto clip = engine::AudioClip::LoadWav(std::string(SNOWPAINT_SOURCE_DIR) + "/assets/sounds/" + name, error);
        if (clip) clips.push_back(std::move(clip));
    }
    return clips;
}

void MixSecond(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const auto clips = LoadGameClips();
    if (clips.empty()) return state.SkipWithError("no clips under assets/sounds");
    engine::AudioMixer mixer(kRate, voices);
    std::vector<engine::VoiceId> ids;
    for (int i = 0; i < voices; ++i)
        ids.push_back(mixer.Play(clips[static_cast<std::size_t>(i) % clips.size()].get(),
                                 {.volume = 0.3f, .pitch = 0.8f + 0.013f * static_cast<float>(i), .loop = true}));
    std::vector<float> block(static_cast<std::size_t>(kBlock) * 2);
    int change = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int done = 0; done < kRate; done += kBlock) {
            // A frame's worth of changes between blocks, as the listener sends them.
            mixer.Change(ids[static_cast<std::size_t>(change) % ids.size()], 0.25f, 0.9f + 0.001f * static_cast<float>(change % 100));
            ++change;
            mixer.Mix(block.data(), std::min(kBlock, kRate - done));
        }
        benchmark::DoNotOptimize(block.data());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["voices"] = mixer.ActiveVoices();
}

// bench/game_frame's playing scene, with an audio output made before the scene.
class SoundingScene {
public:
    SoundingScene(int width, int height, int threads)
        : plugin(std::make_shared<nativeplugin::PluginHost>(std::filesystem::temp_directory_path() / "snowpaint-bench-player")),
          backend(engine::HeadlessOptions{.width = width, .height = height, .threadCount = threads}) {
        Snowpaint::Configuration::Config::Init();
        audio = std::make_unique<engine::AudioOutput>();
        parts = Snowpaint::BuildGameScene();
        backend.Step(2);
        const Vector3 p = parts.camera->WorldToScreenPoint(Vector3(0.0f, 0.05f, -1.0f));
        centre = Vector2(p.x, p.y);
        backend.PressAt(centre);
        for (int i = 0; i < 200 && parts.peeJet->GetState() != Snowpaint::PeeJet::State::Peeing; ++i) Move();
    }
    ~SoundingScene() { audio.reset(); }

    void Move() {
        angle += 0.05f;
        backend.MoveTo(centre + Vector2(std::cos(angle), std::sin(angle)) * 40.0f);
        backend.Step(1);
    }

    engine::ScopedJavaHost plugin;
    engine::HeadlessBackend backend;
    std::unique_ptr<engine::AudioOutput> audio;
    Snowpaint::GameSceneParts parts;
    Vector2 centre;
    float angle = 0.0f;
};

void GameFrameWithSound(benchmark::State& state) {
    engine::PreferencesStore::Open(std::filesystem::temp_directory_path() / "snowpaint-bench-prefs");
    engine::PreferencesStore::DeleteAll();
    SoundingScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                        static_cast<int>(state.range(2)));
    if (!scene.parts.sound->IsHissing()) return state.SkipWithError("the stream does not sound");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.Move();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["voices"] = scene.audio->Mixer().ActiveVoices();
}

BENCHMARK(MixSecond)->Arg(2)->Arg(8)->Arg(32)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(GameFrameWithSound)->Args({1280, 720, 1})->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(120)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
