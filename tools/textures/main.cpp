// texture_baker: bakes the snow field and interface textures into assets/textures/.
//
//   texture_baker OUTPUT_DIR          write every texture and nine_slice.txt
//   texture_baker --check OUTPUT_DIR  compare the committed files with a fresh bake
//
// The snow textures are kSnowSize (512) square, the drawings' canvas size; the baking is
// seeded and deterministic, so the committed files only change when the code does.
#include "tools/textures/TextureSet.h"

#include <iostream>
#include <string_view>

// Parses the command line and runs the chosen mode.
int main(int argc, char** argv) {
  const bool check = argc > 1 && std::string_view(argv[1]) == "--check";
  const int first = check ? 2 : 1;
  if (argc - first != 1) {
    std::cerr << "usage: texture_baker [--check] OUTPUT_DIR\n";
    return 2;
  }
  if (check) return tools::textures::CheckTextures(argv[first], std::cout, std::cerr);
  return tools::textures::WriteTextures(argv[first], std::cout, std::cerr);
}
