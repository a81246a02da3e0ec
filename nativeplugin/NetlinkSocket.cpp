// nativeplugin/NetlinkSocket.cpp - rtnetlink requests, dumps and change events

#include "nativeplugin/NetlinkSocket.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace nativeplugin {

namespace {

constexpr size_t kReceiveBuffer = 64 * 1024;   // a dump arrives in pieces of up to this size

// A NETLINK_ROUTE socket bound to groups, or -1 with error set.
int OpenRoute(uint32_t groups, std::string& error) {
    const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0) {
        error = std::string("netlink socket: ") + std::strerror(errno);
        return -1;
    }
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = groups;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = std::string("netlink bind: ") + std::strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

// A socket for dumps, with a receive timeout.
std::unique_ptr<NetlinkSocket> NetlinkSocket::OpenQuery(std::string& error) {
    const int fd = OpenRoute(0, error);
    if (fd < 0) return nullptr;
    timeval timeout{};
    timeout.tv_sec = 1;
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    return std::unique_ptr<NetlinkSocket>(new NetlinkSocket(fd));
}

// A socket in the link and route groups.
std::unique_ptr<NetlinkSocket> NetlinkSocket::OpenEvents(std::string& error) {
    const int fd = OpenRoute(RTMGRP_LINK | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE, error);
    if (fd < 0) return nullptr;
    return std::unique_ptr<NetlinkSocket>(new NetlinkSocket(fd));
}

NetlinkSocket::~NetlinkSocket() {
    if (descriptor >= 0) close(descriptor);
}

// Links first, so the routes' interfaces are known.
bool NetlinkSocket::DumpLinksAndRoutes(NetlinkBatch& batch, std::string& error) {
    return Dump(RTM_GETLINK, batch, error) && Dump(RTM_GETROUTE, batch, error);
}

// Sends the request and reads answers of its sequence number until NLMSG_DONE.
bool NetlinkSocket::Dump(uint16_t type, NetlinkBatch& batch, std::string& error) {
    struct {
        nlmsghdr header;
        rtgenmsg body;
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(rtgenmsg));
    request.header.nlmsg_type = type;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = ++sequence;
    request.body.rtgen_family = AF_UNSPEC;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (sendto(descriptor, &request, request.header.nlmsg_len, 0, reinterpret_cast<const sockaddr*>(&kernel),
               sizeof kernel) < 0) {
        error = std::string("netlink request: ") + std::strerror(errno);
        return false;
    }
    std::vector<uint8_t> buffer(kReceiveBuffer);
    NetlinkBatch part;
    while (!part.done) {
        const ssize_t received = recv(descriptor, buffer.data(), buffer.size(), 0);
        if (received < 0) {
            if (errno == EINTR) continue;
            error = std::string("netlink answer: ") + std::strerror(errno);
            return false;
        }
        if (received == 0) {
            error = "netlink answer: the socket closed";
            return false;
        }
        // Only answers to this request count; a stale one of an earlier, abandoned dump is skipped.
        if (static_cast<size_t>(received) >= sizeof(nlmsghdr)) {
            nlmsghdr first;
            std::memcpy(&first, buffer.data(), sizeof first);
            if (first.nlmsg_seq != sequence) continue;
        }
        if (NetlinkRoutes::Parse(buffer.data(), static_cast<size_t>(received), part) != NetlinkRoutes::ParseResult::Ok) {
            error = "netlink answer: a malformed message";
            return false;
        }
        if (part.error != 0) {
            error = std::string("netlink answer: ") + std::strerror(part.error);
            return false;
        }
    }
    batch.links.insert(batch.links.end(), part.links.begin(), part.links.end());
    batch.routes.insert(batch.routes.end(), part.routes.begin(), part.routes.end());
    return true;
}

// Empties the queue without blocking.
int NetlinkSocket::Drain() {
    std::vector<uint8_t> buffer(kReceiveBuffer);
    int count = 0;
    for (;;) {
        const ssize_t received = recv(descriptor, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (received > 0) {
            ++count;
            continue;
        }
        if (received < 0 && errno == EINTR) continue;
        if (received < 0 && errno == ENOBUFS) {   // changes were lost: still a change
            ++count;
            continue;
        }
        return count;
    }
}

}  // namespace nativeplugin
