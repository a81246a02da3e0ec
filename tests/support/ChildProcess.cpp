// tests/support/ChildProcess.cpp - fork, exec of /proc/self/exe, and the signal pipe
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

extern char** environ;

namespace testsupport {

// Everything for exec is prepared before fork, so the child only redirects and execs.
ChildProcess::ChildProcess(const std::string& testName, const std::vector<std::string>& environment) {
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=" + testName;
    std::vector<char*> argv{exe.data(), filter.data(), nullptr};
    std::vector<std::string> entries(environment);
    for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        ::dup2(fds[1], kSignalDescriptor);  // dup2 clears close-on-exec on the copy
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    signalPipe = fds[0];
}

// A child still running is killed, so no test leaves one behind.
ChildProcess::~ChildProcess() {
    if (pid > 0) {
        Kill();
        Wait();
    }
    if (signalPipe >= 0) ::close(signalPipe);
}

// Polls the pipe; a child that ended without signalling closes it (POLLHUP, no byte).
bool ChildProcess::WaitForSignal(std::chrono::milliseconds timeout) {
    if (signalPipe < 0) return false;
    pollfd entry{signalPipe, POLLIN, 0};
    if (::poll(&entry, 1, static_cast<int>(timeout.count())) <= 0) return false;
    char byte = 0;
    return ::read(signalPipe, &byte, 1) == 1;
}

void ChildProcess::Kill() {
    if (pid > 0) ::kill(pid, SIGKILL);
}

// Reaps the child once; later calls give the same status.
int ChildProcess::Wait() {
    if (pid > 0) {
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        pid = -1;
    }
    return status;
}

// Writes one byte to descriptor 3 (nothing happens outside a child).
void ChildProcess::SignalParent() {
    const char byte = 'x';
    [[maybe_unused]] const ssize_t written = ::write(kSignalDescriptor, &byte, 1);
}

}  // namespace testsupport
