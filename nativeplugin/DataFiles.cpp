// nativeplugin/DataFiles.cpp - append-only lines and atomic replacement on POSIX

#include "nativeplugin/DataFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "runtime/Errors.h"

namespace nativeplugin {

namespace {

// An IOError for file with the system's reason.
runtime::IOError FileError(const std::string& what, const std::filesystem::path& file, int error) {
    return runtime::IOError(what + " " + file.string() + ": " + std::strerror(error));
}

// Writes all of text to fd, retrying short writes.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

// Appends line + '\n' with one write.
void DataFiles::AppendLine(const std::filesystem::path& file, const std::string& line) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) throw FileError("Cannot open", file, errno);
    const bool ok = WriteAll(fd, line + "\n");
    const int writeError = errno;
    ::close(fd);
    if (!ok) throw FileError("Cannot append to", file, writeError);
}

// Replaces the file through a temporary file and a rename.
void DataFiles::WriteAtomically(const std::filesystem::path& file, const std::string& contents) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary = file;
    temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw FileError("Cannot create", temporary, errno);
    bool ok = WriteAll(fd, contents) && ::fsync(fd) == 0;
    const int writeError = errno;
    ::close(fd);
    if (ok && ::rename(temporary.c_str(), file.c_str()) == 0) return;
    const int error = ok ? errno : writeError;
    ::unlink(temporary.c_str());
    throw FileError("Cannot write", file, error);
}

// The contents of a small file.
std::optional<std::string> DataFiles::ReadSmall(const std::filesystem::path& file, size_t maxBytes) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > maxBytes) return std::nullopt;
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

}  // namespace nativeplugin
