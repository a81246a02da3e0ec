// Noise, filters, envelopes and loops of the sound synthesizer.
#include "tools/sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools::sounds {

// xorshift64* mapped to 53 bits.
double Noise::Uniform() {
  state ^= state >> 12;
  state ^= state << 25;
  state ^= state >> 27;
  const uint64_t value = state * 0x2545F4914F6CDD1Dull;
  return static_cast<double>(value >> 11) * (1.0 / 9007199254740992.0);
}

// Uniform from -1 to 1.
double Noise::Signed() { return Uniform() * 2.0 - 1.0; }

// A whole number from 0 up to but excluding limit.
int Noise::Below(int limit) { return std::min(limit - 1, static_cast<int>(Uniform() * limit)); }

// The trapezoidal (zero-delay feedback) form: stable at every cutoff below half the rate.
Svf::Svf(double cutoffHz, double q, int sampleRate) : k(1.0 / std::max(q, 0.1)) {
  const double g = std::tan(std::numbers::pi * std::min(cutoffHz, sampleRate * 0.45) / sampleRate);
  a1 = 1.0 / (1.0 + g * (g + k));
  a2 = g * a1;
  a3 = g * a2;
}

// One sample through both integrators.
void Svf::Step(double input) {
  const double v3 = input - ic2;
  const double v1 = a1 * ic1 + a2 * v3;
  const double v2 = ic2 + a2 * ic1 + a3 * v3;
  ic1 = 2 * v1 - ic1;
  ic2 = 2 * v2 - ic2;
  low = v2;
  band = v1;
  high = input - k * v1 - v2;
}

// Rounded to the nearest sample.
int SampleCount(double seconds, int sampleRate) { return static_cast<int>(std::lround(seconds * sampleRate)); }

// exp(-t / tau), nothing before t = 0.
double Decay(double t, double tau) { return t < 0 ? 0.0 : std::exp(-t / tau); }

// A linear rise over attack, then the exponential fall.
double AttackDecay(double t, double attack, double tau) {
  if (t < 0) return 0.0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

// Scaled so the loudest sample reaches peak; silence stays silence.
void Normalize(Samples& samples, double peak) {
  double loudest = 0.0;
  for (double s : samples) loudest = std::max(loudest, std::abs(s));
  if (loudest <= 0.0) return;
  for (double& s : samples) s *= peak / loudest;
}

// Root mean square of samples [begin, end).
double Rms(const Samples& samples, std::size_t begin, std::size_t end) {
  end = std::min(end, samples.size());
  if (end <= begin) return 0.0;
  double sum = 0.0;
  for (std::size_t i = begin; i < end; ++i) sum += samples[i] * samples[i];
  return std::sqrt(sum / static_cast<double>(end - begin));
}

// The tail faded in over the head with an equal-power crossfade.
Samples MakeLoop(const Samples& samples, int overlap) {
  const int length = static_cast<int>(samples.size()) - overlap;
  Samples loop(samples.begin(), samples.begin() + length);
  for (int i = 0; i < overlap; ++i) {
    const double t = (i + 0.5) / overlap;
    const double in = std::sin(t * std::numbers::pi / 2), out = std::cos(t * std::numbers::pi / 2);
    loop[i] = samples[i] * in + samples[length + i] * out;
  }
  return loop;
}

// Raised-cosine fades at both ends.
void FadeEnds(Samples& samples, int fadeIn, int fadeOut) {
  const int n = static_cast<int>(samples.size());
  for (int i = 0; i < std::min(fadeIn, n); ++i)
    samples[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / fadeIn);
  for (int i = 0; i < std::min(fadeOut, n); ++i)
    samples[n - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / fadeOut);
}

}  // namespace tools::sounds
