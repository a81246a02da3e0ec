// nativeplugin/NetlinkRoutes.h - the kernel's links and routes as the reachability class reads them
//
// Parse reads a buffer of rtnetlink messages (as one recv() returns them) into link and route
// records: RTM_NEWLINK / RTM_DELLINK with the interface's index, flags, hardware type and name;
// RTM_NEWROUTE / RTM_DELROUTE with family, destination length, table, type and the output
// interfaces (RTA_OIF, or every hop of RTA_MULTIPATH). Messages of other types are skipped;
// NLMSG_DONE and NLMSG_ERROR are reported. Every length is checked against the buffer, so
// truncated or lying messages end the parse with Malformed instead of reading past the end.
//
// StatusOf decides how the machine reaches the network: a default route (destination length
// 0, main table, unicast) out of an interface that is up and running and not a loopback.
// Mobile-broadband links (PPP, raw IP, "wwan*" names) count as the carrier's network (1),
// every other one (wired, wireless) as the local network (2); none gives 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nativeplugin {

struct NetlinkLink {
    int32_t index = 0;          // interface index
    uint32_t flags = 0;         // IFF_* flags
    uint16_t type = 0;          // ARPHRD_* hardware type
    std::string name;           // "eth0"
    bool removed = false;       // RTM_DELLINK
};

struct NetlinkRoute {
    uint8_t family = 0;                 // AF_INET or AF_INET6
    uint8_t destinationLength = 0;      // prefix length; 0 for a default route
    uint32_t table = 0;                 // routing table (RTA_TABLE when present)
    uint8_t type = 0;                   // RTN_* route type
    std::vector<int32_t> interfaces;    // output interfaces
    bool removed = false;               // RTM_DELROUTE
};

struct NetlinkBatch {
    std::vector<NetlinkLink> links;     // in message order
    std::vector<NetlinkRoute> routes;   // in message order
    bool done = false;                  // NLMSG_DONE seen (end of a dump)
    int error = 0;                      // errno of an NLMSG_ERROR (0: none, or an acknowledgement)
};

class NetlinkRoutes {
public:
    enum class ParseResult { Ok, Malformed };

    // Adds the records of the messages in data to batch.
    static ParseResult Parse(const uint8_t* data, size_t size, NetlinkBatch& batch);
    // 0, 1 or 2 for the links and routes of one dump (see above).
    static int32_t StatusOf(const std::vector<NetlinkLink>& links, const std::vector<NetlinkRoute>& routes);
    // True for mobile-broadband links.
    static bool IsCarrierLink(const NetlinkLink& link);
};

}  // namespace nativeplugin
