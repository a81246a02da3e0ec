// Texture set: writing and drift-checking the baked textures.
#include "tools/textures/TextureSet.h"

#include "tools/textures/Textures.h"

#include <fstream>
#include <sstream>

namespace tools::textures {

namespace {

// The whole text of a file, or an empty string when it cannot be read.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes text through a temporary file renamed into place.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) throw ImageFileError(path.string() + ": cannot write file");
  }
  std::filesystem::rename(temporary, path);
}

}  // namespace

// Bakes all, then writes all.
int WriteTextures(const std::filesystem::path& outputDir, std::ostream& out, std::ostream& err) {
  try {
    const std::vector<BakedTexture> textures = BakeAll();
    std::filesystem::create_directories(outputDir);
    for (const BakedTexture& texture : textures) {
      WritePng(outputDir / texture.fileName, texture.image);
      out << texture.fileName << ' ' << texture.image.Width() << 'x' << texture.image.Height() << '\n';
    }
    WriteText(outputDir / kNineSliceFile, NineSliceText());
    return 0;
  } catch (const std::exception& error) {
    err << error.what() << '\n';
    return 1;
  }
}

// Reports every file whose contents differ from a fresh bake.
int CheckTextures(const std::filesystem::path& outputDir, std::ostream& out, std::ostream& err) {
  int problems = 0;
  for (const BakedTexture& texture : BakeAll()) {
    const std::filesystem::path path = outputDir / texture.fileName;
    try {
      const Image actual = ReadPng(path);
      if (!(actual == texture.image)) {
        err << path.string() << ": differs from what texture_baker makes\n";
        ++problems;
      } else {
        out << texture.fileName << " ok\n";
      }
    } catch (const ImageFileError& error) {
      err << error.what() << '\n';
      ++problems;
    }
  }
  if (ReadText(outputDir / kNineSliceFile) != NineSliceText()) {
    err << (outputDir / kNineSliceFile).string() << ": missing or differs from what texture_baker makes\n";
    ++problems;
  }
  if (problems > 0) {
    err << problems << " problem(s); run texture_baker " << outputDir.string() << " to regenerate\n";
    return 1;
  }
  return 0;
}

}  // namespace tools::textures
