// engine/platform/DataFolderLock.h - one running copy of the program per player data folder
//
// Acquire takes an exclusive advisory lock (flock) on "snowpaint.lock" in the folder, without
// waiting, and keeps it while the object lives; the holder's process id is written into the
// file so a refused copy can say who holds it. The kernel drops the lock when the holding
// process ends in any way, a crash included, so a lock file left behind never keeps the program
// from starting. The lock file is opened as DataFile.h describes: never through a link, never
// blocking, regular files only. Two objects conflict even inside one process.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "engine/platform/FileDescriptor.h"

namespace engine {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "snowpaint.lock";

    // Outcome of Acquire.
    enum class Status {
        Acquired,       // this object holds the folder
        HeldElsewhere,  // another holder (another running copy) has it
        Failed,         // the lock file cannot be opened or locked (Message says why)
    };

    DataFolderLock() = default;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    Status Acquire(const std::filesystem::path& folder);   // tries once; releases a lock held before
    void Release();                                        // gives the folder up
    bool Held() const { return descriptor.IsOpen(); }      // Acquire succeeded and no Release since
    pid_t HolderProcess() const { return holder; }         // after HeldElsewhere: its process id, 0 if unknown
    const std::string& Message() const { return message; } // after Failed or HeldElsewhere: why
    const std::filesystem::path& LockFile() const { return lockFile; }  // the file last tried

private:
    FileDescriptor descriptor;        // open and locked while held
    std::filesystem::path lockFile;   // "<folder>/snowpaint.lock"
    pid_t holder = 0;                 // the other holder's process id
    std::string message;              // why the last Acquire did not succeed
};

}  // namespace engine
