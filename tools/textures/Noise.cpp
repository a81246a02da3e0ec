// Texture baker: integer hashing and quintic-blended lattice noise.
#include "tools/textures/Noise.h"

#include <cmath>

namespace tools::textures {

namespace {

// Mixes 64 bits thoroughly (the finaliser of the splitmix generator).
std::uint64_t Mix(std::uint64_t z) {
  z += 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// Quintic ease: zero first and second derivative at 0 and 1, so the grain has no creases.
double Ease(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Wraps a lattice coordinate into 0..period-1.
int Wrap(int value, int period) {
  const int r = value % period;
  return r < 0 ? r + period : r;
}

}  // namespace

// Hashes seed and coordinates into 53 bits of a double.
double LatticeValue(std::uint32_t seed, int x, int y) {
  const std::uint64_t key = (static_cast<std::uint64_t>(seed) << 40) ^
                            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 20) ^
                            static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) * 0x2545f491ull;
  return static_cast<double>(Mix(key) >> 11) * (1.0 / 9007199254740992.0);
}

// Blends the four surrounding lattice values.
double PeriodicNoise(std::uint32_t seed, double x, double y, int period) {
  const double fx = std::floor(x), fy = std::floor(y);
  const int x0 = Wrap(static_cast<int>(fx), period), y0 = Wrap(static_cast<int>(fy), period);
  const int x1 = Wrap(x0 + 1, period), y1 = Wrap(y0 + 1, period);
  const double tx = Ease(x - fx), ty = Ease(y - fy);
  const double top = LatticeValue(seed, x0, y0) + (LatticeValue(seed, x1, y0) - LatticeValue(seed, x0, y0)) * tx;
  const double bottom = LatticeValue(seed, x0, y1) + (LatticeValue(seed, x1, y1) - LatticeValue(seed, x0, y1)) * tx;
  return top + (bottom - top) * ty;
}

// Adds octaves with their own seeds, normalised by the total amplitude.
double Fractal(std::uint32_t seed, double u, double v, int cells, int octaves, double gain) {
  double sum = 0, amplitude = 1, total = 0;
  for (int octave = 0; octave < octaves; ++octave) {
    const int period = cells << octave;
    sum += amplitude * PeriodicNoise(seed + 7919u * static_cast<std::uint32_t>(octave), u * period, v * period, period);
    total += amplitude;
    amplitude *= gain;
  }
  return sum / total;
}

}  // namespace tools::textures
