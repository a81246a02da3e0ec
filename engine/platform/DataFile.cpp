// engine/platform/DataFile.cpp - non-blocking, link-refusing, bounded file access on POSIX
#include "engine/platform/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace engine {

namespace fs = std::filesystem;

namespace {

// How often a taken temporary name is replaced by another before giving up.
constexpr int kTemporaryAttempts = 16;

// What kind of thing a mode describes, for messages.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a link";
    return "not a regular file";
}

// Sixteen random hex digits for a temporary name.
std::string RandomSuffix() {
    static thread_local std::mt19937_64 random(std::random_device{}());
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(random()));
    return text;
}

}  // namespace

// "what: strerror(errno)".
std::string DataFile::SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// O_NONBLOCK keeps a FIFO without a writer from blocking open(); the kind is checked at once.
FileDescriptor DataFile::OpenForReading(const fs::path& file, ReadStatus& status, std::string& error) {
    FileDescriptor in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!in.IsOpen()) {
        const int reason = errno;
        error = SystemError("cannot open " + file.string());
        status = ReadStatus::Unreadable;
        if (reason == ENOENT) status = ReadStatus::Missing;
        if (reason == ENXIO) {  // a socket, or a device without its driver: not a file to read
            status = ReadStatus::NotRegular;
            error = file.string() + " is not a regular file";
        }
        return FileDescriptor();
    }
    struct stat info {};
    if (::fstat(in.Get(), &info) != 0) {
        status = ReadStatus::Unreadable;
        error = SystemError("cannot examine " + file.string());
        return FileDescriptor();
    }
    if (!S_ISREG(info.st_mode)) {
        status = ReadStatus::NotRegular;
        error = file.string() + " is " + KindOf(info.st_mode) + ", not a regular file";
        return FileDescriptor();
    }
    status = ReadStatus::Read;
    return in;
}

// Reads one byte more than allowed to tell "exactly at the limit" from "over it".
DataFile::ReadStatus DataFile::ReadAtMost(int fd, size_t maxBytes, std::string& bytes, std::string& error,
                                          const fs::path& file) {
    char buffer[65536];
    size_t total = 0;
    while (true) {
        const size_t want = std::min(sizeof buffer, maxBytes - total + 1);
        const ssize_t n = ::read(fd, buffer, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = SystemError("cannot read " + file.string());
            return ReadStatus::Unreadable;
        }
        if (n == 0) return ReadStatus::Read;
        total += static_cast<size_t>(n);
        if (total > maxBytes) {
            error = file.string() + " holds more than " + std::to_string(maxBytes) + " bytes";
            return ReadStatus::TooLarge;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

// Opens, checks and reads the file in one go.
DataFile::ReadStatus DataFile::Read(const fs::path& file, size_t maxBytes, std::string& bytes, std::string& error) {
    bytes.clear();
    ReadStatus status = ReadStatus::Read;
    FileDescriptor in = OpenForReading(file, status, error);
    if (!in.IsOpen()) return status;
    status = ReadAtMost(in.Get(), maxBytes, bytes, error, file);
    if (status != ReadStatus::Read) bytes.clear();
    return status;
}

namespace {
std::atomic<uint64_t> changeCount{0};  // files opened for writing or replaced so far
}  // namespace

uint64_t DataFile::ChangeCount() { return changeCount.load(std::memory_order_relaxed); }

// O_NOFOLLOW refuses a link as the last component; O_NONBLOCK keeps a FIFO from blocking.
// `flags` holds the access mode (O_WRONLY, O_RDWR) and extras such as O_APPEND.
FileDescriptor DataFile::OpenForWriting(const fs::path& file, int flags, std::string& error) {
    FileDescriptor out(::open(file.c_str(), O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | flags, 0600));
    if (!out.IsOpen()) {
        if (errno == ELOOP) error = "cannot write " + file.string() + ": it is a link, and data files are never written through links";
        else if (errno == ENXIO) error = "cannot write " + file.string() + ": it is a FIFO or a socket, not a regular file";
        else error = SystemError("cannot open " + file.string());
        return FileDescriptor();
    }
    struct stat info {};
    if (::fstat(out.Get(), &info) != 0) {
        error = SystemError("cannot examine " + file.string());
        return FileDescriptor();
    }
    if (!S_ISREG(info.st_mode)) {
        error = "cannot write " + file.string() + ": it is " + KindOf(info.st_mode) + ", not a regular file";
        return FileDescriptor();
    }
    changeCount.fetch_add(1, std::memory_order_relaxed);
    return out;
}

// O_EXCL fails on any existing name, a planted link included, so a new name is drawn instead.
FileDescriptor DataFile::CreateTemporary(const fs::path& file, fs::path& temporary, std::string& error) {
    const std::string prefix = file.string() + kTemporaryMarker + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        temporary = prefix + RandomSuffix();
        FileDescriptor out(
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
        if (out.IsOpen()) return out;
        if (errno != EEXIST) break;
    }
    error = SystemError("cannot create " + temporary.string());
    return FileDescriptor();
}

// The rename replaces whatever has the name (a link itself, never its target).
bool DataFile::Replace(const fs::path& file, std::string_view bytes, std::string& error) {
    fs::path temporary;
    FileDescriptor out = CreateTemporary(file, temporary, error);
    if (!out.IsOpen()) return false;
    bool ok = WriteAll(out.Get(), bytes) && ::fsync(out.Get()) == 0 && out.Close();
    if (!ok) {
        error = SystemError("cannot write " + temporary.string());
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        error = SystemError("cannot replace " + file.string());
        ::unlink(temporary.c_str());
        return false;
    }
    changeCount.fetch_add(1, std::memory_order_relaxed);
    if (!SyncFolder(file.parent_path())) {
        error = SystemError("cannot flush the folder of " + file.string());
        return false;
    }
    return true;
}

// Writes every byte, retrying short writes and interruptions.
bool DataFile::WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Flushes a folder's entries (a rename) to disk.
bool DataFile::SyncFolder(const fs::path& folder) {
    FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.IsOpen() && ::fsync(dir.Get()) == 0;
}

}  // namespace engine
