// tests/support/ChildProcess.h - this test program started again as a child running one test
//
// Crash and lock tests need a second process that uses the code exactly as the game does, from
// a fresh start. StartTest runs the current executable with a filter for one test (the child's
// body, which skips itself unless the variable it needs is set) and extra environment entries.
// The child's standard output and error go to /dev/null; its descriptor 3 is a pipe to the
// parent: the child calls SignalParent() when it reaches a point, the parent WaitForSignal().
// The destructor kills a child still running and reaps it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

class ChildProcess {
public:
    static constexpr int kSignalDescriptor = 3;  // the child's end of the pipe

    ChildProcess(const std::string& testName, const std::vector<std::string>& environment);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid; }
    bool WaitForSignal(std::chrono::milliseconds timeout);  // true when the child signalled in time
    void Kill();                                            // SIGKILL
    int Wait();                                             // waitpid status

    static void SignalParent();                             // in the child: one byte to the parent

private:
    pid_t pid = -1;          // the child, -1 once reaped
    int signalPipe = -1;     // the parent's read end
    int status = 0;          // waitpid status once reaped
};

}  // namespace testsupport
