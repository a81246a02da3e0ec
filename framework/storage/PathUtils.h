// framework/storage/PathUtils.h - string operations on file paths and a search by path pattern
//
// Every place in the framework that builds a path goes through here: files in the read-only
// data folder (the content packed with the application), the prefixes of the web-request
// loader, extensions and last components, separator clean-up, quoting for a shell, and a search
// below the application data folder for a file or folder by the tail of its path
// ("Plugins/Android/mainTemplate.gradle"). The folders come from engine::DataFolders.
//
// Paths use the solidus as the platform separator. The string operations never throw: a missing
// separator or extension gives the empty string. FindPathByPattern walks the file system and
// reports an unreadable folder as runtime::IOError; it logs through CustomDebug. All members are
// static and may be called from any thread.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

class PathUtils final {
public:
    // What FindPathByPattern looks for.
    enum class PathPatternType { File = 1, Directory = 2 };

    static inline const std::string CSV_EXTENSION = "csv";
    static inline const std::string PNG_EXTENSION = "png";
    static inline const std::string CAF_EXTENSION = "caf";
    static constexpr char CHAR_DOT = '.';
    static inline const std::string WWW_FILE_PREFIX = "file://";
    static inline const std::string WWW_JAR_PREFIX = "jar:";
    static constexpr char PLATFORM_SEPARATOR = '/';

    // ---- Data folder files -------------------------------------------------------------------
    static std::string GetDataRoot();                                    // the read-only data folder
    static std::string GetStreamingAssetsFile(const std::string& fileName,
                                              const std::optional<std::string>& extension = std::nullopt);
    static std::string GetStreamingAssetsCsv(const std::string& fileName);   // ... with "csv"
    static std::string GetStreamingAssetsPng(const std::string& fileName);   // ... with "png"
    static std::string GetStreamingAssetsCaf(const std::string& fileName);   // ... with "caf"

    // ---- Joining and splitting ---------------------------------------------------------------
    static std::string AppendPathComponent(const std::string& str, const std::string& pathComponent);
    static std::string AppendPathExtension(const std::string& str, const std::string& pathExtension);
    static std::string AppendWwwFilePrefix(const std::string& str);      // "file://" once
    static std::string AppendWwwJarPrefix(const std::string& str);       // "jar:" once
    static std::string RemoveLastPathComponent(const std::string& str);  // a/b/c -> a/b, else ""
    static std::string RemovePathExtension(const std::string& str);      // a.b.c -> a.b, else ""
    static std::string ShellString(const std::string& str);              // "str", safe for a shell
    static std::string ValidatePathSeparators(const std::string& s);     // \a//b\c\ -> a/b/c

    // ---- Searching ---------------------------------------------------------------------------
    // The full path of the one file or folder below the application data folder whose path
    // ends in the pattern; "" when there is none (a warning when there are several).
    static std::string FindPathByPattern(const std::string& pathPattern, PathPatternType type);
    // Whether the folder's path ends in the pattern's pieces (exact names; "" matches all).
    static bool IsDirectoryInDirectoriesPattern(const std::string& directory, const std::string& directoriesPattern);
    // Whether a file or folder name matches a search pattern: '*' any run of characters,
    // '?' exactly one character, everything else itself (case-sensitive).
    static bool IsNameMatchingPattern(std::string_view name, std::string_view pattern);

private:
    PathUtils() = delete;

    static inline const std::string FORMAT_PATH_ADDITION = "{0}{1}";
    static inline const std::string FORMAT_PATH_EXTENSION = "{0}.{1}";
    static inline const std::string FORMAT_PATH_BASHSHELL = "\"{0}\"";
    static constexpr std::array<char, 2> PATH_SEPARATORS = {'/', '\\'};

    // Everything before the last `mark` at or before the second-to-last character, when that
    // mark is past the first character; "" otherwise.
    static std::string BeforeLastMark(const std::string& str, char mark);
};
