// The level's sound, heard through the headless mixer's capture: silence before the first
// touch, the charge's ticks, the hiss while the stream runs and none soon after it stops, the
// melt following new melt, the chime and confetti with the result, nothing with the switch off
// or with --mute, and silence with one warning per missing or broken sound file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>

#include "engine/audio/AudioOutput.h"
#include "engine/platform/Log.h"
#include "framework/storage/CustomPlayerPrefs.h"
#include "game/scene/SceneSound.h"
#include "game/ui/SoundSwitch.h"
#include "tests/game/GameSceneFixture.h"

namespace {

using Snowpaint::SoundSwitch;

class SceneSoundTest : public gametest::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        SoundSwitch::ResetRunMute();
    }
    void TearDown() override {
        audio.reset();
        SoundSwitch::ResetRunMute();
        GameSceneFixture::TearDown();
    }

    // The output first, then the scene, so the scene's sound finds it.
    void BuildWithSound() {
        audio = std::make_unique<engine::AudioOutput>();
        Build();
        audio->StartCapture();
    }

    // RMS of what was mixed during the next `frames` frames.
    double RmsOfFrames(int frames, const std::function<void()>& eachFrame = nullptr) {
        audio->ClearCapture();
        for (int i = 0; i < frames; ++i) {
            if (eachFrame) eachFrame();
            Step(1);
        }
        const std::vector<float>& s = audio->Captured();
        double sum = 0.0;
        for (float v : s) sum += static_cast<double>(v) * v;
        return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
    }

    // The finger down on the field and held still until the charge is full.
    void TouchAndCharge() {
        parts.game->Game_OnTouch(FieldPoint(0.5f, 0.3f));
        for (int i = 0; i < 62 && !parts.crosshair.crosshair->IsReady(); ++i) Hold();
    }
    // One held frame with the aim at the current offset.
    void Hold() {
        parts.game->Game_OnPeeing(offset);
        Step(1);
    }
    // Held frames with the aim moving across new snow.
    void Sweep(int frames) {
        for (int i = 0; i < frames; ++i) {
            offset.x += 0.05f;
            Hold();
        }
    }
    // Until the stream is fully grown.
    void GrowStream() {
        for (int i = 0; i < 40 && parts.peeJet->GetState() != Snowpaint::PeeJet::State::Peeing; ++i) Sweep(1);
        ASSERT_EQ(parts.peeJet->GetState(), Snowpaint::PeeJet::State::Peeing);
    }

    std::unique_ptr<engine::AudioOutput> audio;
    engine::Vector3 offset{-2.0f, 0.0f, 0.0f};
};

TEST_F(SceneSoundTest, SilenceBeforeTheFirstTouch) {
    BuildWithSound();
    EXPECT_EQ(RmsOfFrames(90), 0.0);
    EXPECT_FALSE(parts.sound->IsHissing());
}

TEST_F(SceneSoundTest, TheChargeTicksAtEachQuarterThenTheStreamHissesAndMelts) {
    BuildWithSound();
    TouchAndCharge();
    EXPECT_EQ(parts.sound->TicksThisCharge(), 4);
    EXPECT_GT(RmsOfFrames(1), 0.0) << "the last tick still rings";
    GrowStream();
    EXPECT_TRUE(parts.sound->IsHissing());
    EXPECT_GT(parts.sound->MeltLevel(), 0.2f);
    EXPECT_GT(RmsOfFrames(20, [&] { offset.x += 0.05f; parts.game->Game_OnPeeing(offset); }), 0.01);
}

