// engine/platform/DataFolders.cpp - folder discovery from the environment and the executable
#include "engine/platform/DataFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "engine/platform/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Cached and overridden folders.
struct FolderState {
    std::mutex mutex;
    std::optional<fs::path> readOnly;        // resolved or set read-only folder
    std::optional<fs::path> playerOverride;  // set by SetPlayerDataFolder
    std::optional<fs::path> player;          // resolved player folder (already created)
};

FolderState& State() {
    static FolderState* state = new FolderState();
    return *state;
}

// An environment variable's value when it is set and not empty.
std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// Whether the path names an existing folder (errors count as no).
bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// The home folder: $HOME, else the password database's entry.
fs::path HomeFolder() {
    if (auto home = Environment("HOME")) return *home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return fs::temp_directory_path();
}

// Finds the assets folder following the documented order.
fs::path FindReadOnlyFolder() {
    if (auto assets = Environment("SNOWPAINT_ASSETS")) return fs::path(*assets);
    const fs::path exe = DataFolders::ExecutableFolder();
    if (!exe.empty()) {
        if (IsFolder(exe / "assets")) return exe / "assets";
        fs::path installed = exe / ".." / "share" / "snowpaint" / "assets";
        if (IsFolder(installed)) return installed.lexically_normal();
    }
#ifdef SNOWPAINT_SOURCE_DIR
    return fs::path(SNOWPAINT_SOURCE_DIR) / "assets";
#else
    return exe.empty() ? fs::path("assets") : exe / "assets";
#endif
}

// Chooses the player's folder following the documented order (not yet created).
fs::path ChoosePlayerFolder(const std::optional<fs::path>& override) {
    if (override) return *override;
    if (auto dir = Environment("SNOWPAINT_DATA_DIR")) return fs::path(*dir);
    if (auto xdg = Environment("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute())
        return fs::path(*xdg) / "snowpaint";
    return HomeFolder() / ".local" / "share" / "snowpaint";
}

}  // namespace

// The read-only data folder, resolved on first use.
fs::path DataFolders::ReadOnlyDataFolder() {
    FolderState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.readOnly) state.readOnly = FindReadOnlyFolder();
    return *state.readOnly;
}

// On the desktop the application's content root is the assets folder itself.
fs::path DataFolders::ApplicationDataFolder() { return ReadOnlyDataFolder(); }

// The player's data folder, created (with its parents) the first time it is asked for.
fs::path DataFolders::PlayerDataFolder() {
    FolderState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.player) return *state.player;
    fs::path folder = ChoosePlayerFolder(state.playerOverride);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) Log::Error("Cannot create the player's data folder " + folder.string() + ": " + error.message());
    state.player = folder;
    return folder;
}

// The folder holding the running executable (/proc/self/exe), empty when unknown.
fs::path DataFolders::ExecutableFolder() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : exe.parent_path();
}

// Replaces the read-only folder.
void DataFolders::SetReadOnlyDataFolder(const fs::path& folder) {
    FolderState& state = State();
    std::lock_guard lock(state.mutex);
    state.readOnly = folder;
}

// Replaces the player's folder; it is created on its next use.
void DataFolders::SetPlayerDataFolder(const fs::path& folder) {
    FolderState& state = State();
    std::lock_guard lock(state.mutex);
    state.playerOverride = folder;
    state.player.reset();
}

// Back to discovery from the environment.
void DataFolders::Reset() {
    FolderState& state = State();
    std::lock_guard lock(state.mutex);
    state.readOnly.reset();
    state.playerOverride.reset();
    state.player.reset();
}

}  // namespace engine
