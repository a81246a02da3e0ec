// nativeplugin/DataFiles.cpp - append-only lines and atomic replacement over engine::DataFile

#include "nativeplugin/DataFiles.h"

#include <fcntl.h>

#include "engine/platform/DataFile.h"
#include "runtime/Errors.h"

namespace nativeplugin {

using engine::DataFile;

// Appends line + '\n' with one write.
void DataFiles::AppendLine(const std::filesystem::path& file, const std::string& line) {
    std::string error;
    engine::FileDescriptor out = DataFile::OpenForWriting(file, O_WRONLY | O_APPEND, error);
    if (!out.IsOpen()) throw runtime::IOError(error);
    if (!DataFile::WriteAll(out.Get(), line + "\n") || !out.Close())
        throw runtime::IOError(DataFile::SystemError("Cannot append to " + file.string()));
}

// Replaces the file through an exclusive temporary file and a rename.
void DataFiles::WriteAtomically(const std::filesystem::path& file, const std::string& contents) {
    std::string error;
    if (!DataFile::Replace(file, contents, error)) throw runtime::IOError(error);
}

// The contents of a small regular file.
std::optional<std::string> DataFiles::ReadSmall(const std::filesystem::path& file, size_t maxBytes) {
    std::string bytes;
    std::string error;
    if (DataFile::Read(file, maxBytes, bytes, error) != DataFile::ReadStatus::Read) return std::nullopt;
    return bytes;
}

}  // namespace nativeplugin
