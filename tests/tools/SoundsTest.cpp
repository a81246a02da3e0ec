// The sound synthesizer: repeatable output, seamless loops, one-shots that start and end at
// zero, sensible levels, small WAV files with a correct header, and a stable filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tools/sounds/SoundSet.h"
#include "tools/sounds/Synth.h"

namespace {

using tools::sounds::Samples;
using tools::sounds::Sound;

// The largest step between neighbouring samples.
double LargestStep(const Samples& s) {
  double largest = 0.0;
  // Starting at 1 gives each sample a predecessor. Empty or single-sample input skips the loop and
  // returns 0.
  for (std::size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
  return largest;
}

// Puts four bytes together with the lowest first, as WAV headers store them. The top byte is
// widened to unsigned before the shift, because a value of 128 or more would reach the sign bit of
// an int. The caller must make sure that at + 3 is inside the vector.
uint32_t Read32(const std::vector<uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST(SoundsTest, EverySoundIsTheSameOnEveryRun) {
  const std::vector<Sound> first = tools::sounds::MakeSounds(), second = tools::sounds::MakeSounds();
  ASSERT_EQ(first.size(), second.size());
  // Compares the encoded bytes, which are what ends up in the file, and not the floating-point
  // samples.
  for (std::size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(tools::sounds::Encode(first[i].samples), tools::sounds::Encode(second[i].samples)) << first[i].file;
}

TEST(SoundsTest, LoopsRunFromTheirEndIntoTheirStartWithoutASeam) {
  for (const Sound& sound : tools::sounds::MakeSounds()) {
    if (!sound.loops) continue;
    // In a loop the first sample follows the last, so this jump may be no larger than one the
    // sound already contains.
    const double seam = std::abs(sound.samples.front() - sound.samples.back());
    EXPECT_LE(seam, LargestStep(sound.samples)) << sound.file;
    const std::size_t n = sound.samples.size();
    const double startRms = tools::sounds::Rms(sound.samples, 0, n / 10);
    // A tenth of the sound around its middle, as long as the tenth at its start. A fade that lost
    // loudness at the start would pull the ratio away from 1.
    const double middleRms = tools::sounds::Rms(sound.samples, n / 2 - n / 20, n / 2 + n / 20);
    EXPECT_NEAR(startRms / middleRms, 1.0, 0.5) << sound.file << ": the crossfade keeps the loudness";
  }
}

TEST(SoundsTest, OneShotsStartAndEndAtZeroAndEverySoundHasSensibleLevels) {
  for (const Sound& sound : tools::sounds::MakeSounds()) {
    ASSERT_FALSE(sound.samples.empty()) << sound.file;
    double peak = 0.0;
    for (double s : sound.samples) peak = std::max(peak, std::abs(s));
    // The tiny addition allows for rounding in sounds scaled to peak at exactly 0.8.
    EXPECT_LE(peak, 0.8 + 1e-9) << sound.file << ": headroom for mixing";
    EXPECT_GT(tools::sounds::Rms(sound.samples, 0, sound.samples.size()), 0.02) << sound.file;
    // Loops are left out here because they never need to rest at zero; only their seam matters.
    if (sound.loops) continue;
    EXPECT_LT(std::abs(sound.samples.front()), 1e-3) << sound.file;
    EXPECT_LT(std::abs(sound.samples.back()), 1e-3) << sound.file;
  }
}

TEST(SoundsTest, FilesAreSmallMonoSixteenBitWavs) {
  for (const Sound& sound : tools::sounds::MakeSounds()) {
    const std::vector<uint8_t> bytes = tools::sounds::Encode(sound.samples);
    EXPECT_LT(bytes.size(), 64u * 1024u) << sound.file;
    // Stops the test before the fixed offsets below, the last of which reads bytes 40 to 43.
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out its own 8 leading bytes. With 100 samples the data takes 200 bytes
    // and the file 244, so this field holds 236.
    EXPECT_EQ(Read32(bytes, 4), bytes.size() - 8) << sound.file;
    EXPECT_EQ(bytes[22], 1) << "mono";
    EXPECT_EQ(Read32(bytes, 24), static_cast<uint32_t>(tools::sounds::kSampleRate));
    EXPECT_EQ(bytes[34], 16) << "bits";
    EXPECT_EQ(Read32(bytes, 40), sound.samples.size() * 2) << sound.file;
  }
  // An unknown name gives a sound without samples and no exception.
  EXPECT_TRUE(tools::sounds::MakeSound("no_such.wav").samples.empty());
}

TEST(SoundsTest, TheFilterStaysBoundedAtHighCutoffsAndLowQ) {
  tools::sounds::Noise noise(1);
  for (double cutoff : {100.0, 3000.0, 7000.0, 12000.0}) {
    // A new filter for each cutoff, so no state carries over. An unstable filter feeds its own
    // output back and grows with each step, so 20000 steps would take it far beyond the limit of
    // 10.
    tools::sounds::Svf filter(cutoff, 0.5, tools::sounds::kSampleRate);
    double largest = 0.0;
    for (int i = 0; i < 20000; ++i) {
      filter.Step(noise.Signed());
      largest = std::max({largest, std::abs(filter.Low()), std::abs(filter.Band()), std::abs(filter.High())});
    }
    EXPECT_TRUE(std::isfinite(largest)) << cutoff;
    EXPECT_LT(largest, 10.0) << cutoff;
  }
}

}  // namespace
