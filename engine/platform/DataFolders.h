// engine/platform/DataFolders.h - where the program finds its content and keeps the player's data
//
// Three folders:
//   - the read-only data folder (the assets/ content): SNOWPAINT_ASSETS when set, else next to
//     the executable (<exe dir>/assets, then <exe dir>/../share/snowpaint/assets), else the
//     source tree's assets/ when the build defines SNOWPAINT_SOURCE_DIR;
//   - the application data folder: the application's own content root; on the desktop it is the
//     same folder as the read-only data folder (Resources/ lives inside it);
//   - the player's data folder (preferences, device identifier): SetPlayerDataFolder (the app's
//     --data-dir flag) first, then SNOWPAINT_DATA_DIR, then $XDG_DATA_HOME/snowpaint, then
//     ~/.local/share/snowpaint. It is created on first use.
// Folders are resolved once and cached; the setters replace the cached value. Thread-safe.
#pragma once

#include <filesystem>

namespace engine {

class DataFolders {
public:
    static std::filesystem::path ReadOnlyDataFolder();      // the assets folder
    static std::filesystem::path ApplicationDataFolder();   // the application's content root
    static std::filesystem::path PlayerDataFolder();        // the player's data, created on first use
    static std::filesystem::path ExecutableFolder();        // folder of the running program

    static void SetReadOnlyDataFolder(const std::filesystem::path& folder);  // overrides the search
    static void SetPlayerDataFolder(const std::filesystem::path& folder);    // overrides env and XDG
    static void Reset();                                     // forgets overrides and cached folders
};

}  // namespace engine
