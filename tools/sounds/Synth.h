// Sound synthesis for the game's sounds: a seeded noise source, one-pole and state-variable
// filters, envelopes and seamless loops, all in double precision and fully deterministic (the
// same code gives the same samples on every run).
#pragma once

#include <cstdint>
#include <vector>

namespace tools::sounds {

using Samples = std::vector<double>;

// A small, fixed pseudo-random source (xorshift64*), so noise never depends on the library.
class Noise {
 public:
  explicit Noise(uint64_t seed) : state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  double Uniform();            // 0..1
  double Signed();             // -1..1
  int Below(int limit);        // 0 .. limit-1
 private:
  uint64_t state;
};

// A two-pole state-variable filter; low, band and high outputs of one step.
class Svf {
 public:
  Svf(double cutoffHz, double q, int sampleRate);
  void Step(double input);
  double Low() const { return low; }
  double Band() const { return band; }
  double High() const { return high; }
 private:
  double k, a1 = 0, a2 = 0, a3 = 0;   // damping and the step's coefficients
  double ic1 = 0, ic2 = 0;            // the two integrators' states
  double low = 0, band = 0, high = 0;
};

// Seconds to a sample count.
int SampleCount(double seconds, int sampleRate);
// Exponential decay envelope: 1 at t = 0, 1/e at t = tau.
double Decay(double t, double tau);
// Linear attack then exponential decay.
double AttackDecay(double t, double attack, double tau);
// Scales so the loudest sample has this absolute value.
void Normalize(Samples& samples, double peak);
// Root mean square of a range.
double Rms(const Samples& samples, std::size_t begin, std::size_t end);
// Folds `overlap` extra samples at the end back over the start with an equal-power crossfade, so
// the result loops without a seam; the result is samples.size() - overlap long.
Samples MakeLoop(const Samples& samples, int overlap);
// Short raised-cosine fades at both ends, so a one-shot starts and ends at zero.
void FadeEnds(Samples& samples, int fadeIn, int fadeOut);

}  // namespace tools::sounds
