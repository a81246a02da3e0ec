// nativeplugin/DataFiles.h - the small files desktop plugin classes keep in the data folder
//
// Appending writes a whole line with one system call on a file opened for appending, so lines
// from one process never interleave and a crash leaves at most the last line missing. Whole
// files are replaced through a temporary file (created exclusively under a unique name) and a
// rename: the old or the new contents, never a torn file. Files are opened as
// engine/platform/DataFile.h describes: never through a link (writes stay inside the data
// folder), never blocking, regular files only. Failures are runtime::IOError naming the file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace nativeplugin {

class DataFiles {
public:
    static void AppendLine(const std::filesystem::path& file, const std::string& line);   // line + '\n'
    static void WriteAtomically(const std::filesystem::path& file, const std::string& contents);
    // The contents of a regular file of at most maxBytes; nullopt when it is missing, larger,
    // not a regular file or unreadable.
    static std::optional<std::string> ReadSmall(const std::filesystem::path& file, size_t maxBytes = 4096);
};

}  // namespace nativeplugin
