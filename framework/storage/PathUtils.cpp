// framework/storage/PathUtils.cpp - path strings, and the pattern search over the data folder
#include "framework/storage/PathUtils.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

#include "engine/platform/DataFolders.h"
#include "framework/core/CustomDebug.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"

namespace fs = std::filesystem;

namespace {

// The pieces of text between every `separator`, empty pieces kept.
std::vector<std::string> SplitKeepingEmpty(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// The names of a folder's path from the outermost to its own, after making it absolute and
// folding "." and ".." as a full-path lookup would.
std::vector<std::string> FolderChain(const std::string& directory) {
    std::error_code error;
    fs::path full = fs::absolute(fs::path(directory), error);
    if (error) full = fs::path(directory);
    std::vector<std::string> names;
    for (const fs::path& piece : full.lexically_normal())
        if (!piece.empty() && piece != "/") names.push_back(piece.string());
    return names;
}

// Entries of one folder in name order; a folder that cannot be read is an IOError.
std::vector<fs::directory_entry> SortedEntries(const fs::path& folder) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) throw runtime::IOError("Cannot read the folder " + folder.string() + ": " + error.message());
    std::vector<fs::directory_entry> entries;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) break;
        entries.push_back(*it);
    }
    if (error) throw runtime::IOError("Cannot read the folder " + folder.string() + ": " + error.message());
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
    return entries;
}

// Visits every entry below `folder`, depth first, each folder's entries in name order and a
// sub-folder's contents right after it. Links to folders are not followed. The visitor
// returns false to stop the walk; so does Walk.
bool Walk(const fs::path& folder, const std::function<bool(const fs::directory_entry&, bool isFolder)>& visit) {
    for (const fs::directory_entry& entry : SortedEntries(folder)) {
        std::error_code error;
        const bool isFolder = entry.is_directory(error);
        if (!visit(entry, isFolder)) return false;
        if (isFolder && !entry.is_symlink(error) && !Walk(entry.path(), visit)) return false;
    }
    return true;
}

}  // namespace

// ---- Data folder files ---------------------------------------------------------------------------

// The read-only data folder as a string.
std::string PathUtils::GetDataRoot() { return engine::DataFolders::ReadOnlyDataFolder().string(); }

// A file in the read-only data folder, with an extension when one is given.
std::string PathUtils::GetStreamingAssetsFile(const std::string& fileName, const std::optional<std::string>& extension) {
    std::string path = AppendPathComponent(GetDataRoot(), fileName);
    return extension ? AppendPathExtension(path, *extension) : path;
}

// A CSV table in the read-only data folder.
std::string PathUtils::GetStreamingAssetsCsv(const std::string& fileName) {
    return GetStreamingAssetsFile(fileName, CSV_EXTENSION);
}

// A PNG image in the read-only data folder.
std::string PathUtils::GetStreamingAssetsPng(const std::string& fileName) {
    return GetStreamingAssetsFile(fileName, PNG_EXTENSION);
}

// A CAF sound in the read-only data folder.
std::string PathUtils::GetStreamingAssetsCaf(const std::string& fileName) {
    return GetStreamingAssetsFile(fileName, CAF_EXTENSION);
}

// ---- Joining and splitting ---------------------------------------------------------------------

// A rooted component replaces the base, as the platform's combine does.
std::string PathUtils::AppendPathComponent(const std::string& str, const std::string& pathComponent) {
    if (str.empty() || (!pathComponent.empty() && pathComponent.front() == PLATFORM_SEPARATOR)) return pathComponent;
    if (str.back() == PLATFORM_SEPARATOR) return str + pathComponent;
    return str + PLATFORM_SEPARATOR + pathComponent;
}

// The path with a full stop and the extension after it.
std::string PathUtils::AppendPathExtension(const std::string& str, const std::string& pathExtension) {
    return runtime::Format(FORMAT_PATH_EXTENSION, str, pathExtension);
}

// The path with the file prefix in front, unless it holds one already.
std::string PathUtils::AppendWwwFilePrefix(const std::string& str) {
    if (str.find(WWW_FILE_PREFIX) != std::string::npos) return str;
    return runtime::Format(FORMAT_PATH_ADDITION, WWW_FILE_PREFIX, str);
}

// The path with the archive prefix in front, unless it holds one already.
std::string PathUtils::AppendWwwJarPrefix(const std::string& str) {
    if (str.find(WWW_JAR_PREFIX) != std::string::npos) return str;
    return runtime::Format(FORMAT_PATH_ADDITION, WWW_JAR_PREFIX, str);
}

