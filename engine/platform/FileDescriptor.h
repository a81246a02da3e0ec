// engine/platform/FileDescriptor.h - an open POSIX file descriptor, closed when it goes
//
// Move-only owner of one descriptor (-1: none). Release hands the descriptor over without
// closing it; Close reports whether close() succeeded (a write error may surface only there).
#pragma once

#include <unistd.h>

namespace engine {

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            Close();
            fd = other.Release();
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd; }                 // the descriptor, -1 when none
    bool IsOpen() const { return fd >= 0; }        // holds a descriptor
    // Gives the descriptor up without closing it.
    int Release() {
        const int released = fd;
        fd = -1;
        return released;
    }
    // Closes it now; false when close() failed.
    bool Close() {
        if (fd < 0) return true;
        const int closing = Release();
        return ::close(closing) == 0;
    }

private:
    int fd = -1;  // owned descriptor
};

}  // namespace engine
