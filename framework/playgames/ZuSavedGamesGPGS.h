// framework/playgames/ZuSavedGamesGPGS.h - game progress kept as one saved game of the games service
//
// A process-wide typed map (bool, int, float, double, date-time, string under string keys)
// that the game reads and writes locally; Save() sends the whole map to the plugin as one
// compact JSON object, and a loaded snapshot replaces the whole map. Saving and loading work
// only once Initialize() has reached a signed-in player and the plugin reports the
// DriveAppFolder and GamesLite permissions; otherwise they are skipped silently.
//
//     ZuSavedGamesGPGS::Initialize();                     // sign in if needed, then load
//     ZuSavedGamesGPGS::SetInt("level", 12, true);        // store and send the whole map
//     int level = ZuSavedGamesGPGS::GetInt("level", 1);
//
// Threads: the plugin answers saves and loads on its own thread, where a load replaces the map
// and the events are raised, while the main thread reads and writes it. The map is guarded by
// one lock: each get, set, delete and the replacement are whole, so no entry is ever torn; a
// load still replaces what was set since the last save, as it must. Event subscription is
// guarded too, and handlers run without the lock held.
//
// Getters convert stored plain values (booleans, numbers, date-times): a number is true when
// it is not zero; to an integer a boolean gives 1 or 0 and a fraction rounds to even; to a
// string a value gives its text; an impossible or out-of-range conversion, a string asked for
// as anything but a string, or a nested value gives the default.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/java/JavaClass.h"
#include "framework/playgames/ZuGuardedEvent.h"
#include "runtime/DateTime.h"
#include "runtime/OrderedDictionary.h"
#include "runtime/Value.h"

class ZuSavedGamesGPGS {
public:
    using Map = runtime::OrderedDictionary<std::string, runtime::Value>;

    static constexpr const char* METHOD_INIT = "ZuSavedGamesGPGSInit";
    static constexpr const char* METHOD_SET_CALLBACKS = "ZuSavedGamesGPGSSetCallbacks";
    static constexpr const char* METHOD_LOAD_GAME_PROGRESS = "ZuSavedGamesGPGSLoadGameProgress";
    static constexpr const char* METHOD_SAVE_GAME_PROGRESS = "ZuSavedGamesGPGSSaveGameProgress";
    static constexpr const char* METHOD_DELETE_GAME_PROGRESS = "ZuSavedGamesGPGSDeleteGameProgress";
    static inline const std::string DEFAULT_STRING_VALUE;                    // ""
    static inline const runtime::DateTime DEFAULT_DATETIME_VALUE{};         // 0001-01-01 00:00:00

    static inline ZuGuardedEvent<bool> OnProgressLoad;    // after each load answer
    static inline ZuGuardedEvent<bool> OnProgressSaved;   // after each save answer

    // ---- Connection ---------------------------------------------------------------------------
    static bool IsAuthenticated();      // initialised and both permissions held (asked afresh)
    static bool IsLoaded() { return isLoaded.load(); }
    static void Initialize();           // connects, signing in first when needed
    static void Save();                 // sends the whole map
    static void LoadGameProgress();     // asks for the snapshot
    static void DeleteGameProgress();   // asks to delete the snapshot; the map stays

    // ---- Setters (saveServerImmediately: then Save()) -------------------------------------------
    static void SetBool(const std::string& key, bool value, bool saveServerImmediately);
    static void SetInt(const std::string& key, int value, bool saveServerImmediately);
    static void SetFloat(const std::string& key, float value, bool saveServerImmediately);
    static void SetDouble(const std::string& key, double value, bool saveServerImmediately);
    static void SetDateTime(const std::string& key, runtime::DateTime value, bool saveServerImmediately);
    static void SetString(const std::string& key, const std::optional<std::string>& value, bool saveServerImmediately);

    // ---- Getters ------------------------------------------------------------------------------
    static bool GetBool(const std::string& key, bool defaultValue);
    static int GetInt(const std::string& key, int defaultValue);
    static float GetFloat(const std::string& key, float defaultValue);
    static double GetDouble(const std::string& key, double defaultValue);
    static runtime::DateTime GetDateTime(const std::string& key);
    static runtime::DateTime GetDateTime(const std::string& key, runtime::DateTime defaultValue);
    static std::string GetString(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& defaultValue);

    // ---- Keys ---------------------------------------------------------------------------------
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);   // then Save(), when it was there
    static void DeleteAll();                         // then Save(), when there was a key

    // ---- Plugin answers (the plugin's thread) -------------------------------------------------
    static void OnGameProgressLoaded(const std::string& json);   // replaces the map
    static void OnGameProgressSaved(bool success);               // reloads after a failure

    // A copy of the map as it is now.
    static Map Snapshot();
    // The plugin class "com.zucore." + ZuSocialGPGS + "." + ZuSavedGamesGPGS, opened on first use.
    static engine::JavaClass ClassSavedGames();
    // Back to the unconnected, empty state of a fresh process. Tests only.
    static void ResetForTesting();

private:
    ZuSavedGamesGPGS() = delete;

    // Stores a value under the key, then saves when asked.
    static void Set(const std::string& key, runtime::Value value, bool saveServerImmediately);
    // A copy of the value under the key; nullopt when missing.
    static std::optional<runtime::Value> Find(const std::string& key);

    // The map under mapMutex, made on first use. It is kept as the boxed dictionary the JSON
    // writer writes and the reader gives, so a save or a load of a large map copies nothing.
    static runtime::ValueDictionary& Progress();

    static inline std::mutex mapMutex;               // guards gameProgress
    static inline std::shared_ptr<runtime::ValueDictionary> gameProgress;   // the local copy of the saved game
    static inline std::atomic<bool> isInitialize{false};   // reached a signed-in player
    static inline std::atomic<bool> isLoaded{false};       // a snapshot has been loaded
};
