// engine/platform/PreferencesFile.h - the preferences store's file: format and crash-safe writes
//
// The file is text, one entry per line, keys and strings length-prefixed so they may hold any
// bytes (newlines included):
//   snowpaint-preferences 1
//   i 5:Level 3                      32-bit integer, decimal
//   f 5:Speed 3fc00000               32-bit float, its IEEE bits in hex (exact round trip)
//   s 4:Name 11:hello\nworld         string: byte count, colon, bytes
//   end <bytes before this line> <crc32 of those bytes, 8 hex digits>
// The trailer line detects truncation and damage: a file without a valid trailer does not parse.
//
// Writing goes to a unique temporary file in the same folder, which is flushed to disk, renamed
// over the store and followed by a flush of the folder; an advisory lock on "<file>.lock" is held
// around write and rename, so two running copies never interleave (the last writer wins, the file
// is always whole).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// One stored value: a 32-bit integer, a 32-bit float or a string.
using PreferenceValue = std::variant<int32_t, float, std::string>;
// All entries by key (kept sorted, so equal stores give equal files).
using PreferenceEntries = std::map<std::string, PreferenceValue>;

class PreferencesFile {
public:
    static constexpr std::string_view kHeader = "snowpaint-preferences 1\n";  // first line

    static std::string Encode(const PreferenceEntries& entries);               // the file's bytes
    static std::optional<PreferenceEntries> Decode(std::string_view bytes,
                                                   std::string& error);        // nothing + error text when damaged

    // Writes the entries crash-safely (see above); false with an error text on failure.
    static bool Write(const std::filesystem::path& file, const PreferenceEntries& entries,
                      std::string& error);

    // Outcome of Read.
    enum class ReadStatus { Loaded, Missing, SetAside };
    // Reads the store under the lock. A store that cannot be read or does not parse is renamed
    // to "<file>.corrupt-<YYYYmmdd-HHMMSS>" (setAsidePath) with reason set; temporary files left
    // by writers that died are removed.
    static ReadStatus Read(const std::filesystem::path& file, PreferenceEntries& entries,
                           std::string& reason, std::filesystem::path& setAsidePath);
};

}  // namespace engine
