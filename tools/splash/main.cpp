// splash_maker: the loading screens under assets/Textures/Loader, from the game's drawings.
//
//   splash_maker ASSETS_DIR OUTPUT_DIR          write OUTPUT_DIR/loader_WxH.png for every shape
//   splash_maker --check ASSETS_DIR OUTPUT_DIR  compare the committed images with a fresh make
#include "tools/splash/Splash.h"

#include <iostream>
#include <string_view>

// Parses the command line and runs the chosen mode.
int main(int argc, char** argv) {
  const bool check = argc > 1 && std::string_view(argv[1]) == "--check";
  const int first = check ? 2 : 1;
  if (argc - first != 2) {
    std::cerr << "usage: splash_maker [--check] ASSETS_DIR OUTPUT_DIR\n";
    return 2;
  }
  if (check) return tools::splash::CheckSplashes(argv[first], argv[first + 1], std::cout, std::cerr);
  return tools::splash::WriteSplashes(argv[first], argv[first + 1], std::cout, std::cerr);
}
