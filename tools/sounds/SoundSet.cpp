// Recipes of the game's sounds: hiss, melt, tick, pop, chime and confetti.
#include "tools/sounds/SoundSet.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools::sounds {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kRate = kSampleRate;

// A soft, airy hiss of a stream on snow: noise through a wide band around 2.5 kHz with a little
// low rush, moving slowly (whole cycles of the loop, so the loop stays seamless).
Samples StreamHiss() {
  const int length = SampleCount(1.0, kRate), overlap = SampleCount(0.12, kRate);
  Noise noise(11);
  Svf band(2600, 0.7, kRate), rush(500, 0.8, kRate), air(7000, 0.6, kRate);
  Samples out(static_cast<std::size_t>(length + overlap));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double white = noise.Signed();
    band.Step(white);
    rush.Step(white);
    air.Step(white);
    const double t = static_cast<double>(i) / kRate;
    const double wobble = 1.0 + 0.12 * std::sin(2 * kPi * 3.0 * t) + 0.06 * std::sin(2 * kPi * 7.0 * t + 1.0);
    out[i] = (band.Band() * 0.9 + rush.Band() * 0.35 + air.Low() * 0.1) * wobble;
  }
  Samples loop = MakeLoop(out, overlap);
  Normalize(loop, 0.55);
  return loop;
}

// Sizzle and crackle of melting snow: a thin high sizzle under many short crackles of
// band-passed noise at random moments and pitches.
Samples MeltCrackle() {
  const int length = SampleCount(1.0, kRate), overlap = SampleCount(0.08, kRate);
  const int total = length + overlap;
  Noise noise(23);
  Samples out(static_cast<std::size_t>(total), 0.0);
  Svf sizzle(5200, 0.9, kRate);
  for (int i = 0; i < total; ++i) {
    sizzle.Step(noise.Signed());
    out[i] = sizzle.High() * 0.05;
  }
  const int crackles = 70;
  for (int k = 0; k < crackles; ++k) {
    const int start = noise.Below(total - SampleCount(0.03, kRate));
    const double loudness = 0.25 + 0.75 * noise.Uniform() * noise.Uniform();
    const double tone = 1200 + 3800 * noise.Uniform();
    const double tau = 0.0015 + 0.004 * noise.Uniform();
    Svf ring(tone, 3.0, kRate);
    const int span = SampleCount(tau * 6, kRate);
    for (int j = 0; j < span && start + j < total; ++j) {
      ring.Step(noise.Signed() * (j < 3 ? 4.0 : 1.0));
      out[start + j] += ring.Band() * loudness * Decay(j / static_cast<double>(kRate), tau);
    }
  }
  Samples loop = MakeLoop(out, overlap);
  Normalize(loop, 0.8);
  return loop;
}

// A small wooden tick for each step of the charge: a click and a short high tone.
Samples ChargeTick() {
  const int length = SampleCount(0.045, kRate);
  Noise noise(5);
  Svf click(3000, 1.5, kRate);
  Samples out(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    click.Step(noise.Signed());
    out[i] = std::sin(2 * kPi * 1760 * t) * AttackDecay(t, 0.001, 0.009) * 0.8 +
             click.Band() * Decay(t, 0.003) * 0.6;
  }
  FadeEnds(out, 8, 64);
  Normalize(out, 0.7);
  return out;
}

// A round bubble pop for buttons: a sine whose pitch drops quickly, with a breath of noise.
Samples ButtonPop() {
  const int length = SampleCount(0.14, kRate);
  Noise noise(7);
  Svf breath(1800, 1.0, kRate);
  Samples out(static_cast<std::size_t>(length));
  double phase = 0.0;
  for (int i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double frequency = 320 + 700 * std::exp(-t / 0.018);
    phase += 2 * kPi * frequency / kRate;
    breath.Step(noise.Signed());
    out[i] = std::sin(phase) * AttackDecay(t, 0.002, 0.035) + breath.Band() * Decay(t, 0.01) * 0.3;
  }
  FadeEnds(out, 16, 200);
  Normalize(out, 0.75);
  return out;
}

