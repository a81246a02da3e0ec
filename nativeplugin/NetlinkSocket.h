// nativeplugin/NetlinkSocket.h - a rtnetlink socket of the network namespace it was opened in
//
// A query socket dumps every link and route (DumpLinksAndRoutes, one request after the other,
// each read up to its NLMSG_DONE with a receive timeout of a second, so a silent kernel never
// hangs the caller). An event socket joins the link and IPv4 / IPv6 route groups; the kernel
// then queues a message at every change, which Drain empties without blocking. Opening fails
// with a message (no netlink in a sandbox, a limit on descriptors); nothing is thrown.
// One thread at a time per socket.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "nativeplugin/NetlinkRoutes.h"

namespace nativeplugin {

class NetlinkSocket {
public:
    // A socket for dumps; nullptr with error set when it cannot be opened.
    static std::unique_ptr<NetlinkSocket> OpenQuery(std::string& error);
    // A socket that hears link and route changes; nullptr with error set when it cannot be opened.
    static std::unique_ptr<NetlinkSocket> OpenEvents(std::string& error);
    ~NetlinkSocket();
    NetlinkSocket(const NetlinkSocket&) = delete;
    NetlinkSocket& operator=(const NetlinkSocket&) = delete;

    int Descriptor() const { return descriptor; }
    // Every link and route now; false with error set when the kernel does not answer in full.
    bool DumpLinksAndRoutes(NetlinkBatch& batch, std::string& error);
    // Reads every queued message without blocking; the count of messages read (an overflow of
    // the queue counts as one: something changed).
    int Drain();

private:
    explicit NetlinkSocket(int descriptor) : descriptor(descriptor) {}
    // One dump request of type, read to its end.
    bool Dump(uint16_t type, NetlinkBatch& batch, std::string& error);

    int descriptor = -1;
    uint32_t sequence = 0;   // of the last request
};

}  // namespace nativeplugin
