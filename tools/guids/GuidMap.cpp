// tools/guids/GuidMap.cpp - finding the shipped assets, their side files, and the map text
#include "tools/guids/GuidMap.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <system_error>

#include "framework/storage/ContentFile.h"
#include "framework/storage/JSONSerializer.h"
#include "framework/storage/Json.h"
#include "runtime/OrderedDictionary.h"

namespace tools::guids {

namespace fs = std::filesystem;

namespace {

// The trailing slash matters to the prefix test in ProjectPathOf: a folder such as "ResourcesOld/"
// must not match.
constexpr const char* kResourcesPrefix = "Resources/";
constexpr const char* kTemporaryMarker = ".tmp-";   // a rewrite in progress (ContentFile)

// What the assets folder holds: assets with their GUIDs and everything wrong with them.
struct Survey {
  // An asset listed in missing or malformed keeps an empty guid here; only a valid side file fills
  // it in.
  std::vector<MappedAsset> assets;                     // sorted by relative path
  std::vector<std::string> missing;                    // assets without a side file
  std::vector<std::string> malformed;                  // "<side file>: <why>"
  // Holds valid GUIDs only. A list with two or more assets is a duplicate, and the ordered map
  // keeps the messages in a stable order.
  std::map<std::string, std::vector<std::string>> byGuid;  // GUID -> assets holding it
  std::vector<std::string> orphans;                    // side files without an asset
};

// The whole text of a file; false when it cannot be read.
bool ReadText(const fs::path& file, std::string& text) {
  // Binary mode keeps line endings as they are on disk, which the exact comparison of the map text
  // depends on.
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Folders whose contents do not ship.
bool IsSkippedFolder(const fs::path& name) {
  // Only the folder's own name is tested, so a "src" folder is skipped at any depth.
  const std::string text = name.string();
  return text == "src" || text.starts_with(".");
}

// Side files of the folder, relative, with '/'.
std::vector<std::string> ListSideFiles(const fs::path& assetsDir) {
  std::vector<std::string> sideFiles;
  std::error_code error;
  // A failed increment sets error instead of throwing. The loop then ends and the check after it
  // throws, so a partial listing is not returned as if it were complete.
  for (auto it = fs::recursive_directory_iterator(assetsDir, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (it->is_directory() && IsSkippedFolder(it->path().filename())) {
      // Must be called before the iterator advances, otherwise the next step would descend into
      // the folder.
      it.disable_recursion_pending();
      continue;
    }
    // is_regular_file follows links, so a link to a file has to be ruled out separately.
    if (it->is_symlink() || !it->is_regular_file()) continue;
    if (it->path().extension() == kSideFileExtension)
      sideFiles.push_back(it->path().lexically_relative(assetsDir).generic_string());
  }
  if (error) throw std::runtime_error("cannot read " + assetsDir.string() + ": " + error.message());
  return sideFiles;
}

// Reads every side file and sorts the findings.
Survey SurveyAssets(const fs::path& assetsDir) {
  Survey survey;
  survey.assets = ListAssets(assetsDir);
  std::set<std::string> assetPaths;
  for (MappedAsset& asset : survey.assets) {
    assetPaths.insert(asset.relativePath);
    // The extension is appended to the full file name, not swapped in, so "a.png" and "a.json"
    // have separate side files.
    const fs::path sideFile = assetsDir / (asset.relativePath + kSideFileExtension);
    std::string text;
    if (!fs::exists(sideFile)) {
      survey.missing.push_back(asset.relativePath);
      continue;
    }
    if (!ReadText(sideFile, text)) {
      survey.malformed.push_back(sideFile.string() + ": cannot be read");
      continue;
    }
    // Drops the one newline that WriteMap puts after the GUID. Anything more fails the check
    // below: a "\r\n" ending leaves 33 characters and is reported as malformed.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!IsValidGuid(text)) {
      survey.malformed.push_back(sideFile.string() + ": not a GUID (32 lowercase hexadecimal digits)");
      continue;
    }
    asset.guid = text;
    survey.byGuid[text].push_back(asset.relativePath);
  }
  // Whatever ListAssets leaves out has no entry in assetPaths, so a side file beside the map or
  // beside a hidden file also counts as an orphan, and WriteMap deletes it.
  for (const std::string& sideFile : ListSideFiles(assetsDir)) {
    const std::string asset = sideFile.substr(0, sideFile.size() - std::string(kSideFileExtension).size());
    if (!assetPaths.contains(asset)) survey.orphans.push_back(sideFile);
  }
  return survey;
}

// "a, b and c".
std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

// Messages for the side files that stop a map from being made; their number.
int ReportBrokenSideFiles(const Survey& survey, std::ostream& err) {
  // Missing and orphaned side files are not counted here, because WriteMap repairs those itself. A
  // GUID shared by three assets counts as one problem.
  int problems = 0;
  for (const std::string& message : survey.malformed) {
    err << message << "\n";
    ++problems;
  }
  for (const auto& [guid, holders] : survey.byGuid) {
    if (holders.size() < 2) continue;
    err << "GUID " << guid << " is held by " << JoinNames(holders)
        << ": give all but one of them a new GUID by deleting its .guid file\n";
    ++problems;
  }
  return problems;
}

// The text of the existing map, or nothing.
std::optional<std::string> ExistingMap(const fs::path& assetsDir) {
  std::string text;
  // An absent map and an unreadable one give the same result, while an empty file gives an empty
  // string.
  if (!fs::exists(assetsDir / kMapFileName) || !ReadText(assetsDir / kMapFileName, text)) return std::nullopt;
  return text;
}

}  // namespace

// ---- Assets ----------------------------------------------------------------------------------

// Every shipped file, in path order.
std::vector<MappedAsset> ListAssets(const fs::path& assetsDir) {
  std::vector<MappedAsset> assets;
  std::error_code error;
  // With an error code passed in, a path that does not exist yields false rather than an
  // exception, and so ends in the same message.
  if (!fs::is_directory(assetsDir, error)) throw std::runtime_error(assetsDir.string() + ": not a folder");
  for (auto it = fs::recursive_directory_iterator(assetsDir, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (it->is_directory()) {
      if (IsSkippedFolder(name)) it.disable_recursion_pending();
      continue;
    }
    if (it->is_symlink() || !it->is_regular_file()) continue;
    const std::string relative = it->path().lexically_relative(assetsDir).generic_string();
    // The map is matched by its path relative to the assets folder, so a file of the same name in
    // a subfolder is still an asset.
    if (name.starts_with(".") || it->path().extension() == kSideFileExtension || relative == kMapFileName ||
        name.find(kTemporaryMarker) != std::string::npos)
      continue;
    assets.push_back(MappedAsset{relative, ProjectPathOf(relative), ""});
  }
  if (error) throw std::runtime_error("cannot read " + assetsDir.string() + ": " + error.message());
  // Directory iteration has no specified order; sorting makes messages and the order in which
  // GUIDs are handed out repeatable.
  std::sort(assets.begin(), assets.end(),
            [](const MappedAsset& a, const MappedAsset& b) { return a.relativePath < b.relativePath; });
  return assets;
}

// Resources keep their folder; everything else is a raw file of the data folder.
std::string ProjectPathOf(const std::string& relativePath) {
  // "Resources/a.png" becomes "Assets/Resources/a.png", while "levels/a.json" becomes
  // "Assets/StreamingAssets/levels/a.json".
  if (relativePath.starts_with(kResourcesPrefix)) return "Assets/" + relativePath;
  return "Assets/StreamingAssets/" + relativePath;
}

// Refusing uppercase leaves each GUID a single spelling, so comparing the text is enough to find
// duplicates.
bool IsValidGuid(const std::string& text) {
  return text.size() == 32 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// 128 bits from the system's random source.
std::string NewGuid() {
  static const char kDigits[] = "0123456789abcdef";
  std::random_device source;
  std::string guid;
  // Four words of eight digits give the 32 that IsValidGuid demands. Each word is written lowest
  // digit first: 0x1a2b3c4d becomes "d4c3b2a1".
  for (int word = 0; word < 4; ++word) {
    uint32_t bits = source();
    for (int digit = 0; digit < 8; ++digit, bits >>= 4) guid += kDigits[bits & 0xf];
  }
  return guid;
}

// One entry per line, in project-path order, strings escaped as the framework's writer does.
std::string MapText(std::vector<MappedAsset> assets) {
  // This order can differ from that of ListAssets: "Config/a.json" sorts before "Resources/b.png"
  // as a relative path but after it as a project path. The list is a copy, so the caller's order
  // is untouched.
  std::sort(assets.begin(), assets.end(),
            [](const MappedAsset& a, const MappedAsset& b) { return a.projectPath < b.projectPath; });
  std::string text = "{";
  for (size_t i = 0; i < assets.size(); ++i) {
    text += i == 0 ? "\n  " : ",\n  ";
    MiniJSON::JSONSerializer::AppendString(text, assets[i].guid);
    text += ": ";
    MiniJSON::JSONSerializer::AppendString(text, assets[i].projectPath);
  }
  // With no assets the text is "{}" and a newline.
  text += assets.empty() ? "}\n" : "\n}\n";
  return text;
}

// ---- Modes -----------------------------------------------------------------------------------

// New side files for new assets, orphans removed, the map rewritten when it changed.
int WriteMap(const fs::path& assetsDir, std::ostream& out, std::ostream& err) {
  try {
    Survey survey = SurveyAssets(assetsDir);
    // Has to come before the first write, so that a refusal leaves the folder as it was.
    if (ReportBrokenSideFiles(survey, err) > 0) {
      err << "nothing written\n";
      return 1;
    }
    for (MappedAsset& asset : survey.assets) {
      // Malformed side files have already ended the run, so an empty guid here can only mean a
      // missing side file.
      if (!asset.guid.empty()) continue;
      std::string guid = NewGuid();
      while (survey.byGuid.contains(guid)) guid = NewGuid();
      ContentFile::Replace(assetsDir / (asset.relativePath + kSideFileExtension), guid + "\n");
      // Recorded at once so that the uniqueness test for later assets in this run sees it too.
      survey.byGuid[guid].push_back(asset.relativePath);
      asset.guid = guid;
      out << asset.relativePath << ": new GUID " << guid << "\n";
    }
    // An asset renamed without its side file ends up here under its old name and gets a new GUID
    // under the new one. Move both together to keep the GUID.
    for (const std::string& orphan : survey.orphans) {
      fs::remove(assetsDir / orphan);
      out << orphan << ": removed (its asset is gone)\n";
    }
    const std::string text = MapText(survey.assets);
    // An absent map compares unequal to any text and is written; an identical one is left
    // untouched.
    if (ExistingMap(assetsDir) != text) {
      ContentFile::Replace(assetsDir / kMapFileName, text);
      out << (assetsDir / kMapFileName).string() << ": written, " << survey.assets.size() << " assets\n";
    }
    return 0;
  } catch (const std::exception& error) {
    // Side files written before a failure stay in place, and the next run reads them as existing
    // GUIDs.
    err << error.what() << "\n";
    return 1;
  }
}

// Reports everything that WriteMap would change or could not fix.
int CheckMap(const fs::path& assetsDir, std::ostream& out, std::ostream& err) {
  try {
    const Survey survey = SurveyAssets(assetsDir);
    int problems = ReportBrokenSideFiles(survey, err);
    for (const std::string& asset : survey.missing) {
      err << (assetsDir / asset).string() << ": no GUID side file (" << asset << kSideFileExtension << ") yet\n";
      ++problems;
    }
    for (const std::string& orphan : survey.orphans) {
      err << (assetsDir / orphan).string() << ": side file of an asset that is gone\n";
      ++problems;
    }
    // The map's content is compared only when nothing else is wrong, since an asset without a
    // valid side file has an empty GUID and would make the expected text meaningless.
    const std::optional<std::string> existing = ExistingMap(assetsDir);
    if (!existing) {
      err << (assetsDir / kMapFileName).string() << ": missing\n";
      ++problems;
    } else if (problems == 0) {
      // The comparison is exact, so a difference in spacing or entry order alone counts as out of
      // date.
      if (*existing != MapText(survey.assets)) {
        err << (assetsDir / kMapFileName).string() << ": out of date\n";
        ++problems;
      }
      // Read as the game reads it, the map must give every asset's path.
      const auto map = MiniJSON::Json::Deserialize<runtime::OrderedDictionary<std::string, std::string>>(*existing);
      for (const MappedAsset& asset : survey.assets) {
        const std::string* path = map.Find(asset.guid);
        // Each asset that fails adds its own problem. If one asset moved together with its side
        // file, the stale map gives two: the text differs, and the GUID still leads to the old
        // path.
        if (path == nullptr || *path != asset.projectPath) {
          err << (assetsDir / kMapFileName).string() << ": does not map " << asset.guid << " to " << asset.projectPath
              << "\n";
          ++problems;
        }
      }
    }
    if (problems > 0) {
      err << problems << " problem(s); run guid_mapper " << assetsDir.string()
          << " (tools/guids) to add the missing side files and rewrite the map, then commit the .guid files and "
          << (assetsDir / kMapFileName).string() << "\n";
      return 1;
    }
    out << survey.assets.size() << " assets mapped\n";
    return 0;
  } catch (const std::exception& error) {
    err << error.what() << "\n";
    return 1;
  }
}

}  // namespace tools::guids
