// framework/playgames/ZuSavedGamesGPGS.cpp - the typed progress map, its saves and loads

#include "framework/playgames/ZuSavedGamesGPGS.h"

#include "engine/java/JavaValues.h"
#include "framework/android/ZuAndroidJavaCallback.h"
#include "framework/core/CustomDebug.h"
#include "framework/core/SimpleTypeName.h"
#include "framework/playgames/ZuGooglePermission.h"
#include "framework/playgames/ZuLocalUserGPGS.h"
#include "framework/playgames/ZuSocialGPGS.h"
#include "framework/storage/JSONParser.h"
#include "framework/storage/Json.h"
#include "runtime/Errors.h"
#include "runtime/TypeRegistry.h"

namespace {

std::mutex classMutex;               // guards the handle below
engine::JavaClass classSavedGames;   // opened on first use

// True for the stored kinds the getters convert: booleans, numbers and date-times.
bool IsPlainValue(const runtime::Value& value) {
    return value.Kind() == runtime::ValueKind::Bool || value.IsNumeric() || value.Kind() == runtime::ValueKind::DateTime;
}

// A plain boolean or number as T; the default when impossible or out of range.
template <class T>
T ConvertNumber(const runtime::Value& value, T defaultValue) {
    if (value.Kind() != runtime::ValueKind::Bool && !value.IsNumeric()) return defaultValue;
    try {
        return value.To<T>();
    } catch (const runtime::Error&) {
        return defaultValue;
    }
}

}  // namespace

// ---- Connection ---------------------------------------------------------------------------------

// The handle is opened lazily: no plugin host exists while statics are initialised.
engine::JavaClass ZuSavedGamesGPGS::ClassSavedGames() {
    std::lock_guard<std::mutex> lock(classMutex);
    if (!classSavedGames.IsOpen())
        classSavedGames = engine::JavaClass::Open("com.zucore." + InternalSingleton::SimpleTypeName<ZuSocialGPGS>() + "." +
                                                  InternalSingleton::SimpleTypeName<ZuSavedGamesGPGS>());
    return classSavedGames;
}

// Initialised, then each permission asked of the plugin, stopping at the first false.
bool ZuSavedGamesGPGS::IsAuthenticated() {
    return isInitialize.load() && ZuSocialGPGS::Instance().HasPermission(ZuGooglePermission::DriveAppFolder) &&
           ZuSocialGPGS::Instance().HasPermission(ZuGooglePermission::GamesLite);
}

// Connects the store once a player is signed in; signs in first otherwise.
void ZuSavedGamesGPGS::Initialize() {
    if (isInitialize.load()) return;
    ClassSavedGames().CallStatic(METHOD_INIT);
    if (ZuSocialGPGS::Instance().localUser().authenticated()) {
        CustomDebug::Log("ZuSavedGamesGPGS Initialized");
        isInitialize = true;
        ClassSavedGames().CallStatic(
            METHOD_SET_CALLBACKS,
            {engine::BoxProxy(ZuAndroidJavaCallback::ProxyCallback(runtime::Action<bool>(&OnGameProgressSaved), -1)),
             engine::BoxProxy(
                 ZuAndroidJavaCallback::ProxyCallback(runtime::Action<std::string>(&OnGameProgressLoaded), -1))});
        LoadGameProgress();
        return;
    }
    CustomDebug::Log("Try Authenticate for Initialize ZuSavedGamesGPGS");
    ZuSocialGPGS::Instance().localUser().Authenticate(runtime::Action<bool>([](bool success) {
        if (success) Initialize();
    }));
}

// Asks the plugin for the snapshot; it answers through the load callback.
void ZuSavedGamesGPGS::LoadGameProgress() {
    if (!IsAuthenticated()) return;
    CustomDebug::Log("Load GameProgress");
    ClassSavedGames().CallStatic(METHOD_LOAD_GAME_PROGRESS);
}

