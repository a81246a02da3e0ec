// Reachability against the desktop plugin host inside a network namespace the test makes: the
// first status from the kernel, then a dummy link coming up with a default route, going down
// and coming up again (a dummy link, or a veth pair), each change pushed by netlink events to the handler's subscribers.
// Making a namespace needs root (or CAP_NET_ADMIN and CAP_SYS_ADMIN) and iproute2; without
// them the test is skipped with the reason.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/java/JavaBridge.h"
#include "engine/platform/TestFolder.h"
#include "framework/device/ReachabilityHandler.h"
#include "nativeplugin/PluginHost.h"

extern char** environ;

namespace {

using Modules::Networking::NetworkStatus;
using Modules::Networking::ReachabilityHandler;

// Runs a command (no shell), its output thrown away; its exit status, or -1 when it cannot start.
int Run(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A named network namespace for the test's lifetime.
class ScopedNamespace {
public:
    ScopedNamespace() : name("snowpaint-test-" + std::to_string(getpid())) {
        Run({"ip", "netns", "del", name});
        made = Run({"ip", "netns", "add", name}) == 0;
    }
    ~ScopedNamespace() {
        if (made) Run({"ip", "netns", "del", name});
    }
    bool Made() const { return made; }
    // "ip -n <name> ..." inside the namespace; true when it succeeded.
    bool Ip(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"ip", "-n", name});
        return Run(arguments) == 0;
    }
    // Makes a host whose sockets belong to the namespace (a thread that enters it makes it).
    std::shared_ptr<nativeplugin::PluginHost> MakeHost(const std::filesystem::path& data) const {
        std::shared_ptr<nativeplugin::PluginHost> host;
        std::thread inside([&] {
            const int descriptor = open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
            if (descriptor < 0) return;
            const bool entered = setns(descriptor, CLONE_NEWNET) == 0;
            close(descriptor);
            if (entered) host = std::make_shared<nativeplugin::PluginHost>(data);
        });
        inside.join();
        return host;
    }

private:
    std::string name;
    bool made = false;
};

// The statuses the handler raised, waited for from the test.
class Changes {
public:
    void Add(NetworkStatus status) {
        std::lock_guard<std::mutex> lock(mutex);
        statuses.push_back(status);
        changed.notify_all();
    }
    // Waits until the last status raised is wanted (false after a few seconds).
    bool WaitForLast(NetworkStatus wanted) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5),
                                [&] { return !statuses.empty() && statuses.back() == wanted; });
    }
    std::vector<NetworkStatus> All() {
        std::lock_guard<std::mutex> lock(mutex);
        return statuses;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<NetworkStatus> statuses;
};

TEST(ReachabilityPluginHostTest, LinkDownAndUpInANamespaceReachTheSubscribers) {
    if (geteuid() != 0) GTEST_SKIP() << "making a network namespace needs root";
    ScopedNamespace space;
    if (!space.Made()) GTEST_SKIP() << "'ip netns add' failed (no iproute2, or no CAP_SYS_ADMIN / CAP_NET_ADMIN)";
    // A dummy link where the kernel has them, else a veth pair whose far end stays up.
    const bool dummy = space.Ip({"link", "add", "sp0", "type", "dummy"});
    if (!dummy && !space.Ip({"link", "add", "sp0", "type", "veth", "peer", "name", "sp1"}))
        GTEST_SKIP() << "cannot make a dummy or veth link (neither module is available)";
    if (!dummy) {
        ASSERT_TRUE(space.Ip({"link", "set", "sp1", "up"}));
    }

    enginetest::TestFolder data;
    std::shared_ptr<nativeplugin::PluginHost> host = space.MakeHost(data.Path());
    ASSERT_NE(host, nullptr) << "cannot enter the namespace";
    {
        engine::ScopedJavaHost installed(host);
        ReachabilityHandler::ResetForTesting();
        ReachabilityHandler* handler = ReachabilityHandler::Instance();
        EXPECT_EQ(handler->NetworkStatus(), NetworkStatus::NotReachable);   // only a loopback, no route
        Changes changes;
        handler->AddNetworkReachabilityStatusChanged([&changes](NetworkStatus status) { changes.Add(status); });

        ASSERT_TRUE(space.Ip({"addr", "add", "10.77.0.2/24", "dev", "sp0"}));
        ASSERT_TRUE(space.Ip({"link", "set", "sp0", "up"}));
        ASSERT_TRUE(space.Ip({"route", "add", "default", "via", "10.77.0.1", "dev", "sp0"}));
        EXPECT_TRUE(changes.WaitForLast(NetworkStatus::ReachableViaWiFi));

        ASSERT_TRUE(space.Ip({"link", "set", "sp0", "down"}));
        EXPECT_TRUE(changes.WaitForLast(NetworkStatus::NotReachable));
        EXPECT_EQ(handler->NetworkStatus(), NetworkStatus::NotReachable);

        ASSERT_TRUE(space.Ip({"link", "set", "sp0", "up"}));
        ASSERT_TRUE(space.Ip({"route", "replace", "default", "via", "10.77.0.1", "dev", "sp0"}));
        EXPECT_TRUE(changes.WaitForLast(NetworkStatus::ReachableViaWiFi));
        host->WaitIdle();
        EXPECT_EQ(changes.All(), (std::vector<NetworkStatus>{NetworkStatus::ReachableViaWiFi, NetworkStatus::NotReachable,
                                                             NetworkStatus::ReachableViaWiFi}));
        ReachabilityHandler::ResetForTesting();
    }
}

}  // namespace
