// framework/core/BuildInfo.cpp - finding, reading and caching the build information file
#include "framework/core/BuildInfo.h"

#include <cstdio>
#include <mutex>
#include <system_error>

#include "engine/platform/DataFolders.h"
#include "framework/core/CustomDebug.h"
#include "framework/storage/Json.h"
#include "runtime/Errors.h"

namespace fs = std::filesystem;

namespace {

// The build tree's data folder, as the build defines it.
fs::path CompiledBuildDataFolder() {
#ifdef SNOWPAINT_BUILD_DATA_DIR
    return fs::path(SNOWPAINT_BUILD_DATA_DIR);
#else
    return fs::path();
#endif
}

// The cache and the folder override, under one lock.
struct BuildInfoState {
    std::mutex mutex;
    std::optional<BuildInfo::Dictionary> dictionary;   // read on first use
    std::optional<fs::path> buildDataFolder;           // replaced folder, when set
};

// Allocated once and never freed, so late readers never meet a destroyed lock.
BuildInfoState& State() {
    static BuildInfoState* state = new BuildInfoState();
    return *state;
}

// Whether the path is an existing regular file (errors count as no).
bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The whole file; IOError when it cannot be opened or a read fails part way.
std::string ReadWhole(const fs::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) throw runtime::IOError("Cannot read the build information file " + path.string());
    std::string text;
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) throw runtime::IOError("Cannot read the build information file " + path.string());
    return text;
}

// The file under the application's data folder, else under buildFolder (empty: none).
std::optional<fs::path> LocateFile(const fs::path& buildFolder, const std::string& relative) {
    const fs::path installed = engine::DataFolders::ApplicationDataFolder() / relative;
    if (IsFile(installed)) return installed;
    if (buildFolder.empty()) return std::nullopt;
    const fs::path built = buildFolder / relative;
    if (IsFile(built)) return built;
    return std::nullopt;
}

// The build tree's folder in use: the replaced one, else the compiled-in one (lock held).
fs::path BuildFolderInUse(const BuildInfoState& state) {
    return state.buildDataFolder ? *state.buildDataFolder : CompiledBuildDataFolder();
}

}  // namespace

// Read once, under the lock.
const BuildInfo::Dictionary& BuildInfo::BuildInfoDictionary() {
    BuildInfoState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.dictionary) state.dictionary = Read(BuildFolderInUse(state));
    return *state.dictionary;
}

// The value under key, or "".
std::string BuildInfo::GetInfoByKey(const std::string& key) {
    const Dictionary& entries = BuildInfoDictionary();
    const std::string* value = entries.Find(key);
    return value != nullptr ? *value : std::string();
}

// The application's data folder first, then the build tree's.
std::optional<fs::path> BuildInfo::FindFile() {
    fs::path buildFolder;
    {
        BuildInfoState& state = State();
        std::lock_guard lock(state.mutex);
        buildFolder = BuildFolderInUse(state);
    }
    return LocateFile(buildFolder, BuildInfoFilePath);
}

// A new build tree folder; the next read looks there.
void BuildInfo::SetBuildDataFolder(const fs::path& folder) {
    BuildInfoState& state = State();
    std::lock_guard lock(state.mutex);
    state.buildDataFolder = folder;
    state.dictionary.reset();
}

// Back to the compiled-in folder and no cache.
void BuildInfo::Reset() {
    BuildInfoState& state = State();
    std::lock_guard lock(state.mutex);
    state.buildDataFolder.reset();
    state.dictionary.reset();
}

// The file's string entries; nothing for a missing file or one of another shape.
BuildInfo::Dictionary BuildInfo::Read(const fs::path& buildFolder) {
    const std::optional<fs::path> file = LocateFile(buildFolder, BuildInfoFilePath);
    if (!file) return {};
    const std::string text = ReadWhole(*file);
    try {
        return MiniJSON::Json::Deserialize<Dictionary>(text);
    } catch (const runtime::Error& error) {
        CustomDebug::LogWarning("The build information is not an object of strings: " + std::string(error.what()));
        return {};
    }
}
