// tests/support/ScopedFilePermissions.h - file permissions that apply to the test, even as root
//
// Tests of unreadable files need permission checks to bite, but test machines often run as
// root, whose capabilities CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH skip them. While an object
// lives, those two are dropped from the calling thread's effective set (capabilities belong to
// each thread, so other threads keep theirs); the destructor raises them again. Enforced() says
// whether a file of mode 000 is then really unreadable, so a test can skip where it is not.
#pragma once

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace testsupport {

class ScopedFilePermissions {
public:
    ScopedFilePermissions() {
        header.version = _LINUX_CAPABILITY_VERSION_3;
        header.pid = 0;
        if (::syscall(SYS_capget, &header, saved) != 0) return;
        __user_cap_data_struct lowered[2] = {saved[0], saved[1]};
        const unsigned mask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        lowered[0].effective &= ~mask;
        changed = ::syscall(SYS_capset, &header, lowered) == 0;
    }
    ~ScopedFilePermissions() {
        if (changed) ::syscall(SYS_capset, &header, saved);
    }
    ScopedFilePermissions(const ScopedFilePermissions&) = delete;
    ScopedFilePermissions& operator=(const ScopedFilePermissions&) = delete;

    // Whether a mode-000 file in the folder cannot be opened by this thread.
    static bool Enforced(const std::filesystem::path& folder) {
        const std::filesystem::path probe = folder / "permission-probe";
        { std::ofstream(probe) << "x"; }
        ::chmod(probe.c_str(), 0);
        const int fd = ::open(probe.c_str(), O_RDONLY);
        if (fd >= 0) ::close(fd);
        std::filesystem::remove(probe);
        return fd < 0;
    }

private:
    __user_cap_header_struct header{};
    __user_cap_data_struct saved[2]{};
    bool changed = false;
};

}  // namespace testsupport
