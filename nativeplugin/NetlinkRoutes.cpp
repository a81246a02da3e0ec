// nativeplugin/NetlinkRoutes.cpp - parsing rtnetlink messages and judging reachability

#include "nativeplugin/NetlinkRoutes.h"

#include <linux/if.h>
#include <linux/if_arp.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace nativeplugin {

namespace {

// Turns raw rtnetlink bytes into link and route records, and judges from such records how the
// machine is connected. Parse walks the messages and hands each body to ParseLink or ParseRoute,
// which walk the attributes and append one record to the caller's batch. Every level checks a
// length before using it, and a bad one makes the whole parse Malformed, though records appended
// before it stay in the batch. StatusOf works on plain lists, without state kept between calls.
constexpr uint16_t kRawIpType = 519;   // ARPHRD_RAWIP, missing from older headers

// A header copied out of the buffer (the buffer need not be aligned).
template <class T>
T Read(const uint8_t* at) {
    // The caller must have checked that sizeof(T) bytes are left, and T must be trivially
    // copyable.
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Walks the attributes of [at, at + size); calls visit(type, payload, length) for each.
// False when an attribute's length does not fit.
template <class Visit>
bool ForEachAttribute(const uint8_t* at, size_t size, Visit visit) {
    while (size >= sizeof(rtattr)) {
        const rtattr attribute = Read<rtattr>(at);
        // The length counts the header too. Without the lower bound, a length of 0 would give a
        // step of 0 and the loop would never end.
        if (attribute.rta_len < sizeof(rtattr) || attribute.rta_len > size) return false;
        visit(attribute.rta_type, at + RTA_LENGTH(0), static_cast<size_t>(attribute.rta_len - RTA_LENGTH(0)));
        const size_t step = RTA_ALIGN(attribute.rta_len);
        // The last attribute may lack its padding: with length 5 and 5 bytes left, the step is 8,
        // and subtracting it would wrap the unsigned size.
        if (step >= size) return true;
        at += step;
        size -= step;
    }
    return true;
}

// A link message's body.
bool ParseLink(const uint8_t* body, size_t size, bool removed, NetlinkBatch& batch) {
    if (size < sizeof(ifinfomsg)) return false;
    const ifinfomsg info = Read<ifinfomsg>(body);
    NetlinkLink link;
    link.index = info.ifi_index;
    link.flags = info.ifi_flags;
    link.type = info.ifi_type;
    link.removed = removed;
    const size_t offset = NLMSG_ALIGN(sizeof(ifinfomsg));
    if (size > offset) {
        const bool fits = ForEachAttribute(body + offset, size - offset, [&](uint16_t type, const uint8_t* data, size_t length) {
            if (type != IFLA_IFNAME) return;
            // The name ends at its zero byte or at the payload's end, so an unterminated name is
            // not read past its length.
            size_t end = 0;
            while (end < length && data[end] != 0) ++end;
            link.name.assign(reinterpret_cast<const char*>(data), end);
        });
        if (!fits) return false;
    }
    batch.links.push_back(std::move(link));
    return true;
}

// The hops of an RTA_MULTIPATH attribute.
bool ParseHops(const uint8_t* data, size_t length, NetlinkRoute& route) {
    while (length >= sizeof(rtnexthop)) {
        const rtnexthop hop = Read<rtnexthop>(data);
        if (hop.rtnh_len < sizeof(rtnexthop) || hop.rtnh_len > length) return false;
        // Only the interface index is kept; attributes nested in the hop are passed over by its
        // length.
        route.interfaces.push_back(hop.rtnh_ifindex);
        const size_t step = RTNH_ALIGN(hop.rtnh_len);
        if (step >= length) return true;
        data += step;
        length -= step;
    }
    return true;
}

// A route message's body.
bool ParseRoute(const uint8_t* body, size_t size, bool removed, NetlinkBatch& batch) {
    if (size < sizeof(rtmsg)) return false;
    const rtmsg message = Read<rtmsg>(body);
    NetlinkRoute route;
    route.family = message.rtm_family;
    route.destinationLength = message.rtm_dst_len;
    route.table = message.rtm_table;
    route.type = message.rtm_type;
    route.removed = removed;
    // The visitor cannot stop the walk, so a bad hop list is remembered here and refuses the route
    // afterwards.
    bool hopsFit = true;
    const size_t offset = NLMSG_ALIGN(sizeof(rtmsg));
    if (size > offset) {
        const bool fits = ForEachAttribute(body + offset, size - offset, [&](uint16_t type, const uint8_t* data, size_t length) {
            // RTA_TABLE replaces the header's table number, whose single byte cannot hold ids
            // above 255.
            if (type == RTA_OIF && length >= sizeof(int32_t)) route.interfaces.push_back(Read<int32_t>(data));
            else if (type == RTA_TABLE && length >= sizeof(uint32_t)) route.table = Read<uint32_t>(data);
            else if (type == RTA_MULTIPATH) hopsFit = hopsFit && ParseHops(data, length, route);
        });
        if (!fits || !hopsFit) return false;
    }
    batch.routes.push_back(std::move(route));
    return true;
}

}  // namespace

// Message by message, each length checked before it is used.
NetlinkRoutes::ParseResult NetlinkRoutes::Parse(const uint8_t* data, size_t size, NetlinkBatch& batch) {
    while (size > 0) {
        if (size < sizeof(nlmsghdr)) return ParseResult::Malformed;
        const nlmsghdr header = Read<nlmsghdr>(data);
        if (header.nlmsg_len < sizeof(nlmsghdr) || header.nlmsg_len > size) return ParseResult::Malformed;
        const uint8_t* body = data + NLMSG_HDRLEN;
        const size_t bodySize = header.nlmsg_len - NLMSG_HDRLEN;
        bool fits = true;
        switch (header.nlmsg_type) {
            case RTM_NEWLINK: fits = ParseLink(body, bodySize, false, batch); break;
            case RTM_DELLINK: fits = ParseLink(body, bodySize, true, batch); break;
            case RTM_NEWROUTE: fits = ParseRoute(body, bodySize, false, batch); break;
            case RTM_DELROUTE: fits = ParseRoute(body, bodySize, true, batch); break;
            case NLMSG_DONE: batch.done = true; break;
            case NLMSG_ERROR:
                if (bodySize < sizeof(nlmsgerr)) return ParseResult::Malformed;
                // The kernel sends errno negated, so -13 is stored as 13, and a plain
                // acknowledgement stores 0.
                batch.error = -Read<nlmsgerr>(body).error;
                break;
            default: break;
        }
        if (!fits) return ParseResult::Malformed;
        const size_t step = NLMSG_ALIGN(header.nlmsg_len);
        // Ends at the last message, even when its alignment padding is missing from the buffer.
        if (step >= size) break;
        data += step;
        size -= step;
    }
    return ParseResult::Ok;
}

// Phones' data links: point-to-point, raw IP, or named for the modem.
bool NetlinkRoutes::IsCarrierLink(const NetlinkLink& link) {
    return link.type == ARPHRD_PPP || link.type == kRawIpType || link.name.rfind("wwan", 0) == 0;
}

// The best default route wins: the local network over the carrier's.
int32_t NetlinkRoutes::StatusOf(const std::vector<NetlinkLink>& links, const std::vector<NetlinkRoute>& routes) {
    // Holds pointers into links, which stays unchanged during the call. Entries are replayed in
    // order, so a later one replaces or erases an earlier one of the same index.
    std::map<int32_t, const NetlinkLink*> byIndex;
    for (const NetlinkLink& link : links) {
        if (link.removed) byIndex.erase(link.index);
        else byIndex[link.index] = &link;
    }
    int32_t status = 0;
    for (const NetlinkRoute& route : routes) {
        // A prefix length of 0 marks a default route. The family is not checked, so an IPv4 or an
        // IPv6 route is enough.
        if (route.removed || route.destinationLength != 0 || route.table != RT_TABLE_MAIN || route.type != RTN_UNICAST)
            continue;
        for (int32_t index : route.interfaces) {
            auto found = byIndex.find(index);
            if (found == byIndex.end()) continue;
            const NetlinkLink& link = *found->second;
            const bool usable = (link.flags & IFF_UP) && (link.flags & IFF_RUNNING) && !(link.flags & IFF_LOOPBACK) &&
                                link.type != ARPHRD_LOOPBACK;
            if (!usable) continue;
            // 0 means no usable default route, 1 a carrier link, 2 any other link. Taking the
            // maximum makes the order irrelevant: 2 followed by 1 stays 2.
            status = std::max(status, IsCarrierLink(link) ? 1 : 2);
        }
    }
    return status;
}

}  // namespace nativeplugin
