// tests/apps/ChildProcess.h - runs the built program as a child process and collects what it said
//
// Run(options) starts the program with an argument vector (no shell) and an environment made
// from this process's own with some variables removed and others set, optionally under an
// address-space limit, and waits for it within a deadline; a child still running then is
// killed by its own process id and reported as timed out. Standard output and standard error
// are collected separately.
#pragma once

#include <chrono>
#include <csignal>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace apptest {

// What a run of the program did.
struct ChildResult {
    int exitCode = -1;       // the exit status, or -1 when killed by a signal
    bool timedOut = false;   // still running at the deadline (then killed)
    std::string out;         // everything written to standard output
    std::string err;         // everything written to standard error
};

// How to run it.
struct ChildOptions {
    std::vector<std::string> args;                 // after the program's own path
    std::set<std::string> unset;                   // environment variables removed
    std::map<std::string, std::string> set;        // environment variables set
    long long addressSpaceLimit = 0;               // bytes (RLIMIT_AS), 0 for none
    std::chrono::seconds timeout{120};             // deadline for the whole run
};

// Starts program with options and waits for it (see the header comment).
inline ChildResult RunChild(const std::string& program, const ChildOptions& options) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (options.unset.count(name) == 0 && options.set.count(name) == 0) env.push_back(text);
    }
    for (const auto& [name, value] : options.set) env.push_back(name + "=" + value);
    std::vector<std::string> args = {program};
    args.insert(args.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv, envp;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);

    ChildResult result;
    int outPipe[2], errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) return result;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(outPipe[1], STDOUT_FILENO);
        ::dup2(errPipe[1], STDERR_FILENO);
        const int devNull = ::open("/dev/null", O_RDONLY);
        if (devNull >= 0) ::dup2(devNull, STDIN_FILENO);
        if (options.addressSpaceLimit > 0) {
            const rlim_t bytes = static_cast<rlim_t>(options.addressSpaceLimit);
            const rlimit limit{bytes, bytes};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (child < 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        return result;
    }

    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            ::kill(child, SIGKILL);
            break;
        }
        if (::poll(fds, 2, static_cast<int>(left.count())) < 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (pollfd& fd : fds)
        if (fd.fd >= 0) ::close(fd.fd);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace apptest
