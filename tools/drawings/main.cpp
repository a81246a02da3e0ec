// drawing_rasterizer: rasterizes the level drawings' sources into their PNG pairs.
//
//   drawing_rasterizer SOURCE_DIR OUTPUT_DIR          write NN_name_lineart.png / _shape.png
//   drawing_rasterizer --check SOURCE_DIR OUTPUT_DIR  compare the committed PNGs with the sources
//
// The canvas is 512 x 512 pixels, the size of the snow's normal map (see Rasterizer.h); the
// source format is described in Outline.h. A source with a parse error ("file:line: message"),
// a drawing with no opaque pixel or one reaching into the canvas margin is refused with exit
// status 1 and nothing is written.
#include "tools/drawings/DrawingSet.h"

#include <iostream>
#include <string_view>

// Parses the command line and runs the chosen mode.
int main(int argc, char** argv) {
  bool check = false;
  int first = 1;
  if (argc > 1 && std::string_view(argv[1]) == "--check") {
    check = true;
    first = 2;
  }
  if (argc - first != 2) {
    std::cerr << "usage: drawing_rasterizer [--check] SOURCE_DIR OUTPUT_DIR\n";
    return 2;
  }
  if (check) return tools::drawings::CheckDrawings(argv[first], argv[first + 1], std::cout, std::cerr);
  return tools::drawings::WriteDrawings(argv[first], argv[first + 1], std::cout, std::cerr);
}
