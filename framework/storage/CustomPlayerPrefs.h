// framework/storage/CustomPlayerPrefs.h - typed access to the device's preferences store
//
// The one gate through which the program reads and writes engine::PreferencesStore. The store
// knows three entry kinds (32-bit integer, 32-bit float, string); this class maps the other
// kinds onto them with fixed encodings:
//   bool       integer entry 1 or 0; reads true exactly when the entry equals 1
//   double     string entry, "G17" text in the current number format
//   date-time  string entry, decimal text of the packed 64-bit form (DateTime::ToBinary)
//   enum       integer entry holding the enumerator's value
//   object     string entry, the value's JSON text (MiniJSON::Json), empty for null
// Keys are used as given and every kind shares one key space. There is no cache: each call goes
// straight to the store. Every setter can ask for an immediate save; without it the store saves
// on its own shortly after. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "framework/storage/Json.h"
#include "runtime/DateTime.h"

class CustomPlayerPrefs final {
public:
    CustomPlayerPrefs() = default;                           // all members are static

    static const std::string DEFAULT_STRING;                 // ""
    static const runtime::DateTime DEFAULT_DATE_TIME;        // 0001-01-01 00:00:00, unspecified

    // ---- Writing (each saves the store first when isSaveImmediately is set) ------------------
    static void SetInt(const std::string& key, int32_t value, bool isSaveImmediately = false);
    static void SetBool(const std::string& key, bool value, bool isSaveImmediately = false);
    static void SetFloat(const std::string& key, float value, bool isSaveImmediately = false);
    static void SetDouble(const std::string& key, double value, bool isSaveImmediately = false);
    static void SetDateTime(const std::string& key, runtime::DateTime value, bool isSaveImmediately = false);
    static void SetString(const std::string& key, const std::string& value, bool isSaveImmediately = false);
    template <typename T>
        requires std::is_enum_v<T>
    static void SetEnumValue(const std::string& key, T value, bool isSaveImmediately = false);
    // The JSON text of value, or the empty string when value is null (nullptr, nullopt, null).
    template <typename T>
    static void SetObjectValue(const std::string& key, const T& value, bool saveImmediately = false);

    // ---- Reading (a missing key gives the default) ---------------------------------------------
    static int32_t GetInt(const std::string& key);
    static int32_t GetInt(const std::string& key, int32_t defaultValue);
    static bool GetBool(const std::string& key);
    static bool GetBool(const std::string& key, bool defaultValue);
    static float GetFloat(const std::string& key);
    static float GetFloat(const std::string& key, float defaultValue);
    static double GetDouble(const std::string& key);         // unparsable text gives the default
    static double GetDouble(const std::string& key, double defaultValue);
    // FormatError for a text that is not a 64-bit decimal integer, OverflowError beyond 64 bits,
    // ArgumentError for ticks outside the calendar.
    static runtime::DateTime GetDateTime(const std::string& key);
    static runtime::DateTime GetDateTime(const std::string& key, runtime::DateTime defaultValue);
    static std::string GetString(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    template <typename T>
        requires std::is_enum_v<T>
    static T GetEnumValue(const std::string& key, T defaultValue = T{});
    // The stored text read as a T (see MiniJSON::Json::Deserialize<T>); a missing key or empty
    // text gives T{} (null for std::shared_ptr and std::optional). Malformed text gives what the
    // reader makes of it; text that reads as another type is an InvalidCastError.
    template <typename T>
    static T GetObjectValue(const std::string& key);

    // ---- Store -------------------------------------------------------------------------------
    static bool HasKey(const std::string& key);              // an entry of any kind
    static void DeleteKey(const std::string& key);           // then always saves
    static void DeleteAll();                                 // then always saves
    static bool Save();                                      // writes now; false when the write failed

private:
    static constexpr const char* DOUBLE_FORMAT_SPECIFIER = "G17";
    static constexpr int32_t DEFAULT_INT_VALUE = 0;
    static constexpr int32_t BOOL_TRUE_INT_VALUE = 1;
    static constexpr int32_t BOOL_FALSE_INT_VALUE = 0;
    static constexpr float DEFAULT_FLOAT_VALUE = 0.0f;
    static constexpr double DEFAULT_DOUBLE_VALUE = 0.0;
};

// ---- Templates ---------------------------------------------------------------------------------

// Enumerators are kept as their integer value.
template <typename T>
    requires std::is_enum_v<T>
void CustomPlayerPrefs::SetEnumValue(const std::string& key, T value, bool isSaveImmediately) {
    SetInt(key, static_cast<int32_t>(value), isSaveImmediately);
}

// The stored integer as an enumerator; defaultValue when the key holds no integer.
template <typename T>
    requires std::is_enum_v<T>
T CustomPlayerPrefs::GetEnumValue(const std::string& key, T defaultValue) {
    return static_cast<T>(GetInt(key, static_cast<int32_t>(defaultValue)));
}

// Null is kept as the empty string, so the key exists afterwards.
template <typename T>
void CustomPlayerPrefs::SetObjectValue(const std::string& key, const T& value, bool saveImmediately) {
    const runtime::Value boxed = runtime::Box(value);
    SetString(key, boxed.IsNull() ? std::string() : MiniJSON::Json::Serialize(boxed), saveImmediately);
}

// Empty text is null; anything else goes to the JSON reader.
template <typename T>
T CustomPlayerPrefs::GetObjectValue(const std::string& key) {
    const std::string text = GetString(key);
    if (text.empty()) return T{};
    return MiniJSON::Json::Deserialize<T>(text);
}