TEST_F(SceneSoundTest, TheHissGoesOnWhileTheStreamRunsAndIsGoneAFewFramesAfterItStops) {
    BuildWithSound();
    TouchAndCharge();
    GrowStream();
    // Held still, nothing new melts: what is left is the hiss alone.
    for (int i = 0; i < 60; ++i) Hold();
    EXPECT_EQ(parts.sound->MeltLevel(), 0.0f);
    EXPECT_GT(RmsOfFrames(30, [&] { parts.game->Game_OnPeeing(offset); }), 0.01);

    parts.game->Game_OnPeeStopped();
    int framesToSilence = 0;
    while (framesToSilence < 120 && RmsOfFrames(1) > 0.0) ++framesToSilence;
    EXPECT_LE(framesToSilence, 30) << "the stream shrinks in about 21 frames, then the hiss fades";
    EXPECT_FALSE(parts.sound->IsHissing());
    EXPECT_EQ(RmsOfFrames(30), 0.0);
}

TEST_F(SceneSoundTest, TheHissIsLowerTheFartherTheStreamReaches) {
    BuildWithSound();
    offset = engine::Vector3(0.0f, 0.0f, -2.5f);
    TouchAndCharge();
    GrowStream();
    Hold();
    const float near = parts.sound->HissPitch();
    for (int i = 0; i < 50; ++i) {
        offset.z += 0.1f;   // 5 units farther from the origin
        Hold();
    }
    ASSERT_EQ(parts.peeJet->GetState(), Snowpaint::PeeJet::State::Peeing) << "still over the field";
    EXPECT_LT(parts.sound->HissPitch(), near - 0.1f);
}

TEST_F(SceneSoundTest, TheMeltFollowsHowMuchNewSnowTheStrokesMelt) {
    BuildWithSound();
    TouchAndCharge();
    GrowStream();
    Sweep(10);
    const float sweeping = parts.sound->MeltLevel();
    EXPECT_GT(sweeping, 0.3f);
    for (int i = 0; i < 10; ++i) {
        offset.x -= 0.05f;   // back over the melt just made
        Hold();
    }
    EXPECT_LT(parts.sound->MeltLevel(), sweeping * 0.5f);
}

TEST_F(SceneSoundTest, TheResultBringsTheChimeAndTheConfetti) {
    BuildWithSound();
    EXPECT_EQ(RmsOfFrames(10), 0.0);
    parts.game->CompleteLevel();
    EXPECT_GT(RmsOfFrames(30), 0.02);
    EXPECT_GT(RmsOfFrames(30), 0.0) << "the chime rings on";
}

// Onsets in the capture: 10 ms windows whose loudness jumps well above the window before.
int CountOnsets(const std::vector<float>& stereo) {
    constexpr std::size_t kWindow = 480;
    double previous = 0.0;
    int onsets = 0;
    for (std::size_t start = 0; start + kWindow <= stereo.size() / 2; start += kWindow) {
        double sum = 0.0;
        for (std::size_t i = 2 * start; i < 2 * (start + kWindow); ++i) sum += static_cast<double>(stereo[i]) * stereo[i];
        const double rms = std::sqrt(sum / (2.0 * kWindow));
        if (rms > previous * 1.3 + 0.003) ++onsets;
        previous = rms;
    }
    return onsets;
}

TEST_F(SceneSoundTest, TheChimeRisesWithTheStarsOneNoteEach) {
    BuildWithSound();
    // Cover the whole field with strokes, let the melt die away and the measure run.
    for (int row = 0; row <= 40; ++row) {
        const float z = -5.0f + 0.25f * static_cast<float>(row);
        parts.snow->UpdateProgress(engine::Vector3(5.0f, 0.05f, z), engine::Vector3(-5.0f, 0.05f, z));
    }
    Step(90);
    parts.snow->UpdateProgress(engine::Vector3(0.0f, 0.05f, 0.0f), std::nullopt);   // completes the level
    ASSERT_TRUE(parts.resultPopup.popup->IsPending());
    ASSERT_EQ(parts.snow->GetCollectedStars(), 3);
    parts.confetti->SetActive(false);   // the chime alone
    RmsOfFrames(40);
    EXPECT_EQ(CountOnsets(audio->Captured()), 3);
}

