// tests/engine/audio/AudioMixerTest.cpp - voices, ramps, pitch, loops, mute, pause, the queue
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioMixer.h"

namespace {

using engine::AudioMixer;
using engine::VoiceParams;

// This is the square root of one half: the squares of both sides add up to 1, so power stays equal
// as a voice is panned, and a voice fully at one side has weight 1 there.
constexpr float kCentre = 0.70710678f;   // each side's weight of a centred voice

// Mixes frames and returns them.
std::vector<float> MixFrames(AudioMixer& mixer, int frames) {
    // Two floats per frame, left at 2 * i and right at 2 * i + 1. The filler of 99 exposes a mixer
    // that adds to the old content or leaves part of the buffer untouched.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 99.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(AudioMixerTest, NoVoicesMixSilenceOverWhateverTheBufferHeld) {
    AudioMixer mixer(48000);
    for (float v : MixFrames(mixer, 256)) EXPECT_EQ(v, 0.0f);
}

TEST(AudioMixerTest, AVoiceAddsItsSamplesTimesVolumeCentredAndEndsWithTheClip) {
    AudioMixer mixer(48000);
    const engine::AudioClip clip = audiotest::ConstantClip(0.5f, 100);
    mixer.Play(&clip, {.volume = 0.5f});
    const std::vector<float> out = MixFrames(mixer, 200);
    // 0.5 from the clip times 0.5 volume is 0.25, then weighted for one side.
    EXPECT_NEAR(out[0], 0.25f * kCentre, 1e-5f);
    // Frame 99 is the last of the 100, read on the right side; frame 100 must already be silent,
    // and the voice is released within the same Mix.
    EXPECT_NEAR(out[2 * 99 + 1], 0.25f * kCentre, 1e-5f);
    EXPECT_EQ(out[2 * 100], 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST(AudioMixerTest, PitchChangesHowFastTheClipIsRead) {
    struct Case {
        float pitch;
        int clipRate;
        int framesHeard;
    };
    // Frames heard are the clip's 100 samples divided by pitch * clipRate / 48000: 100 / 2 is 50,
    // 100 / 0.5 is 200, and a 24000 Hz clip at pitch 1 also advances half a sample a frame, giving
    // 200.
    for (const Case& c : {Case{2.0f, 48000, 50}, Case{0.5f, 48000, 200}, Case{1.0f, 24000, 200}}) {
        AudioMixer mixer(48000);
        const engine::AudioClip clip = audiotest::ConstantClip(0.5f, 100, c.clipRate);
        mixer.Play(&clip, {.pitch = c.pitch});
        const std::vector<float> out = MixFrames(mixer, 400);
        int heard = 0;
        // Counting non-zero samples works because a constant clip never passes through zero by
        // itself.
        for (int i = 0; i < 400; ++i) heard += out[2 * i] != 0.0f;
        EXPECT_EQ(heard, c.framesHeard) << "pitch " << c.pitch << " rate " << c.clipRate;
    }
}

TEST(AudioMixerTest, PanMovesTheVoiceBetweenTheSides) {
    AudioMixer mixer(48000);
    const engine::AudioClip clip = audiotest::ConstantClip(0.5f, 100);
    mixer.Play(&clip, {.pan = -1.0f});
    const std::vector<float> out = MixFrames(mixer, 10);
    // Fully left gives the whole 0.5, not the centred weight.
    EXPECT_NEAR(out[0], 0.5f, 1e-5f);
    EXPECT_NEAR(out[1], 0.0f, 1e-5f);
}

TEST(AudioMixerTest, ALoopGoesOnUntilStoppedThenFadesToSilence) {
    AudioMixer mixer(48000);
    const engine::AudioClip clip = audiotest::ConstantClip(0.5f, 64);
    const engine::VoiceId voice = mixer.Play(&clip, {.loop = true});
    std::vector<float> out = MixFrames(mixer, 1000);
    // Frame 999 lies many passes beyond the 64 samples, so the loop has wrapped again and again
    // without a gap.
    EXPECT_NEAR(out[2 * 999], 0.5f * kCentre, 1e-5f);
    mixer.Stop(voice, 0.01f);   // 480 frames
    out = MixFrames(mixer, 1000);
    EXPECT_GT(out[2 * 100], 0.0f);
    // Frame 100 is about a fifth into the 480 frame fade: quieter than the start but still heard.
    // Frame 500 is past its end.
    EXPECT_LT(out[2 * 100], out[0]);
    EXPECT_EQ(out[2 * 500], 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST(AudioMixerTest, AShortLoopAtTheHighestPitchWrapsInsideTheClip) {
    AudioMixer mixer(8000);
    const engine::AudioClip clip = audiotest::ConstantClip(0.5f, 3, 192000);   // 192 samples a frame
    mixer.Play(&clip, {.pitch = 8.0f, .loop = true});
    const std::vector<float> out = MixFrames(mixer, 500);
    // One step of 192 samples skips 64 whole passes of the 3 sample clip, so taking the clip's
    // length off once would leave the position outside it. The position must be wrapped fully on
    // each frame.
    for (int i = 0; i < 500; ++i) ASSERT_NEAR(out[2 * i], 0.5f * kCentre, 1e-5f) << i;
}

TEST(AudioMixerTest, DelayStartsTheVoiceOnTheExactFrame) {
    AudioMixer mixer(48000);
    const engine::AudioClip clip = audiotest::ConstantClip(0.5f, 1000);
    mixer.Play(&clip, {.delaySeconds = 0.01f});   // 480 frames
    const std::vector<float> first = MixFrames(mixer, 256);
    for (float v : first) EXPECT_EQ(v, 0.0f);
    const std::vector<float> second = MixFrames(mixer, 256);
    // 256 of the 480 delay frames passed in the first buffer, leaving 224: index 223 is the last
    // silent frame and 224 the first one heard. The delay therefore has to carry over between Mix
    // calls.
    EXPECT_EQ(second[2 * 223], 0.0f);
    EXPECT_GT(second[2 * 224], 0.0f);
}

TEST(AudioMixerTest, ChangeRampsTheVolumeInsteadOfJumping) {
    AudioMixer mixer(48000);
    const engine::AudioClip clip = audiotest::ConstantClip(0.5f, 100000);
    const engine::VoiceId voice = mixer.Play(&clip, {.volume = 1.0f});
    // Lets the voice start at full volume first, so that the change applies to a voice already
    // sounding.
    MixFrames(mixer, 100);
    mixer.Change(voice, 0.0f, 1.0f);
    const std::vector<float> out = MixFrames(mixer, 1000);
    EXPECT_GT(out[0], 0.45f * kCentre);          // hardly moved after one frame
    EXPECT_EQ(out[2 * 999], 0.0f);               // there after the ramp
    EXPECT_EQ(mixer.ActiveVoices(), 1);          // silent, not stopped
}

TEST(AudioMixerTest, MutedMixesNothingButTimeGoesOnPausedHoldsTheVoiceInPlace) {
    AudioMixer mixer(48000);
    const engine::AudioClip clip = audiotest::ConstantClip(0.5f, 2000);
    mixer.Play(&clip);
    mixer.SetMuted(true);
    MixFrames(mixer, 256);   // the glide down
    for (float v : MixFrames(mixer, 256)) EXPECT_EQ(v, 0.0f);
    mixer.SetMuted(false);
    mixer.SetPaused(true);
    // Twenty buffers are 5120 frames, longer than the 2000 frame clip, so a pause that used up
    // time would have ended the voice.
    for (int i = 0; i < 20; ++i)
        for (float v : MixFrames(mixer, 256)) EXPECT_EQ(v, 0.0f);
    mixer.SetPaused(false);
    // 512 of 2000 frames were used while muted; the pause used none.
    const std::vector<float> out = MixFrames(mixer, 2000);
    // 2000 minus 512 leaves 1488 frames, so index 1487 is the last one heard.
    EXPECT_GT(out[2 * 1487], 0.0f);
    EXPECT_EQ(out[2 * 1488], 0.0f);
}

TEST(AudioMixerTest, WithEveryVoiceBusyANewOneTakesTheQuietestOneShot) {
    // Room for two voices, so the third Play must displace one.
    AudioMixer mixer(48000, 2);
    const engine::AudioClip clip = audiotest::ConstantClip(0.5f, 10000);
    mixer.Play(&clip, {.volume = 1.0f});
    mixer.Play(&clip, {.volume = 0.1f});
    mixer.Play(&clip, {.volume = 0.2f});
    const std::vector<float> out = MixFrames(mixer, 10);
    // The voice at 0.1 gives way, leaving 1.0 and 0.2, together 1.2. Replacing the loud one would
    // give 0.3, and refusing the new one 1.1.
    EXPECT_NEAR(out[0], 0.5f * 1.2f * kCentre, 1e-5f);
    EXPECT_EQ(mixer.ActiveVoices(), 2);
}

TEST(AudioMixerTest, AFullQueueDropsAndCountsCommandsWithoutBlocking) {
    AudioMixer mixer(48000);
    const engine::AudioClip clip = audiotest::ConstantClip(0.5f, 10);
    // No Mix runs during the loop, so nothing empties the queue and exactly the ten commands
    // beyond its capacity are dropped.
    for (uint32_t i = 0; i < engine::AudioCommandQueue::kCapacity + 10; ++i) mixer.Play(&clip);
    EXPECT_EQ(mixer.DroppedCommands(), 10u);
    MixFrames(mixer, 64);
    // The clips last 10 frames, so 64 frames finish all the voices that did start.
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    // 0 is the id returned when no voice is started.
    EXPECT_EQ(mixer.Play(nullptr), 0u);
}

TEST(AudioMixerTest, TheMainThreadDrivesVoicesWhileAnotherThreadMixes) {
    AudioMixer mixer(48000, 8);
    const engine::AudioClip clip = audiotest::ConstantClip(0.25f, 300);
    std::atomic<bool> done{false};
    // The thread uses the mixer, the clip and the flag by reference, so it must be joined before
    // they go out of scope.
    std::thread device([&] {
        std::vector<float> out(512);
        while (!done.load()) mixer.Mix(out.data(), 256);
        // A few more buffers after the flag is set take in commands queued just before it.
        for (int i = 0; i < 8; ++i) mixer.Mix(out.data(), 256);
    });
    for (int i = 0; i < 3000; ++i) {
        const engine::VoiceId voice = mixer.Play(&clip, {.loop = i % 3 == 0});
        // The voice may be finished, or its Play dropped, by the time this is handled; a command
        // for such an id has to be harmless.
        mixer.Change(voice, 0.5f, 1.5f);
        if (i % 3 == 0) mixer.Stop(voice, 0.001f);
        if (i % 64 == 0) std::this_thread::yield();
    }
    done.store(true);
    device.join();
    // A dropped Stop would leave a loop running for ever, so the rest are stopped here. After the
    // join this thread is the only one mixing, and the Mix that follows carries the command out.
    mixer.StopAll();
    MixFrames(mixer, 1024);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

}  // namespace
