// engine/platform/DataFile.h - careful access to the files kept in the player's data folder
//
// Anything may sit under a data file's name: a FIFO, a device, a link to a file elsewhere, a
// folder, a file of gigabytes. These helpers
//   - never block in open(): files are opened with O_NONBLOCK and then checked;
//   - accept only regular files (Open* refuse the rest with a message);
//   - never follow a link for a file they create or write (O_NOFOLLOW), so writes stay inside
//     the data folder; reading an existing file follows links (nothing is written through them);
//   - read at most a given number of bytes;
//   - create temporary files exclusively (O_CREAT | O_EXCL) under unique names
//     "<file>.tmp-<pid>-<random>", which is what a clean-up of stale temporaries looks for.
// Errors are returned as text naming the file and the system's reason. Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/FileDescriptor.h"

namespace engine {

class DataFile {
public:
    static constexpr const char* kTemporaryMarker = ".tmp-";   // between the file's name and "<pid>-"

    // What an attempt to read found.
    enum class ReadStatus {
        Read,        // the bytes were read
        Missing,     // nothing has the name
        NotRegular,  // a FIFO, device, socket or folder has the name; it was not read
        TooLarge,    // more bytes than allowed; what was read is dropped
        Unreadable,  // it exists but cannot be opened or read (permissions, I/O error)
    };

    // Opens an existing file for reading without blocking; a closed descriptor on failure.
    static FileDescriptor OpenForReading(const std::filesystem::path& file, ReadStatus& status, std::string& error);
    // Reads from fd until end of file, at most maxBytes (appended to bytes); TooLarge past that.
    static ReadStatus ReadAtMost(int fd, size_t maxBytes, std::string& bytes, std::string& error,
                                 const std::filesystem::path& file);
    // The whole file when it is regular and holds at most maxBytes.
    static ReadStatus Read(const std::filesystem::path& file, size_t maxBytes, std::string& bytes, std::string& error);

    // Opens a regular file for writing (flags: O_WRONLY or O_RDWR, O_APPEND...), creating it with mode 0600
    // when missing; a link, FIFO, device or folder in its place is refused.
    static FileDescriptor OpenForWriting(const std::filesystem::path& file, int flags, std::string& error);
    // Creates a new temporary file next to `file`, exclusively, under a unique name.
    static FileDescriptor CreateTemporary(const std::filesystem::path& file, std::filesystem::path& temporary,
                                          std::string& error);
    // Replaces `file` with the bytes: temporary file, fsync, rename, fsync of the folder.
    static bool Replace(const std::filesystem::path& file, std::string_view bytes, std::string& error);

    static bool WriteAll(int fd, std::string_view bytes);          // every byte, retrying short writes
    static bool SyncFolder(const std::filesystem::path& folder);   // flushes the folder's entries
    static std::string SystemError(const std::string& what);      // "what: strerror(errno)"
    // Files opened for writing or replaced so far: where files live in memory (the browser
    // build) the backend copies them to lasting storage when this moves.
    static uint64_t ChangeCount();
};

}  // namespace engine
