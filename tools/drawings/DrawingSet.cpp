// Drawing set: listing sources, writing the PNG pairs and checking them for drift.
#include "tools/drawings/DrawingSet.h"

#include <algorithm>
#include <cstdio>
#include <regex>
#include <set>

namespace tools::drawings {

namespace {

// One line of the summary: opaque pixels, dots and path length of a drawing.
void Summarise(std::ostream& out, const DrawingFiles& files, const RasterizedDrawing& drawing) {
  char line[160];
  // snprintf cuts the line at 159 characters, so a very long stem loses the end of its summary but
  // cannot overrun the buffer.
  std::snprintf(line, sizeof line, "%-24s %6d opaque pixels %4zu dots %6.0f px of path",
                files.source.stem().string().c_str(), drawing.opaquePixels, drawing.dots.size(),
                drawing.pathLength);
  out << line << '\n';
}

// True when a file name is one of the rasterizer's outputs.
bool IsOutputName(const std::string& name) {
  // Static, so the expression is compiled once, on the first call. The whole name must match:
  // "01_cat_shape.png" is an output, "01_cat.png" and "01_cat_shape.png.tmp" are not.
  static const std::regex pattern(R"([0-9]{2}_[a-z0-9_]+_(lineart|shape)\.png)");
  return std::regex_match(name, pattern);
}

// Compares a picture with a PNG on disk; returns an empty string when they match.
std::string Compare(const Image& expected, const std::filesystem::path& path) {
  if (!std::filesystem::exists(path)) return path.string() + ": missing";
  Image actual;
  try {
    actual = ReadPng(path);
  } catch (const ImageFileError& error) {
    // The text from ReadPng already starts with the path, so nothing is added.
    return error.what();
  }
  // Sizes are compared first because the pixel loop below indexes both images by the expected
  // count; it also tells a resized drawing apart from a changed one.
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
    return path.string() + ": is " + std::to_string(actual.Width()) + "x" +
           std::to_string(actual.Height()) + ", the source gives " +
           std::to_string(expected.Width()) + "x" + std::to_string(expected.Height());
  }
  int different = 0;
  for (std::size_t i = 0; i < expected.Pixels().size(); ++i) {
    different += expected.Pixels()[i] == actual.Pixels()[i] ? 0 : 1;
  }
  if (different > 0) {
    return path.string() + ": " + std::to_string(different) + " pixels differ from the source";
  }
  return {};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Listing and building

// Sorts the *.txt files of the folder by name and derives their output paths.
std::vector<DrawingFiles> ListDrawings(const std::filesystem::path& sourceDir,
                                       const std::filesystem::path& outputDir) {
  static const std::regex pattern(R"([0-9]{2}_[a-z0-9_]+\.txt)");
  // With an error_code the iterator reports an unreadable folder here instead of throwing, so the
  // failure can leave as a SourceError like the others.
  std::error_code error;
  std::filesystem::directory_iterator it(sourceDir, error);
  if (error) throw SourceError(sourceDir.string(), 0, "cannot list folder: " + error.message());
  std::vector<std::filesystem::path> sources;
  for (const auto& entry : it) {
    // Folders and files of other types are passed over, but a .txt file with a wrong name stops
    // the listing, so a misnamed source such as "1_cat.txt" is not silently left out.
    if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
    if (!std::regex_match(entry.path().filename().string(), pattern)) {
      throw SourceError(entry.path().string(), 0,
                        "name must be NN_name.txt (two digits, then a-z, 0-9 or _)");
    }
    sources.push_back(entry.path());
  }
  // Directory iteration has no fixed order. The two leading digits make name order equal number
  // order: 02 comes before 10.
  std::sort(sources.begin(), sources.end());
  std::vector<DrawingFiles> drawings;
  for (const auto& source : sources) {
    // Both outputs share the stem: "01_cat.txt" gives "01_cat_lineart.png" and "01_cat_shape.png".
    const std::string stem = source.stem().string();
    drawings.push_back({source, outputDir / (stem + "_lineart.png"), outputDir / (stem + "_shape.png")});
  }
  return drawings;
}

// Parses the source and rasterizes it, naming the file in any refusal.
RasterizedDrawing BuildDrawing(const std::filesystem::path& source) {
  return RasterizeDrawing(LoadOutline(source), source.string());
}

// ---------------------------------------------------------------------------------------------
// Writing and checking

// Builds everything first so a refused source writes nothing.
int WriteDrawings(const std::filesystem::path& sourceDir, const std::filesystem::path& outputDir,
                  std::ostream& out, std::ostream& err) {
  try {
    const std::vector<DrawingFiles> files = ListDrawings(sourceDir, outputDir);
    if (files.empty()) {
      err << sourceDir.string() << ": no drawing sources (NN_name.txt)\n";
      return 1;
    }
    // Filled in the order of files, so drawings[i] belongs to files[i] in the writing loop. All
    // pictures are held in memory at once.
    std::vector<RasterizedDrawing> drawings;
    for (const DrawingFiles& file : files) drawings.push_back(BuildDrawing(file.source));
    // Reached only when each source has been built, so a refusal does not even create the folder.
    std::filesystem::create_directories(outputDir);
    // Bare file names, without the folder, to be matched against the directory listing further
    // down.
    std::set<std::string> written;
    for (std::size_t i = 0; i < files.size(); ++i) {
      WritePng(files[i].lineart, drawings[i].lineart);
      WritePng(files[i].shape, drawings[i].shape);
      written.insert(files[i].lineart.filename().string());
      written.insert(files[i].shape.filename().string());
      Summarise(out, files[i], drawings[i]);
    }
    // Looks for outputs whose source was renamed or removed. They are only warned about and the
    // status stays 0, while CheckDrawings counts the same files as problems.
    for (const auto& entry : std::filesystem::directory_iterator(outputDir)) {
      const std::string name = entry.path().filename().string();
      if (IsOutputName(name) && !written.contains(name)) {
        err << entry.path().string() << ": warning: no source makes this file; delete it\n";
      }
    }
    return 0;
  } catch (const std::exception& error) {
    // A refused source arrives here before the first write; a failed WritePng arrives after
    // earlier files may already have been replaced.
    err << error.what() << '\n';
    return 1;
  }
}

// Rebuilds every pair in memory and reports each file that does not match.
int CheckDrawings(const std::filesystem::path& sourceDir, const std::filesystem::path& outputDir,
                  std::ostream& out, std::ostream& err) {
  try {
    const std::vector<DrawingFiles> files = ListDrawings(sourceDir, outputDir);
    if (files.empty()) {
      err << sourceDir.string() << ": no drawing sources (NN_name.txt)\n";
      return 1;
    }
    int problems = 0;
    std::set<std::string> expected;
    for (const DrawingFiles& file : files) {
      // Entered before the build is tried, so a refused source does not also get its existing PNGs
      // reported as having no source.
      expected.insert(file.lineart.filename().string());
      expected.insert(file.shape.filename().string());
      RasterizedDrawing drawing;
      // The inner try keeps one refused source to one problem and lets the loop go on to the rest;
      // errors from listing the sources go to the outer catch and end the check.
      try {
        drawing = BuildDrawing(file.source);
      } catch (const std::exception& error) {
        err << error.what() << '\n';
        ++problems;
        continue;
      }
      // Pointers avoid copying the two pictures into the pairs. Each picture is compared on its
      // own, so a drawing with both files missing adds 2 to problems.
      for (const auto& [image, path] : {std::pair{&drawing.lineart, file.lineart}, std::pair{&drawing.shape, file.shape}}) {
        if (std::string problem = Compare(*image, path); !problem.empty()) {
          err << problem << '\n';
          ++problems;
        }
      }
      // Printed even when a comparison failed, because it describes the fresh drawing rather than
      // the files on disk.
      Summarise(out, file, drawing);
    }
    std::error_code error;
    // If the output folder cannot be opened, the error_code form gives an empty range instead of
    // throwing; Compare has by then dealt with the files expected in it.
    for (const auto& entry : std::filesystem::directory_iterator(outputDir, error)) {
      const std::string name = entry.path().filename().string();
      if (IsOutputName(name) && !expected.contains(name)) {
        err << entry.path().string() << ": no source makes this file\n";
        ++problems;
      }
    }
    if (problems > 0) {
      err << problems << " problem(s); run drawing_rasterizer " << sourceDir.string() << ' '
          << outputDir.string() << " to regenerate\n";
      return 1;
    }
    return 0;
  } catch (const std::exception& error) {
    err << error.what() << '\n';
    return 1;
  }
}

}  // namespace tools::drawings
