// guid_mapper: keeps the shipped assets' GUID side files and the "guids" map up to date.
//
//   guid_mapper ASSETS_DIR           add missing <asset>.guid side files, write ASSETS_DIR/guids
//   guid_mapper --check ASSETS_DIR   report missing side files and an out-of-date map
//
// See GuidMap.h for what counts as an asset and the files' formats.
#include "tools/guids/GuidMap.h"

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
  if (argc - first != 1) {
    std::cerr << "usage: guid_mapper [--check] ASSETS_DIR\n";
    return 2;
  }
  if (check) return tools::guids::CheckMap(argv[first], std::cout, std::cerr);
  return tools::guids::WriteMap(argv[first], std::cout, std::cerr);
}
