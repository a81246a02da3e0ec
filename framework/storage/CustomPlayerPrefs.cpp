// framework/storage/CustomPlayerPrefs.cpp - typed encodings over engine::PreferencesStore
//
// Numbers are written and read in the current culture (runtime::Culture::Current()), as the
// device's number format would be; the invariant culture is the default.
#include "framework/storage/CustomPlayerPrefs.h"

#include <cmath>

#include "engine/platform/PreferencesStore.h"
#include "runtime/NumberFormat.h"
#include "runtime/Parse.h"

using engine::PreferencesStore;

// ---- Constants -----------------------------------------------------------------------------------

const std::string CustomPlayerPrefs::DEFAULT_STRING;
const runtime::DateTime CustomPlayerPrefs::DEFAULT_DATE_TIME = runtime::DateTime::MinValue;

namespace {

// Saves the store when the caller asked for it.
void SaveIf(bool isSaveImmediately) {
    if (isSaveImmediately) PreferencesStore::Save();
}

}  // namespace

// ---- Writing -------------------------------------------------------------------------------------

// Writes the integer entry.
void CustomPlayerPrefs::SetInt(const std::string& key, int32_t value, bool isSaveImmediately) {
    PreferencesStore::SetInt(key, value);
    SaveIf(isSaveImmediately);
}

// Writes 1 or 0 as the integer entry.
void CustomPlayerPrefs::SetBool(const std::string& key, bool value, bool isSaveImmediately) {
    SetInt(key, value ? BOOL_TRUE_INT_VALUE : BOOL_FALSE_INT_VALUE, isSaveImmediately);
}

// Writes the float entry.
void CustomPlayerPrefs::SetFloat(const std::string& key, float value, bool isSaveImmediately) {
    PreferencesStore::SetFloat(key, value);
    SaveIf(isSaveImmediately);
}

// Writes the 17-digit text, which reads back to exactly the same double. The general format
// writes negative zero as "0"; it is stored as "-0" (in the current culture's sign) so the sign
// survives, and every other value keeps its usual text.
void CustomPlayerPrefs::SetDouble(const std::string& key, double value, bool isSaveImmediately) {
    std::string text = runtime::ToString(value, DOUBLE_FORMAT_SPECIFIER);
    if (value == 0.0 && std::signbit(value)) text = runtime::Culture::Current().negativeSign + "0";
    PreferencesStore::SetString(key, text);
    SaveIf(isSaveImmediately);
}

// Writes the decimal text of the packed form (ticks and kind in one 64-bit integer).
void CustomPlayerPrefs::SetDateTime(const std::string& key, runtime::DateTime value, bool isSaveImmediately) {
    PreferencesStore::SetString(key, runtime::ToString(value.ToBinary()));
    SaveIf(isSaveImmediately);
}

// Writes the string entry.
void CustomPlayerPrefs::SetString(const std::string& key, const std::string& value, bool isSaveImmediately) {
    PreferencesStore::SetString(key, value);
    SaveIf(isSaveImmediately);
}

// ---- Reading -------------------------------------------------------------------------------------

// The integer entry, or 0.
int32_t CustomPlayerPrefs::GetInt(const std::string& key) {
    return GetInt(key, DEFAULT_INT_VALUE);
}

// The integer entry, or defaultValue.
int32_t CustomPlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) {
    return PreferencesStore::GetInt(key, defaultValue);
}

// True exactly when the integer entry equals 1.
bool CustomPlayerPrefs::GetBool(const std::string& key) {
    return GetInt(key) == BOOL_TRUE_INT_VALUE;
}

// True exactly when the integer entry (or the default's 1/0) equals 1.
bool CustomPlayerPrefs::GetBool(const std::string& key, bool defaultValue) {
    return GetInt(key, defaultValue ? BOOL_TRUE_INT_VALUE : BOOL_FALSE_INT_VALUE) == BOOL_TRUE_INT_VALUE;
}

// The float entry, or 0.
float CustomPlayerPrefs::GetFloat(const std::string& key) {
    return GetFloat(key, DEFAULT_FLOAT_VALUE);
}

// The float entry, or defaultValue.
float CustomPlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return PreferencesStore::GetFloat(key, defaultValue);
}

// The stored double, or 0.
double CustomPlayerPrefs::GetDouble(const std::string& key) {
    return GetDouble(key, DEFAULT_DOUBLE_VALUE);
}

// The stored double; an empty or unparsable text gives defaultValue.
double CustomPlayerPrefs::GetDouble(const std::string& key, double defaultValue) {
    const std::string text = GetString(key, DEFAULT_STRING);
    if (text.empty()) return defaultValue;
    double value = 0.0;
    return runtime::TryParse(text, value) ? value : defaultValue;
}

// The stored date-time, or the smallest one.
runtime::DateTime CustomPlayerPrefs::GetDateTime(const std::string& key) {
    return GetDateTime(key, DEFAULT_DATE_TIME);
}

// The stored date-time; an empty text gives defaultValue. A malformed text is the caller's
// error: it is raised, not hidden.
runtime::DateTime CustomPlayerPrefs::GetDateTime(const std::string& key, runtime::DateTime defaultValue) {
    const std::string text = GetString(key, DEFAULT_STRING);
    if (text.empty()) return defaultValue;
    return runtime::DateTime::FromBinary(runtime::ParseInt64(text));
}

// The string entry, or "".
std::string CustomPlayerPrefs::GetString(const std::string& key) {
    return GetString(key, DEFAULT_STRING);
}

// The string entry, or defaultValue.
std::string CustomPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return PreferencesStore::GetString(key, defaultValue);
}

// ---- Store ---------------------------------------------------------------------------------------

// Whether any entry is stored under key.
bool CustomPlayerPrefs::HasKey(const std::string& key) {
    return PreferencesStore::HasKey(key);
}

// Removes the entry and saves, present or not.
void CustomPlayerPrefs::DeleteKey(const std::string& key) {
    PreferencesStore::DeleteKey(key);
    PreferencesStore::Save();
}

// Removes every entry and saves.
void CustomPlayerPrefs::DeleteAll() {
    PreferencesStore::DeleteAll();
    PreferencesStore::Save();
}

// Writes the store now; the store logs a failed write.
bool CustomPlayerPrefs::Save() {
    return PreferencesStore::Save();
}
