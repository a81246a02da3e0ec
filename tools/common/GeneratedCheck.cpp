// Content tools: comparing committed pictures with fresh ones.
#include "tools/common/GeneratedCheck.h"

#include <exception>
#include <ostream>

namespace tools {

// Reads and compares file by file; a committed file that cannot be read is one problem, an
// error making a picture (its art missing, say) ends the check.
int CheckGeneratedImages(const std::vector<GeneratedImage>& images, const std::string& toolName,
                         const std::string& regenerate, std::ostream& out, std::ostream& err) {
  int problems = 0;
  try {
    for (const GeneratedImage& image : images) {
      Image committed;
      try {
        committed = ReadPng(image.path);
      } catch (const ImageFileError& error) {
        err << error.what() << '\n';
        ++problems;
        continue;
      }
      if (committed == image.make()) {
        out << image.path.string() << " ok\n";
      } else {
        err << image.path.string() << ": differs from what " << toolName << " makes\n";
        ++problems;
      }
    }
  } catch (const std::exception& error) {
    err << error.what() << '\n';
    return 1;
  }
  if (problems > 0) {
    err << problems << " problem(s); run " << regenerate << " to regenerate\n";
    return 1;
  }
  return 0;
}

}  // namespace tools
