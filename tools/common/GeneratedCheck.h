// Content tools: the drift check of generated pictures against the committed files.
//
// A tool lists each file it makes with a function that makes its picture afresh; the check
// compares them one by one, names every file that is missing or differs, and ends with the
// command that regenerates them.
#pragma once

#include "tools/common/Image.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace tools {

struct GeneratedImage {
  std::filesystem::path path;   // the committed file
  std::function<Image()> make;  // its picture, made afresh
};

// 0 when every file equals its fresh picture; else 1, each problem and `regenerate` on err.
int CheckGeneratedImages(const std::vector<GeneratedImage>& images, const std::string& toolName,
                         const std::string& regenerate, std::ostream& out, std::ostream& err);

}  // namespace tools
