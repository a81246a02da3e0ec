// The game's sounds, made from code: each has a file name, a length and a synthesis function;
// Encode turns the samples into the bytes of a 16-bit mono WAV file at kSampleRate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sounds/Synth.h"

namespace tools::sounds {

constexpr int kSampleRate = 22050;

struct Sound {
  std::string file;        // "stream_hiss.wav"
  bool loops = false;      // played as a loop (its end runs into its start)
  Samples samples;         // -1..1
};

// Every sound of the game, in a fixed order.
std::vector<Sound> MakeSounds();
// One sound by file name; empty samples when there is none of that name.
Sound MakeSound(const std::string& file);
// The bytes of a 16-bit PCM mono WAV file of the samples.
std::vector<uint8_t> Encode(const Samples& samples, int sampleRate = kSampleRate);

}  // namespace tools::sounds
