// Drawing set: every source of a folder rasterized to its committed PNG pair, or checked
// against it.
//
// A source assets/drawings/src/NN_name.txt (two digits, then lower-case letters, digits and
// underscores) becomes NN_name_lineart.png (the dotted guide) and NN_name_shape.png (the
// measured solid outline) in the output folder; the level index is the order of NN.
#pragma once

#include "tools/drawings/Rasterizer.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace tools::drawings {

struct DrawingFiles {
  std::filesystem::path source;   // NN_name.txt
  std::filesystem::path lineart;  // NN_name_lineart.png
  std::filesystem::path shape;    // NN_name_shape.png
};

// The sources of a folder in level order with their output files; throws SourceError for a
// file name that does not follow NN_name.txt or a folder that cannot be listed.
std::vector<DrawingFiles> ListDrawings(const std::filesystem::path& sourceDir,
                                       const std::filesystem::path& outputDir);

// Loads, parses and rasterizes one source; throws SourceError or DrawingError.
RasterizedDrawing BuildDrawing(const std::filesystem::path& source);

// Rasterizes every source and writes the pairs, but only once all of them are sound: a single
// refused source leaves the output folder untouched. Returns the process exit status.
int WriteDrawings(const std::filesystem::path& sourceDir, const std::filesystem::path& outputDir,
                  std::ostream& out, std::ostream& err);

// Rasterizes every source in memory and compares the pixels with the files on disk; a missing,
// different or orphaned PNG is a failure. Returns the process exit status.
int CheckDrawings(const std::filesystem::path& sourceDir, const std::filesystem::path& outputDir,
                  std::ostream& out, std::ostream& err);

}  // namespace tools::drawings
