// tools/guids/GuidMap.h - the stable GUIDs of the shipped assets and the "guids" map built from them
//
// Every shipped asset under the assets folder keeps its GUID in a side file beside it,
// "<asset>.guid", holding 32 lowercase hexadecimal digits and a line feed. A side file is
// written once, when the asset is first seen, and never changed afterwards, so links to the
// asset keep working however the map is rebuilt. Shipped assets are the regular files below
// the folder except hidden ones (".name"), side files, the map itself and anything inside a
// folder called "src" (sources that the packaging leaves out).
//
// The map, "<assets>/guids", is what GUIDMapper reads at start-up: one JSON object from GUID
// to project path, ordered by path, one entry per line. Files below "Resources/" map to
// "Assets/Resources/<path>"; every other file is a raw file, "Assets/StreamingAssets/<path>".
//
// WriteMap adds the missing side files, deletes side files whose asset is gone, and rewrites
// the map when it differs (atomically). CheckMap changes nothing: it reports every asset
// without a side file, every malformed, duplicated or orphaned side file and a map that is
// missing or out of date, and then asks for "guid_mapper" (tools/guids) to be run. Both
// return the process exit status (0 when all is well) and write messages to the streams.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace tools::guids {

inline constexpr const char* kSideFileExtension = ".guid";
inline constexpr const char* kMapFileName = "guids";

// One shipped asset and its GUID.
struct MappedAsset {
  std::string relativePath;  // below the assets folder, with '/' ("textures/star.png")
  std::string projectPath;   // "Assets/Resources/..." or "Assets/StreamingAssets/..."
  std::string guid;          // from its side file, empty when it has none
};

// The shipped assets below the folder, sorted by relative path; GUIDs left empty.
std::vector<MappedAsset> ListAssets(const std::filesystem::path& assetsDir);
// The project path of an asset's relative path.
std::string ProjectPathOf(const std::string& relativePath);
// Whether a text is a GUID as side files hold it (32 lowercase hexadecimal digits).
bool IsValidGuid(const std::string& text);
// A new random GUID in that form.
std::string NewGuid();
// The map's text for assets that all have GUIDs, ordered by project path.
std::string MapText(std::vector<MappedAsset> assets);

int WriteMap(const std::filesystem::path& assetsDir, std::ostream& out, std::ostream& err);
int CheckMap(const std::filesystem::path& assetsDir, std::ostream& out, std::ostream& err);

}  // namespace tools::guids
