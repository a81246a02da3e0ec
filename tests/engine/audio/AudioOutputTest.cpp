// tests/engine/audio/AudioOutputTest.cpp - per-frame mixing, clip loading, focus pause,
// recordings and a device that cannot open
#include <gtest/gtest.h>

#include <cstdlib>
#include <chrono>
#include <fstream>
#include <thread>

#include "AudioTestSupport.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/TestFolder.h"

namespace {

using engine::AudioOutput;

// A WAV file of a steady tone in a test folder.
std::string WriteTone(const enginetest::TestFolder& folder, const std::string& name) {
    std::vector<float> values(4800);
    // The sign flips every 24 samples, so a period is 48 samples, or 1000 Hz at 48000. The 4800
    // samples hold 100 whole periods, so the tone loops without a break, and its RMS is exactly
    // 0.5.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = (i / 24) % 2 ? 0.5f : -0.5f;
    const std::vector<uint8_t> bytes = audiotest::WavBytes(values, 1, 16, 48000);
    const std::string path = (folder.Path() / name).string();
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Sets an environment variable for a scope and puts the old value back.
class ScopedEnv {
public:
    // The name is kept as a pointer, so it has to outlive the object; the tests pass literals.
    ScopedEnv(const char* name, const char* value) : name(name) {
        const char* old = std::getenv(name);
        // Copied into a string because setenv may invalidate what getenv returned.
        if (old != nullptr) previous = old;
        // Tells a variable that was unset from one that was set but empty, so the destructor can
        // restore either state.
        hadValue = old != nullptr;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (hadValue) setenv(name, previous.c_str(), 1);
        else unsetenv(name);
    }

private:
    const char* name;
    std::string previous;
    bool hadValue = false;
};

class AudioOutputTest : public ::testing::Test {
protected:
    // Focus and pause are static state of Application, not of one output. Resetting them here also
    // covers a test that stopped early at a failed assertion.
    void TearDown() override {
        engine::Application::NotifyFocus(true);
        engine::Application::NotifyPause(false);
    }
    enginetest::TestFolder folder;
    // As a fixture member the runner outlives the outputs, which are locals of the tests.
    engine::HeadlessRunner runner;
};

TEST_F(AudioOutputTest, WithoutADeviceEachFrameMixesItsShareOfTime) {
    AudioOutput output;
    EXPECT_EQ(AudioOutput::Current(), &output);
    EXPECT_FALSE(output.HasDevice());
    output.StartCapture();
    runner.Step(60);
    // 60 steps come to one second at 48000, that is 800 mixed frames a step; the tolerance allows
    // for rounding of the frame time.
    EXPECT_NEAR(static_cast<double>(output.RenderedFrames()), 48000.0, 1.0);
    // Captured holds interleaved stereo, two floats for each rendered frame.
    EXPECT_EQ(output.Captured().size(), output.RenderedFrames() * 2);
    EXPECT_EQ(audiotest::Rms(output.Captured(), 0, 48000), 0.0);
}

TEST_F(AudioOutputTest, ALoadedClipIsHeardInTheCapture) {
    AudioOutput output;
    const engine::AudioClip* clip = output.LoadClip(WriteTone(folder, "tone.wav"));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(output.LoadClip(folder.Path().string() + "/tone.wav"), clip);   // decoded once
    output.StartCapture();
    output.Mixer().Play(clip, {.loop = true});
    runner.Step(6);
    // Six steps are 4800 frames. The tone's RMS of 0.5 is weighted by 0.7071 for a centred voice,
    // which gives about 0.354.
    EXPECT_NEAR(audiotest::Rms(output.Captured(), 0, 4800), 0.5 * 0.7071, 0.01);
}

TEST_F(AudioOutputTest, AMissingOrBrokenFileWarnsOnceAndStaysSilent) {
    // Starts with the right tags but has no valid chunks after them, so a check of the tags alone
    // would let it through.
    std::ofstream(folder.Path() / "broken.wav") << "RIFF????WAVEnot really";
    engine::ScopedLogCapture log;
    AudioOutput output;
    for (const char* name : {"missing.wav", "broken.wav"}) {
        const std::string path = (folder.Path() / name).string();
        EXPECT_EQ(output.LoadClip(path), nullptr) << name;
        // The second request must fail quietly, so failures are remembered by path just as loaded
        // clips are.
        EXPECT_EQ(output.LoadClip(path), nullptr) << name;
    }
    int warnings = 0;
    for (const engine::LogEntry& entry : log.Entries()) warnings += entry.level == engine::LogLevel::Warning;
    // Four failed loads of two files, one warning for each file.
    EXPECT_EQ(warnings, 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "missing.wav"));
    output.StartCapture();
    // A null clip can be passed straight to Play, which answers 0, so callers need no check of
    // their own for a missing sound.
    EXPECT_EQ(output.Mixer().Play(output.LoadClip((folder.Path() / "broken.wav").string())), 0u);
    runner.Step(3);
    EXPECT_EQ(audiotest::Rms(output.Captured(), 0, 2400), 0.0);
}

TEST_F(AudioOutputTest, LosingFocusOrGoingToTheBackgroundPausesTheSound) {
    AudioOutput output;
    output.Mixer().Play(output.LoadClip(WriteTone(folder, "tone.wav")), {.loop = true});
    output.StartCapture();
    runner.Step(2);
    EXPECT_GT(audiotest::Rms(output.Captured(), 0, 1600), 0.1);
    engine::Application::NotifyFocus(false);
    // Emptied after the focus change, so the measurement covers the steps without focus and none
    // of the sound before.
    output.ClearCapture();
    runner.Step(2);
    EXPECT_EQ(audiotest::Rms(output.Captured(), 0, 1600), 0.0);
    // Focus returns before the pause begins, so each cause is shown to silence the sound without
    // the other.
    engine::Application::NotifyFocus(true);
    engine::Application::NotifyPause(true);
    output.ClearCapture();
    runner.Step(2);
    EXPECT_EQ(audiotest::Rms(output.Captured(), 0, 1600), 0.0);
    engine::Application::NotifyPause(false);
    output.ClearCapture();
    runner.Step(2);
    // Starts 800 frames in, skipping the first step after the resume, so a short rise in volume
    // does not affect the result.
    EXPECT_GT(audiotest::Rms(output.Captured(), 800, 1600), 0.1);
}

TEST_F(AudioOutputTest, ARecordingIsAWavOfWhatWasMixed) {
    const std::string path = (folder.Path() / "run.wav").string();
    {
        // The inner scope ends this output before another is created further down, so one exists
        // at a time.
        AudioOutput output;
        output.Mixer().Play(output.LoadClip(WriteTone(folder, "tone.wav")), {.loop = true});
        std::string error;
        ASSERT_TRUE(output.StartRecording(path, error)) << error;
        runner.Step(30);
        ASSERT_TRUE(output.StopRecording(error)) << error;
    }
    std::string error;
    auto clip = engine::AudioClip::LoadWav(path, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->SampleRate(), 48000);
    // 30 steps are half a second, or 24000 frames; the stereo recording is mixed down to as many
    // mono samples.
    EXPECT_NEAR(clip->Length(), 24000, 1);
    double sum = 0.0;
    for (int i = 0; i < clip->Length(); ++i) sum += clip->Samples()[i] * clip->Samples()[i];
    // Both sides carry the same centred tone, so their average keeps the level of 0.5 * 0.7071.
    EXPECT_NEAR(std::sqrt(sum / clip->Length()), 0.5 * 0.7071, 0.01);
    std::string refused;
    AudioOutput output;
    EXPECT_FALSE(output.StartRecording((folder.Path() / "no/such/folder/x.wav").string(), refused));
    EXPECT_FALSE(refused.empty());
}

TEST_F(AudioOutputTest, ADeviceThatCannotOpenWarnsOnceAndFallsBackToSilentMixing) {
    engine::ScopedLogCapture log;
    {
        // Declared before the output, so the variable is set when the device is opened and
        // restored after the output is destroyed.
        ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
        AudioOutput output({.useDevice = true});
        EXPECT_FALSE(output.HasDevice());
        output.StartCapture();
        runner.Step(2);
        // With no device to ask for sound, the steps must do the mixing, as for an output made
        // without one.
        EXPECT_GT(output.RenderedFrames(), 0u);
    }
    // Counts the entire log, so neither the fallback nor the steps after it may add a message.
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No sound"));
    // The output registered itself as current on creation and has to withdraw on destruction, or
    // callers would hold a dangling pointer.
    EXPECT_EQ(AudioOutput::Current(), nullptr);
}

TEST_F(AudioOutputTest, ADeviceMixesOnItsOwnThreadWhileTheMainThreadPlays) {
    // SDL's dummy driver consumes the sound at the device's pace on its own thread.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    {
        AudioOutput output({.useDevice = true, .deviceBufferFrames = 256});
        if (!output.HasDevice()) GTEST_SKIP() << "SDL has no dummy audio driver here";
        const engine::AudioClip* clip = output.LoadClip(WriteTone(folder, "tone.wav"));
        for (int i = 0; i < 50; ++i) {
            // Plays and changes come from this thread while the device's thread mixes; the short
            // sleep below spreads them over many buffers.
            const engine::VoiceId voice = output.Mixer().Play(clip, {.pitch = 4.0f});
            output.Mixer().Change(voice, 0.5f, 2.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The deadline turns a driver that consumes nothing into a failed check instead of an
        // endless wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (output.Mixer().MixedFrames() < 4800 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GE(output.Mixer().MixedFrames(), 4800u);
        // MixedFrames counts what the mixer produced for the device, RenderedFrames what the steps
        // produced. If steps mixed as well, the two threads would share the voices and the sound
        // would run too fast.
        runner.Step(2);
        EXPECT_EQ(output.RenderedFrames(), 0u) << "frames do not mix while a device plays";
    }
}

}  // namespace
