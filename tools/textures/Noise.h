// Texture baker: seeded, tileable value noise for the snow's grain.
//
// The lattice repeats every `period` cells, so a texture sampled over one period joins up
// seamlessly at its edges. The same seed always gives the same values on every machine: the
// hash is integer arithmetic and the blend a fixed polynomial.
#pragma once

#include <cstdint>

namespace tools::textures {

// A pseudo-random value in [0, 1) for a lattice point; identical for identical arguments.
double LatticeValue(std::uint32_t seed, int x, int y);

// Smooth value noise in [0, 1) at (x, y) in cell units, repeating every `period` cells.
double PeriodicNoise(std::uint32_t seed, double x, double y, int period);

// Sum of octaves of PeriodicNoise, each twice as fine and `gain` times as strong; u and v are
// in [0, 1) over the tile and `cells` is the lattice size of the coarsest octave. The result
// is scaled back to [0, 1).
double Fractal(std::uint32_t seed, double u, double v, int cells, int octaves, double gain);

}  // namespace tools::textures