// The path without its last component; a trailing separator does not count as one.
std::string PathUtils::RemoveLastPathComponent(const std::string& str) { return BeforeLastMark(str, PLATFORM_SEPARATOR); }

// The path without its last extension.
std::string PathUtils::RemovePathExtension(const std::string& str) { return BeforeLastMark(str, CHAR_DOT); }

// Bytes are searched, which is safe for UTF-8: marks are ASCII and never inside a multi-byte
// character.
std::string PathUtils::BeforeLastMark(const std::string& str, char mark) {
    if (str.size() <= 1) return std::string();
    const size_t at = str.rfind(mark, str.size() - 2);
    if (at == std::string::npos || at == 0) return std::string();
    return str.substr(0, at);
}

// Inside double quotes a shell still expands $ and ` and ends the word at "; those and the
// backslash are escaped so that a path always stays one literal word.
std::string PathUtils::ShellString(const std::string& str) {
    std::string escaped;
    escaped.reserve(str.size());
    for (char c : str) {
        if (c == '"' || c == '\\' || c == '$' || c == '`') escaped += '\\';
        escaped += c;
    }
    return runtime::Format(FORMAT_PATH_BASHSHELL, escaped);
}

// Splits at both separators, drops empty pieces and joins with the platform separator.
std::string PathUtils::ValidatePathSeparators(const std::string& s) {
    std::string result;
    size_t start = 0;
    while (start < s.size()) {
        const auto end = std::find_first_of(s.begin() + static_cast<std::ptrdiff_t>(start), s.end(),
                                            PATH_SEPARATORS.begin(), PATH_SEPARATORS.end());
        const size_t stop = static_cast<size_t>(end - s.begin());
        if (stop > start) {
            if (!result.empty()) result += PLATFORM_SEPARATOR;
            result.append(s, start, stop - start);
        }
        start = stop + 1;
    }
    return result;
}

// ---- Searching -----------------------------------------------------------------------------------

// Compares the pattern's pieces with the folder's names from the innermost outwards.
bool PathUtils::IsDirectoryInDirectoriesPattern(const std::string& directory, const std::string& directoriesPattern) {
    if (directoriesPattern.empty()) return true;
    const std::vector<std::string> pieces = SplitKeepingEmpty(directoriesPattern, PLATFORM_SEPARATOR);
    const std::vector<std::string> chain = FolderChain(directory);
    if (pieces.size() > chain.size()) return false;
    return std::equal(pieces.rbegin(), pieces.rend(), chain.rbegin());
}

// Classic wildcard matching with one backtrack point for the last '*'.
bool PathUtils::IsNameMatchingPattern(std::string_view name, std::string_view pattern) {
    size_t n = 0, p = 0;
    size_t starAt = std::string_view::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// Walks the application data folder in name order and keeps the first entry that fits.
std::string PathUtils::FindPathByPattern(const std::string& pathPattern, PathPatternType type) {
    // ValidatePathSeparators already drops separators at both ends.
    const std::string pattern = ValidatePathSeparators(pathPattern);
    if (pattern.empty()) return std::string();
    if (type != PathPatternType::File && type != PathPatternType::Directory) {
        CustomDebug::LogWarning("Unknown path pattern type!");
        return std::string();
    }

    const size_t lastSeparator = pattern.rfind(PLATFORM_SEPARATOR);
    const std::string namePattern = lastSeparator == std::string::npos ? pattern : pattern.substr(lastSeparator + 1);
    const std::string folderPattern =
        lastSeparator == std::string::npos || lastSeparator == 0 ? std::string() : pattern.substr(0, lastSeparator);
    const bool wantFolder = type == PathPatternType::Directory;

    std::string found;
    bool multiple = false;
    Walk(engine::DataFolders::ApplicationDataFolder(), [&](const fs::directory_entry& entry, bool isFolder) {
        if (isFolder != wantFolder) return true;
        if (!IsNameMatchingPattern(entry.path().filename().string(), namePattern)) return true;
        const bool selected = wantFolder ? IsDirectoryInDirectoriesPattern(entry.path().string(), pattern)
                                         : IsDirectoryInDirectoriesPattern(entry.path().parent_path().string(), folderPattern);
        if (!selected) return true;
        if (!found.empty()) {
            multiple = true;
            return false;
        }
        found = entry.path().string();
        return true;
    });
    if (multiple)
        CustomDebug::LogWarning("Found multiple paths with pattern: " + pattern + ". It may leads to inconsistent results!");
    return found;
}