TEST_F(SceneSoundTest, ALevelWithoutStarsGetsOneLowNote) {
    BuildWithSound();
    parts.game->CompleteLevel();
    ASSERT_EQ(parts.snow->GetCollectedStars(), 0);
    parts.confetti->SetActive(false);
    RmsOfFrames(40);
    EXPECT_EQ(CountOnsets(audio->Captured()), 1);
}

TEST_F(SceneSoundTest, NothingIsHeardWithTheSwitchOffUntilItIsTurnedOnAgain) {
    CustomPlayerPrefs::SetBool(SoundSwitch::Key, false);
    BuildWithSound();
    EXPECT_FALSE(parts.levelPanel.soundButton->ShowsOn());
    TouchAndCharge();
    GrowStream();
    EXPECT_EQ(RmsOfFrames(20, [&] { offset.x += 0.05f; parts.game->Game_OnPeeing(offset); }), 0.0);
    parts.game->CompleteLevel();
    EXPECT_EQ(RmsOfFrames(30), 0.0);

    SoundSwitch::SetOn(true);
    EXPECT_TRUE(CustomPlayerPrefs::GetBool(SoundSwitch::Key, false));
    EXPECT_TRUE(parts.levelPanel.soundButton->ShowsOn());
    EXPECT_GT(RmsOfFrames(10), 0.0);
}

TEST_F(SceneSoundTest, MuteForThisRunSilencesWithoutChangingTheStoredChoice) {
    SoundSwitch::MuteForThisRun();
    BuildWithSound();
    parts.game->CompleteLevel();
    EXPECT_EQ(RmsOfFrames(30), 0.0);
    EXPECT_FALSE(CustomPlayerPrefs::HasKey(SoundSwitch::Key));
    EXPECT_FALSE(parts.levelPanel.soundButton->ShowsOn());
}

TEST_F(SceneSoundTest, TheSpeakerButtonTogglesAndStoresTheSwitch) {
    BuildWithSound();
    parts.levelPanel.soundButton->button->Press();
    EXPECT_FALSE(SoundSwitch::IsOn());
    EXPECT_FALSE(CustomPlayerPrefs::GetBool(SoundSwitch::Key, true));
    EXPECT_TRUE(audio->Mixer().IsMuted());
    EXPECT_FALSE(parts.levelPanel.soundButton->ShowsOn());
    parts.levelPanel.soundButton->button->Press();
    EXPECT_TRUE(CustomPlayerPrefs::GetBool(SoundSwitch::Key, false));
    EXPECT_FALSE(audio->Mixer().IsMuted());
    EXPECT_GT(RmsOfFrames(10), 0.0) << "turning the sound on answers with a pop";
}

TEST_F(SceneSoundTest, MissingOrBrokenSoundFilesWarnOnceEachAndStaySilent) {
    Build();   // no output yet: the scene's own sound stays out of this
    enginetest::TestFolder sounds;
    std::ofstream(sounds.Path() / "stream_hiss.wav") << "RIFF\x10\0\0\0WAVEbroken";
    std::ofstream(sounds.Path() / "result_chime.wav");
    engine::ScopedLogCapture log;
    audio = std::make_unique<engine::AudioOutput>();
    Snowpaint::AddSceneSound(parts, sounds.Path());
    audio->StartCapture();
    TouchAndCharge();
    GrowStream();
    EXPECT_EQ(RmsOfFrames(20, [&] { offset.x += 0.05f; parts.game->Game_OnPeeing(offset); }), 0.0);
    parts.game->CompleteLevel();
    EXPECT_EQ(RmsOfFrames(30), 0.0);
    int warnings = 0;
    for (const engine::LogEntry& entry : log.Entries()) warnings += entry.level == engine::LogLevel::Warning;
    EXPECT_EQ(warnings, 6);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "stream_hiss.wav"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "confetti_burst.wav"));
}

}  // namespace
