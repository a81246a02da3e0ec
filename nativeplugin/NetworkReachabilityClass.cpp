// nativeplugin/NetworkReachabilityClass.cpp - reachability from rtnetlink, changes pushed by events

#include "nativeplugin/NetworkReachabilityClass.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "nativeplugin/PluginClassRegistry.h"

namespace nativeplugin {

NATIVEPLUGIN_CLASS(NetworkReachabilityClass);

namespace {

using engine::JavaResult;
using engine::JavaType;

// The engine's reading of /proc/net/route as a status.
int32_t FallbackStatus() {
    switch (engine::Application::InternetReachability()) {
        case engine::NetworkReachability::NotReachable: return 0;
        case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return 1;
        case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return 2;
    }
    return 0;
}

}  // namespace

// Opens both sockets in the namespace of the thread that makes the host.
NetworkReachabilityClass::NetworkReachabilityClass(const PluginContext& context) : PluginClass(kClassName, context) {
    std::string error;
    querySocket = NetlinkSocket::OpenQuery(error);
    if (querySocket) eventSocket = NetlinkSocket::OpenEvents(error);
    if (!querySocket || !eventSocket) {
        querySocket.reset();
        engine::Log::Warning("Network reachability without netlink (" + error +
                             "): the status comes from the route table and changes are not pushed.");
    }
    wakeDescriptor = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

    AddMethod("ZuNetworkReachabilityInit", JavaResult::Void, {JavaType::Proxy}, [this](const engine::JavaArgs& a) {
        Init(engine::UnboxProxy(a[0]));
        return runtime::Value();
    });
    AddMethod("ZuNetworkReachabilityNetworkStatus", JavaResult::Int, {}, [this](const engine::JavaArgs&) {
        const int32_t status = CurrentStatus();
        return runtime::Value(status);
    });
}

// Wakes the watcher and waits for it.
NetworkReachabilityClass::~NetworkReachabilityClass() {
    if (watcher.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wakeDescriptor, &one, sizeof one);
        watcher.join();
    }
    if (wakeDescriptor >= 0) close(wakeDescriptor);
}

// The newest proxy hears the changes; the watcher starts once.
void NetworkReachabilityClass::Init(const std::shared_ptr<engine::JavaProxy>& proxy) {
    const int32_t status = CurrentStatus();
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        listener = proxy;
        reportedStatus = status;
    }
    if (!watcher.joinable() && eventSocket && wakeDescriptor >= 0) watcher = std::thread([this] { Watch(); });
}

// A fresh dump each time: the kernel's answer is the truth, not what events said.
int32_t NetworkReachabilityClass::CurrentStatus() {
    std::lock_guard<std::mutex> lock(queryMutex);
    if (!querySocket) return FallbackStatus();
    NetlinkBatch batch;
    std::string error;
    if (!querySocket->DumpLinksAndRoutes(batch, error)) {
        engine::Log::Warning("Network reachability: " + error + "; reading the route table instead.");
        return FallbackStatus();
    }
    return NetlinkRoutes::StatusOf(batch.links, batch.routes);
}

// Blocks until the kernel reports a change or the class goes; one callback per new status.
void NetworkReachabilityClass::Watch() {
    pollfd waits[2] = {{eventSocket->Descriptor(), POLLIN, 0}, {wakeDescriptor, POLLIN, 0}};
    for (;;) {
        const int ready = poll(waits, 2, -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            engine::Log::Warning("Network reachability stops watching: poll failed");
            return;
        }
        if (waits[1].revents != 0) return;
        if ((waits[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 && (waits[0].revents & POLLIN) == 0) return;
        if (eventSocket->Drain() == 0) continue;
        const int32_t status = CurrentStatus();
        std::shared_ptr<engine::JavaProxy> proxy;
        {
            std::lock_guard<std::mutex> lock(stateMutex);
            if (status == reportedStatus) continue;
            reportedStatus = status;
            proxy = listener;
        }
        Context().CallBack(proxy, {runtime::Value(status)});
    }
}

}  // namespace nativeplugin
