// icon_maker: the desktop icons in the sizes of the hicolor theme, from the game's art.
//
//   icon_maker ASSETS_DIR OUTPUT_DIR          write OUTPUT_DIR/hicolor/NxN/apps/snowpaint.png
//   icon_maker --check ASSETS_DIR OUTPUT_DIR  compare the committed icons with a fresh make
#include "tools/icons/Icons.h"

#include <iostream>
#include <string_view>

// Parses the command line and runs the chosen mode.
int main(int argc, char** argv) {
  const bool check = argc > 1 && std::string_view(argv[1]) == "--check";
  const int first = check ? 2 : 1;
  if (argc - first != 2) {
    std::cerr << "usage: icon_maker [--check] ASSETS_DIR OUTPUT_DIR\n";
    return 2;
  }
  if (check) return tools::icons::CheckIcons(argv[first], argv[first + 1], std::cout, std::cerr);
  return tools::icons::WriteIcons(argv[first], argv[first + 1], std::cout, std::cerr);
}
