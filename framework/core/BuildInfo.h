// framework/core/BuildInfo.h - key/value facts written into the program's data by its build
//
// The build writes "Resources/build_info.json", one JSON object of strings such as
// {"BuildNumber":"57","Revision":"1f0c...","BuildDate":"2026-12-25T06:00:00Z"} (see
// cmake/BuildInfo.cmake). The file is looked for under the application's data folder first
// (where an installed program carries it), then under the build tree's data folder, which the
// build compiles in; the source tree keeps none. It is read and parsed with the framework's
// JSON reader on first use and cached. A missing file, or one that is not a JSON object of
// strings, gives no entries; a file that exists but cannot be read is a runtime::IOError.
// Reading may happen on any thread; SetBuildDataFolder and Reset are for start-up and tests.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "runtime/OrderedDictionary.h"

class BuildInfo final {
public:
    using Dictionary = runtime::OrderedDictionary<std::string, std::string>;

    static inline const std::string BuildNumberKey = "BuildNumber";   // the key of the build number

    static const Dictionary& BuildInfoDictionary();          // read on first use, then cached
    static std::string GetInfoByKey(const std::string& key);  // "" when absent

    // The file read: the first of the two places that has one, or nothing.
    static std::optional<std::filesystem::path> FindFile();
    // Replaces the build tree's data folder (an empty path: none); the cache is dropped.
    static void SetBuildDataFolder(const std::filesystem::path& folder);
    // Forgets the cache and any replaced folder, as at program start.
    static void Reset();

private:
    BuildInfo() = delete;

    static inline const std::string BuildInfoFilePath = "Resources/build_info.json";   // under a data folder

    // The dictionary of the file found with this build tree folder, or an empty one.
    static Dictionary Read(const std::filesystem::path& buildFolder);
};
