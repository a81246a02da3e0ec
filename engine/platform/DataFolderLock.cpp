// engine/platform/DataFolderLock.cpp - the folder's lock file and the holder's process id
#include "engine/platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <charconv>
#include <string_view>

#include "engine/platform/DataFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The process id written in the lock file, 0 when there is none yet.
pid_t ReadHolder(int fd) {
    char text[32];
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    long value = 0;
    std::from_chars(text, text + n, value);
    return value > 0 ? static_cast<pid_t>(value) : 0;
}

}  // namespace

// Opens the lock file, tries the lock without waiting, then records this process as holder.
DataFolderLock::Status DataFolderLock::Acquire(const fs::path& folder) {
    Release();
    lockFile = folder / kFileName;
    holder = 0;
    message.clear();
    FileDescriptor file = DataFile::OpenForWriting(lockFile, O_RDWR, message);
    if (!file.IsOpen()) return Status::Failed;
    while (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            holder = ReadHolder(file.Get());
            message = "the data folder " + folder.string() + " is in use by another running copy" +
                      (holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string());
            return Status::HeldElsewhere;
        }
        message = DataFile::SystemError("cannot lock " + lockFile.string());
        return Status::Failed;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(file.Get(), 0) == 0) DataFile::WriteAll(file.Get(), pid);  // only informative
    descriptor = std::move(file);
    return Status::Acquired;
}

// Closing the descriptor drops the lock; the file stays for the next holder.
void DataFolderLock::Release() {
    descriptor.Close();
}

}  // namespace engine
