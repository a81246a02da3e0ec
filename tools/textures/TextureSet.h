// Texture set: the baked textures written to a folder, or checked against the folder.
#pragma once

#include <filesystem>
#include <ostream>

namespace tools::textures {

inline constexpr const char* kNineSliceFile = "nine_slice.txt";

// Bakes every texture and writes it with nine_slice.txt. Returns the process exit status.
int WriteTextures(const std::filesystem::path& outputDir, std::ostream& out, std::ostream& err);

// Bakes every texture in memory and compares the pixels (and nine_slice.txt) with the files
// on disk; a missing or different file is a failure. Returns the process exit status.
int CheckTextures(const std::filesystem::path& outputDir, std::ostream& out, std::ostream& err);

}  // namespace tools::textures
