// engine/platform/PreferencesStore.h - the player's preferences: int, float and string entries
//
// A process-wide key-value store kept in the player's data folder (file "preferences.store",
// format in PreferencesFile.h). Set* overwrite whatever kind the key held; Get* of a missing key
// or of a key holding another kind give the default. A background writer thread writes every
// change at once, so the frame never waits for the disk and a change is on disk one write's time
// later (at most one write is in flight; changes made during it go out together in the next).
// Save() asks for an immediate write and waits for it. The store is also saved when the
// application goes to the background and when the process exits. A store that does not parse
// (or is too large, or is not a regular file) is set aside (renamed with a timestamp suffix) with
// a warning and an empty store is used. A store that exists but cannot be read (permissions) is
// kept as it is: a warning says so, an empty store is used, and nothing is written over the file
// (Save() returns false) until a store is opened again. The first call opens DataFolders::PlayerDataFolder() unless Open chose
// a folder. Thread-safe.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

class PreferencesStore {
public:
    static constexpr const char* kFileName = "preferences.store";

    static void Open(const std::filesystem::path& folder);   // saves pending changes, then loads the folder's store
    static std::filesystem::path FilePath();                 // the store's file

    static void SetInt(const std::string& key, int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = std::string());
    static bool HasKey(const std::string& key);              // any kind
    static void DeleteKey(const std::string& key);           // a missing key changes nothing
    static void DeleteAll();

    static bool Save();                                      // writes now and waits; false if the write failed
    static void SaveSoon();                                  // asks for a write without waiting (quit, background)
    static void SetAutoSaveDelay(std::chrono::milliseconds delay);  // holds changes back before writing (default 0)
    static void Shutdown();                                  // writes pending changes and stops the writer
};

}  // namespace engine
