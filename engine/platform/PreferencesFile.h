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
// Writing goes to a unique temporary file in the same folder, created exclusively, which is
// flushed to disk, renamed over the store and followed by a flush of the folder; an advisory lock
// on "<file>.lock" is held around write and rename, so two writers never interleave and the file
// is always whole. Files are opened as DataFile.h describes (no links written through, nothing
// but regular files, never blocking). A store is at most kMaxFileBytes: a larger one is neither
// written nor read (reading checks the header first, then the size).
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
    static constexpr uint64_t kMaxFileBytes = 16u * 1024u * 1024u;             // largest store read or written

    static std::string Encode(const PreferenceEntries& entries);               // the file's bytes
    static std::optional<PreferenceEntries> Decode(std::string_view bytes,
                                                   std::string& error);        // nothing + error text when damaged

    // Writes the entries crash-safely (see above); false with an error text on failure.
    static bool Write(const std::filesystem::path& file, const PreferenceEntries& entries,
                      std::string& error);

    // Outcome of Read.
    enum class ReadStatus {
        Loaded,      // entries hold the store
        Missing,     // there is no store yet
        SetAside,    // damaged, too large or not a regular file: renamed out of the way
        Unreadable,  // exists but cannot be read (permissions, I/O error): left untouched
    };
    // Reads the store under the lock. A store that does not parse, is too large or is not a
    // regular file is renamed to "<file>.corrupt-<YYYYmmdd-HHMMSS>" (setAsidePath, empty when the
    // rename failed) with reason set; one that cannot be read is left as it is, with reason set.
    // Temporary files left by writers that died are removed.
    static ReadStatus Read(const std::filesystem::path& file, PreferenceEntries& entries,
                           std::string& reason, std::filesystem::path& setAsidePath);
};

}  // namespace engine
