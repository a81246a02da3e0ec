// A private X server for the window tests: Xvfb on the first free display number, started
// with an argument vector (no shell), waited for until its socket appears, stopped by its own
// process id. Absent when the Xvfb binary is not installed.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace backendtest {

class VirtualDisplay {
public:
    // The Xvfb program on PATH, or empty.
    static std::string FindServer() {
        const char* path = std::getenv("PATH");
        std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
        std::size_t start = 0;
        while (start <= dirs.size()) {
            const std::size_t end = std::min(dirs.find(':', start), dirs.size());
            const std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / "Xvfb";
            if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
            start = end + 1;
        }
        return {};
    }

    // Starts a server; false (with the reason in Error()) when none could be started.
    bool Start() {
        const std::string server = FindServer();
        if (server.empty()) {
            error = "Xvfb is not installed";
            return false;
        }
        for (int number = 90 + static_cast<int>(::getpid() % 50); number < 400; ++number) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
            if (std::filesystem::exists(socket) || std::filesystem::exists(lock)) continue;
            const std::string name = ":" + std::to_string(number);
            std::vector<std::string> args = {server, name, "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
            std::vector<char*> argv;
            for (std::string& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
            pid_t child = 0;
            const int spawned = posix_spawn(&child, server.c_str(), &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            if (spawned != 0) {
                error = "Xvfb could not be started";
                return false;
            }
            // Up to ten seconds for the socket; a server that exits lost the number to another.
            for (int wait = 0; wait < 1000; ++wait) {
                int status = 0;
                if (::waitpid(child, &status, WNOHANG) == child) {
                    child = 0;
                    break;
                }
                if (std::filesystem::exists(socket)) {
                    pid = child;
                    display = name;
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (child != 0) {
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
            }
        }
        error = "no display number was free for Xvfb";
        return false;
    }

    // Stops the server this object started.
    void Stop() {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        pid = 0;
    }

    ~VirtualDisplay() { Stop(); }

    const std::string& Display() const { return display; }  // ":N"
    const std::string& Error() const { return error; }

private:
    pid_t pid = 0;
    std::string display;
    std::string error;
};

}  // namespace backendtest