// Sends the whole map as one JSON object, written under the lock rather than copied first.
void ZuSavedGamesGPGS::Save() {
    if (!IsAuthenticated()) return;
    std::string json;
    {
        std::lock_guard<std::mutex> lock(mapMutex);
        Progress();
        json = MiniJSON::Json::Serialize(runtime::Value(gameProgress));
    }
    if (CustomDebug::Enable()) CustomDebug::Log("Save GameProgress " + json);   // a megabyte is not copied for nothing
    ClassSavedGames().CallStatic(METHOD_SAVE_GAME_PROGRESS, {json});
}

// Asks the plugin to delete the snapshot; no answer is awaited.
void ZuSavedGamesGPGS::DeleteGameProgress() {
    if (!IsAuthenticated()) return;
    CustomDebug::Log("Delete GameProgress");
    ClassSavedGames().CallStatic(METHOD_DELETE_GAME_PROGRESS);
}

// ---- Plugin answers -----------------------------------------------------------------------------

// A snapshot replaces the whole map; empty or unreadable text leaves it empty.
void ZuSavedGamesGPGS::OnGameProgressLoaded(const std::string& json) {
    if (CustomDebug::Enable()) CustomDebug::Log("JSONGameProgressLoaded " + json);
    isLoaded = false;
    std::shared_ptr<runtime::ValueDictionary> loaded;
    if (!json.empty()) {
        try {
            const runtime::Value value = MiniJSON::JSONParser::Parse(json, MiniJSON::JSONParser::defaultDictionaryType());
            loaded = value.DictionaryPointer();
        } catch (const runtime::Error&) {
            loaded.reset();   // text from outside that the reader refuses counts as no map
        }
    }
    {
        std::lock_guard<std::mutex> lock(mapMutex);
        gameProgress = loaded ? loaded : std::make_shared<runtime::ValueDictionary>(MiniJSON::JSONParser::defaultDictionaryType());
    }
    if (!loaded) {
        OnProgressLoad.Raise(false);
        return;
    }
    OnProgressLoad.Raise(true);
    isLoaded = true;
}

// After a failed save the snapshot is loaded again, so the map matches what was kept.
void ZuSavedGamesGPGS::OnGameProgressSaved(bool success) {
    CustomDebug::Log(std::string("GameProgressSaved ") + (success ? "True" : "False"));
    if (!success) {
        isLoaded = false;
        LoadGameProgress();
    }
    OnProgressSaved.Raise(success);
}

// ---- Map ----------------------------------------------------------------------------------------

// Stores the value, replacing any value of any type.
void ZuSavedGamesGPGS::Set(const std::string& key, runtime::Value value, bool saveServerImmediately) {
    {
        std::lock_guard<std::mutex> lock(mapMutex);
        Progress().Items().Set(runtime::Value(key), std::move(value));
    }
    if (saveServerImmediately) Save();
}

// Stores a boolean.
void ZuSavedGamesGPGS::SetBool(const std::string& key, bool value, bool save) { Set(key, value, save); }
// Stores a 32-bit integer.
void ZuSavedGamesGPGS::SetInt(const std::string& key, int value, bool save) { Set(key, static_cast<int32_t>(value), save); }
// Stores a 32-bit float.
void ZuSavedGamesGPGS::SetFloat(const std::string& key, float value, bool save) { Set(key, value, save); }
// Stores a 64-bit float.
void ZuSavedGamesGPGS::SetDouble(const std::string& key, double value, bool save) { Set(key, value, save); }
// Stores a date-time.
void ZuSavedGamesGPGS::SetDateTime(const std::string& key, runtime::DateTime value, bool save) {
    Set(key, runtime::Value(value), save);
}
// A null string is stored as null and reads back as the default.
void ZuSavedGamesGPGS::SetString(const std::string& key, const std::optional<std::string>& value, bool save) {
    Set(key, value ? runtime::Value(*value) : runtime::Value(), save);
}

// A copy of the value under the key.
std::optional<runtime::Value> ZuSavedGamesGPGS::Find(const std::string& key) {
    std::lock_guard<std::mutex> lock(mapMutex);
    const runtime::Value* found = Progress().Items().Find(runtime::Value(key));
    return found ? std::optional<runtime::Value>(*found) : std::nullopt;
}

