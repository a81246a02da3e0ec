// tests/engine/audio/AudioClipTest.cpp - WAV decoding to mono float, and what it refuses
#include <gtest/gtest.h>

#include <fstream>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/platform/TestFolder.h"

namespace {

using engine::AudioClip;

TEST(AudioClipTest, SixteenBitMonoDecodesToTheSameValues) {
    // WavBytes takes the samples, then channels, bits per sample and rate.
    const std::vector<uint8_t> bytes = audiotest::WavBytes({0.0f, 0.5f, -0.5f, 1.0f}, 1, 16, 22050);
    std::string error;
    auto clip = AudioClip::DecodeWav(bytes.data(), bytes.size(), "test.wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->SampleRate(), 22050);
    ASSERT_EQ(clip->Length(), 4);
    EXPECT_NEAR(clip->Samples()[1], 0.5f, 1e-3f);
    EXPECT_NEAR(clip->Samples()[2], -0.5f, 1e-3f);
    // Full scale may come back one step short, as signed 16-bit values end at 32767; a step is
    // about 0.00003, far within the tolerance.
    EXPECT_NEAR(clip->Samples()[3], 1.0f, 1e-3f);
}

TEST(AudioClipTest, EightBitStereoIsMixedDownToMono) {
    // Samples are interleaved, so these four are two frames: (0.5, 0) averages to 0.25 and (-0.5,
    // -0.5) to -0.5.
    const std::vector<uint8_t> bytes = audiotest::WavBytes({0.5f, 0.0f, -0.5f, -0.5f}, 2, 8, 44100);
    std::string error;
    auto clip = AudioClip::DecodeWav(bytes.data(), bytes.size(), "stereo.wav", error);
    ASSERT_TRUE(clip) << error;
    // Length counts mono samples, one per frame, not the four values stored in the file.
    ASSERT_EQ(clip->Length(), 2);
    // An 8-bit step is about 0.008, so the tolerance is wider than for 16 bits.
    EXPECT_NEAR(clip->Samples()[0], 0.25f, 0.02f);
    EXPECT_NEAR(clip->Samples()[1], -0.5f, 0.02f);
}

TEST(AudioClipTest, BrokenOrMissingFilesGiveNullWithAReason) {
    std::vector<uint8_t> good = audiotest::WavBytes({0.1f, 0.2f}, 1, 16, 22050);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // A proper header with an empty data part: being well formed is not enough, a clip needs
    // samples.
    std::vector<uint8_t> noData = audiotest::WavBytes({}, 1, 16, 22050);
    std::vector<uint8_t> badRate = good;
    // Bytes 24 to 27 of a plain WAV header hold the sample rate, lowest byte first, so 1, 0, 0, 0
    // reads as 1 Hz.
    badRate[24] = 1;
    badRate[25] = badRate[26] = badRate[27] = 0;
    // The cut header keeps 30 bytes and so ends inside the format chunk, before any data.
    const Case cases[] = {{"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'a', 'v'}},
                          {"cut header", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
                          {"no samples", noData},
                          {"rate of 1 Hz", badRate}};
    for (const Case& c : cases) {
        // A new string for each case, so a reason left by the previous one cannot satisfy the
        // check.
        std::string error;
        EXPECT_EQ(AudioClip::DecodeWav(c.bytes.data(), c.bytes.size(), "x.wav", error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string error;
    EXPECT_EQ(AudioClip::LoadWav("/nonexistent/folder/none.wav", error), nullptr);
    // The reason must name the file, or a log line would not tell which sound is missing.
    EXPECT_NE(error.find("none.wav"), std::string::npos);
}

TEST(AudioClipTest, LoadWavReadsAFile) {
    enginetest::TestFolder folder;
    const std::vector<uint8_t> bytes = audiotest::WavBytes({0.25f, -0.25f, 0.0f}, 1, 16, 48000);
    const std::string path = (folder.Path() / "tone.wav").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadWav opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    std::string error;
    auto clip = AudioClip::LoadWav(path, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Length(), 3);
    EXPECT_DOUBLE_EQ(clip->Seconds(), 3.0 / 48000.0);
}

}  // namespace