// A bright bell: inharmonic partials over 880 Hz, each dying away at its own pace; played a
// step higher for each star.
Samples ResultChime() {
  const int length = SampleCount(1.3, kRate);
  struct Partial {
    double ratio, gain, tau;
  };
  const Partial partials[] = {{1.0, 1.0, 0.55}, {2.0, 0.45, 0.32}, {2.76, 0.3, 0.22},
                              {4.07, 0.18, 0.14}, {5.40, 0.1, 0.09}};
  Samples out(static_cast<std::size_t>(length), 0.0);
  for (int i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double value = 0.0;
    for (const Partial& p : partials) value += std::sin(2 * kPi * 880 * p.ratio * t) * p.gain * Decay(t, p.tau);
    out[i] = value * std::min(1.0, t / 0.003);
  }
  FadeEnds(out, 4, SampleCount(0.15, kRate));
  Normalize(out, 0.7);
  return out;
}

// Confetti: a soft puff, then paper bits rustling, thinning out as they fall.
Samples ConfettiBurst() {
  const int length = SampleCount(0.8, kRate);
  Noise noise(31);
  Samples out(static_cast<std::size_t>(length), 0.0);
  Svf puff(900, 0.8, kRate);
  for (int i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    puff.Step(noise.Signed());
    out[i] = puff.Band() * AttackDecay(t, 0.004, 0.05) * 1.6;
  }
  for (int k = 0; k < 120; ++k) {
    const double when = 0.01 + 0.7 * std::pow(noise.Uniform(), 1.8);
    const int start = SampleCount(when, kRate);
    const double loudness = (0.3 + 0.7 * noise.Uniform()) * (1.0 - when);
    Svf rustle(2500 + 4000 * noise.Uniform(), 2.0, kRate);
    const int span = SampleCount(0.012, kRate);
    for (int j = 0; j < span && start + j < length; ++j) {
      rustle.Step(noise.Signed());
      out[start + j] += rustle.Band() * loudness * std::sin(kPi * j / span);
    }
  }
  FadeEnds(out, 8, SampleCount(0.1, kRate));
  Normalize(out, 0.7);
  return out;
}

// Little-endian fields.
void Put(std::vector<uint8_t>& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

// The six sounds, loops first.
std::vector<Sound> MakeSounds() {
  return {
      {"stream_hiss.wav", true, StreamHiss()},   {"melt_crackle.wav", true, MeltCrackle()},
      {"charge_tick.wav", false, ChargeTick()},  {"button_pop.wav", false, ButtonPop()},
      {"result_chime.wav", false, ResultChime()}, {"confetti_burst.wav", false, ConfettiBurst()},
  };
}

// Made on demand by name.
Sound MakeSound(const std::string& file) {
  for (Sound& sound : MakeSounds())
    if (sound.file == file) return sound;
  return {};
}

// A 44-byte PCM header, then the samples rounded to 16 bits.
std::vector<uint8_t> Encode(const Samples& samples, int sampleRate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> bytes;
  bytes.reserve(44 + dataBytes);
  for (char c : std::string("RIFF")) bytes.push_back(static_cast<uint8_t>(c));
  Put(bytes, 36 + dataBytes, 4);
  for (char c : std::string("WAVEfmt ")) bytes.push_back(static_cast<uint8_t>(c));
  Put(bytes, 16, 4);
  Put(bytes, 1, 2);                                 // PCM
  Put(bytes, 1, 2);                                 // mono
  Put(bytes, static_cast<uint32_t>(sampleRate), 4);
  Put(bytes, static_cast<uint32_t>(sampleRate * 2), 4);
  Put(bytes, 2, 2);
  Put(bytes, 16, 2);
  for (char c : std::string("data")) bytes.push_back(static_cast<uint8_t>(c));
  Put(bytes, dataBytes, 4);
  for (double s : samples) {
    const long value = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
    Put(bytes, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(value))), 2);
  }
  return bytes;
}

}  // namespace tools::sounds