// A copy of the whole map.
ZuSavedGamesGPGS::Map ZuSavedGamesGPGS::Snapshot() {
    std::lock_guard<std::mutex> lock(mapMutex);
    Map copy;
    for (const auto& [key, value] : Progress().Items()) copy.Set(key.As<std::string>(), value);
    return copy;
}

// The map, made empty the first time (callers hold mapMutex).
runtime::ValueDictionary& ZuSavedGamesGPGS::Progress() {
    if (!gameProgress) gameProgress = std::make_shared<runtime::ValueDictionary>(MiniJSON::JSONParser::defaultDictionaryType());
    return *gameProgress;
}

// A stored number is true when it is not zero.
bool ZuSavedGamesGPGS::GetBool(const std::string& key, bool defaultValue) {
    std::optional<runtime::Value> value = Find(key);
    return value ? ConvertNumber<bool>(*value, defaultValue) : defaultValue;
}

// A fraction rounds to even; a boolean gives 1 or 0.
int ZuSavedGamesGPGS::GetInt(const std::string& key, int defaultValue) {
    std::optional<runtime::Value> value = Find(key);
    return value ? ConvertNumber<int32_t>(*value, defaultValue) : defaultValue;
}

// A boolean gives 1 or 0; numbers keep their value.
float ZuSavedGamesGPGS::GetFloat(const std::string& key, float defaultValue) {
    std::optional<runtime::Value> value = Find(key);
    return value ? ConvertNumber<float>(*value, defaultValue) : defaultValue;
}

// A boolean gives 1 or 0; numbers keep their value.
double ZuSavedGamesGPGS::GetDouble(const std::string& key, double defaultValue) {
    std::optional<runtime::Value> value = Find(key);
    return value ? ConvertNumber<double>(*value, defaultValue) : defaultValue;
}

// The date-time under the key, or 0001-01-01.
runtime::DateTime ZuSavedGamesGPGS::GetDateTime(const std::string& key) { return GetDateTime(key, DEFAULT_DATETIME_VALUE); }

// Only a stored date-time gives a date-time.
runtime::DateTime ZuSavedGamesGPGS::GetDateTime(const std::string& key, runtime::DateTime defaultValue) {
    std::optional<runtime::Value> value = Find(key);
    if (!value || value->Kind() != runtime::ValueKind::DateTime) return defaultValue;
    return value->As<runtime::DateTime>();
}

// The text under the key, or "".
std::string ZuSavedGamesGPGS::GetString(const std::string& key) { return GetString(key, DEFAULT_STRING_VALUE); }

// A plain value gives its text, a string itself; anything else the default.
std::string ZuSavedGamesGPGS::GetString(const std::string& key, const std::string& defaultValue) {
    std::optional<runtime::Value> value = Find(key);
    if (!value) return defaultValue;
    if (IsPlainValue(*value)) return value->ToString();
    if (value->Kind() == runtime::ValueKind::String) return value->As<std::string>();
    return defaultValue;
}

// ---- Keys ---------------------------------------------------------------------------------------

// Whether the map holds the key.
bool ZuSavedGamesGPGS::HasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mapMutex);
    return Progress().Items().ContainsKey(runtime::Value(key));
}

// Removes the key and saves; a missing key sends nothing.
void ZuSavedGamesGPGS::DeleteKey(const std::string& key) {
    bool removed = false;
    {
        std::lock_guard<std::mutex> lock(mapMutex);
        removed = Progress().Items().Remove(runtime::Value(key));
    }
    if (removed) Save();
}

// Empties the map and saves; an empty map sends nothing.
void ZuSavedGamesGPGS::DeleteAll() {
    bool hadKeys = false;
    {
        std::lock_guard<std::mutex> lock(mapMutex);
        hadKeys = Progress().Count() > 0;
        Progress().Items().Clear();
    }
    if (hadKeys) Save();
}

// Forgets everything, as in a fresh process.
void ZuSavedGamesGPGS::ResetForTesting() {
    {
        std::lock_guard<std::mutex> lock(mapMutex);
        gameProgress.reset();
    }
    isInitialize = false;
    isLoaded = false;
    OnProgressLoad.Clear();
    OnProgressSaved.Clear();
}
