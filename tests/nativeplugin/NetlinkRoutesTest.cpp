// The rtnetlink parser on canned message bytes, and the reachability verdict over links and
// routes: default routes only, up and running non-loopback links only, carriers apart from the
// local network, multipath hops, removals, and every kind of truncated or lying length.
#include "nativeplugin/NetlinkRoutes.h"

#include <gtest/gtest.h>

#include <linux/if.h>
#include <linux/if_arp.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using nativeplugin::NetlinkBatch;
using nativeplugin::NetlinkRoutes;
using Bytes = std::vector<uint8_t>;

// Appends raw bytes of a value.
template <class T>
void Put(Bytes& out, const T& value) {
    // The offset is taken before the resize, and the copy goes through memcpy because a byte
    // vector promises no alignment for the struct.
    const size_t at = out.size();
    out.resize(at + sizeof value);
    std::memcpy(out.data() + at, &value, sizeof value);
}
// Netlink aligns messages and attributes to 4 bytes, so whatever is appended next must start on
// such a boundary.
void Pad(Bytes& out) {
    while (out.size() % 4 != 0) out.push_back(0);
}
// One attribute.
Bytes Attribute(uint16_t type, const Bytes& payload) {
    Bytes out;
    // The stored length covers the 4-byte header and the payload but not the padding. "eth0" with
    // its zero is 5 bytes, so the length is 9 while the attribute takes up 12.
    rtattr header{static_cast<unsigned short>(RTA_LENGTH(payload.size())), type};
    Put(out, header);
    out.insert(out.end(), payload.begin(), payload.end());
    Pad(out);
    return out;
}
// Payload of a 4-byte attribute such as RTA_OIF, in host byte order as netlink uses it.
Bytes Int32(int32_t value) {
    Bytes out;
    Put(out, value);
    return out;
}
// Interface names normally travel with their terminating zero, so it counts as payload here.
Bytes Text(const std::string& text) {
    Bytes out(text.begin(), text.end());
    out.push_back(0);
    return out;
}
// One netlink message of type with a body.
Bytes Message(uint16_t type, const Bytes& body) {
    Bytes out;
    nlmsghdr header{};
    // The length includes the header. Padding added below is left out of it, though the attribute
    // bodies built here are already multiples of 4.
    header.nlmsg_len = static_cast<uint32_t>(NLMSG_HDRLEN + body.size());
    header.nlmsg_type = type;
    Put(out, header);
    out.insert(out.end(), body.begin(), body.end());
    Pad(out);
    return out;
}
// A link message is an ifinfomsg followed by the name attribute. Passing RTM_DELLINK as type gives
// the removal of the same link.
Bytes Link(int32_t index, uint32_t flags, uint16_t hardware, const std::string& name, uint16_t type = RTM_NEWLINK) {
    Bytes body;
    ifinfomsg info{};
    info.ifi_family = AF_UNSPEC;
    info.ifi_index = index;
    info.ifi_flags = flags;
    info.ifi_type = hardware;
    Put(body, info);
    const Bytes name_ = Attribute(IFLA_IFNAME, Text(name));
    body.insert(body.end(), name_.begin(), name_.end());
    return Message(type, body);
}
// A length of 0 is the destination prefix length of a default route. The outgoing interface is not
// in the fixed rtmsg part, so callers pass it as an RTA_OIF or RTA_MULTIPATH attribute.
Bytes Route(uint8_t family, uint8_t length, uint8_t table, const std::vector<Bytes>& attributes,
            uint8_t routeType = RTN_UNICAST, uint16_t type = RTM_NEWROUTE) {
    Bytes body;
    rtmsg message{};
    message.rtm_family = family;
    message.rtm_dst_len = length;
    message.rtm_table = table;
    message.rtm_type = routeType;
    Put(body, message);
    for (const Bytes& attribute : attributes) body.insert(body.end(), attribute.begin(), attribute.end());
    return Message(type, body);
}
// One attribute holding a packed array of next hops, used in place of RTA_OIF when a route has
// several ways out.
Bytes Multipath(const std::vector<int32_t>& interfaces) {
    Bytes payload;
    for (int32_t index : interfaces) {
        rtnexthop hop{};
        // Each hop carries its own length, here the bare 8-byte struct with no nested attributes.
        // A parser steps from hop to hop by this value.
        hop.rtnh_len = sizeof(rtnexthop);
        hop.rtnh_ifindex = index;
        Put(payload, hop);
    }
    return Attribute(RTA_MULTIPATH, payload);
}
Bytes Join(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A usable link needs more than IFF_UP, which only says that it was enabled. The running flags
// tell that it can carry traffic.
constexpr uint32_t kUp = IFF_UP | IFF_RUNNING | IFF_LOWER_UP;
const Bytes kLoopback = Link(1, kUp | IFF_LOOPBACK, ARPHRD_LOOPBACK, "lo");
const Bytes kEthernet = Link(2, kUp, ARPHRD_ETHER, "eth0");

// The verdict over a dump.
int32_t StatusOf(const Bytes& bytes) {
    // A malformed dump fails the expectation but still yields a status from whatever was parsed,
    // so look at the parse failure first.
    NetlinkBatch batch;
    EXPECT_EQ(NetlinkRoutes::Parse(bytes.data(), bytes.size(), batch), NetlinkRoutes::ParseResult::Ok);
    return NetlinkRoutes::StatusOf(batch.links, batch.routes);
}

TEST(NetlinkRoutesTest, ParsesLinksAndRoutesWithTheirAttributes) {
    // NLMSG_DONE closes a kernel dump. Its 4-byte body is the dump's result code, zero for
    // success, and batch.done below depends on this message.
    const Bytes bytes = Join({kEthernet, Route(AF_INET, 0, RT_TABLE_MAIN, {Attribute(RTA_OIF, Int32(2))}),
                              Message(NLMSG_DONE, Int32(0))});
    NetlinkBatch batch;
    ASSERT_EQ(NetlinkRoutes::Parse(bytes.data(), bytes.size(), batch), NetlinkRoutes::ParseResult::Ok);
    ASSERT_EQ(batch.links.size(), 1u);
    EXPECT_EQ(batch.links[0].index, 2);
    EXPECT_EQ(batch.links[0].name, "eth0");
    EXPECT_EQ(batch.links[0].type, ARPHRD_ETHER);
    EXPECT_EQ(batch.links[0].flags, kUp);
    ASSERT_EQ(batch.routes.size(), 1u);
    EXPECT_EQ(batch.routes[0].family, AF_INET);
    EXPECT_EQ(batch.routes[0].destinationLength, 0);
    // Interfaces form a list because a multipath route has several. A plain RTA_OIF gives a list
    // of one.
    EXPECT_EQ(batch.routes[0].interfaces, std::vector<int32_t>{2});
    EXPECT_TRUE(batch.done);
    EXPECT_EQ(batch.error, 0);
}

// Expected statuses are 0 for unreachable, 1 for a carrier link and 2 for the local network. Each
// case changes one condition of a working setup, so a failure names the rule that broke.
TEST(NetlinkRoutesTest, TheVerdictNeedsADefaultRouteOutOfAnUpNonLoopbackLink) {
    struct Case {
        const char* name;
        Bytes dump;
        int32_t status;
    };
    // The interface index 2 must match kEthernet, because routes and links are joined by index
    // alone.
    const Bytes defaultViaEth = Route(AF_INET, 0, RT_TABLE_MAIN, {Attribute(RTA_OIF, Int32(2))});
    // The table attribute matters because rtm_table is a single byte, so RT_TABLE_UNSPEC there
    // leaves RTA_TABLE to decide. Carriers are recognised by name (wwan0) or by hardware type
    // (ARPHRD_PPP), and 2 beats 1 even when the modem's route comes first. In the multipath case
    // hop 3 is down, and hop 2 alone is enough. Removals come after the additions in the same
    // dump, so the parse has to apply messages in order.
    const std::vector<Case> cases = {
        {"nothing at all", Bytes{}, 0},
        {"only the loopback, routed by default", Join({kLoopback, Route(AF_INET, 0, RT_TABLE_MAIN, {Attribute(RTA_OIF, Int32(1))})}), 0},
        {"wired link with a default route", Join({kLoopback, kEthernet, defaultViaEth}), 2},
        {"wired link without a default route", Join({kEthernet, Route(AF_INET, 24, RT_TABLE_MAIN, {Attribute(RTA_OIF, Int32(2))})}), 0},
        {"link up but no carrier", Join({Link(2, IFF_UP, ARPHRD_ETHER, "eth0"), defaultViaEth}), 0},
        {"link down", Join({Link(2, 0, ARPHRD_ETHER, "eth0"), defaultViaEth}), 0},
        {"default route in the local table", Join({kEthernet, Route(AF_INET, 0, RT_TABLE_LOCAL, {Attribute(RTA_OIF, Int32(2))})}), 0},
        {"table given as an attribute", Join({kEthernet, Route(AF_INET, 0, RT_TABLE_UNSPEC, {Attribute(RTA_TABLE, Int32(RT_TABLE_MAIN)), Attribute(RTA_OIF, Int32(2))})}), 2},
        {"unreachable default route", Join({kEthernet, Route(AF_INET, 0, RT_TABLE_MAIN, {Attribute(RTA_OIF, Int32(2))}, RTN_UNREACHABLE)}), 0},
        {"route out of an unknown link", Join({kEthernet, Route(AF_INET, 0, RT_TABLE_MAIN, {Attribute(RTA_OIF, Int32(9))})}), 0},
        {"IPv6 default route", Join({kEthernet, Route(AF_INET6, 0, RT_TABLE_MAIN, {Attribute(RTA_OIF, Int32(2))})}), 2},
        {"wireless link", Join({Link(3, kUp, ARPHRD_ETHER, "wlan0"), Route(AF_INET, 0, RT_TABLE_MAIN, {Attribute(RTA_OIF, Int32(3))})}), 2},
        {"modem link by name", Join({Link(4, kUp, ARPHRD_NONE, "wwan0"), Route(AF_INET, 0, RT_TABLE_MAIN, {Attribute(RTA_OIF, Int32(4))})}), 1},
        {"point-to-point link", Join({Link(5, kUp, ARPHRD_PPP, "ppp0"), Route(AF_INET, 0, RT_TABLE_MAIN, {Attribute(RTA_OIF, Int32(5))})}), 1},
        {"modem and wired: the local network wins",
         Join({Link(4, kUp, ARPHRD_NONE, "wwan0"), kEthernet, Route(AF_INET, 0, RT_TABLE_MAIN, {Attribute(RTA_OIF, Int32(4))}), defaultViaEth}), 2},
        {"multipath with one usable hop",
         Join({Link(3, 0, ARPHRD_ETHER, "eth1"), kEthernet, Route(AF_INET, 0, RT_TABLE_MAIN, {Multipath({3, 2})})}), 2},
        {"link removed after it was listed", Join({kEthernet, defaultViaEth, Link(2, kUp, ARPHRD_ETHER, "eth0", RTM_DELLINK)}), 0},
        {"default route removed", Join({kEthernet, Route(AF_INET, 0, RT_TABLE_MAIN, {Attribute(RTA_OIF, Int32(2))}, RTN_UNICAST, RTM_DELROUTE)}), 0},
        {"messages of other types are skipped", Join({Message(RTM_NEWADDR, Bytes(8, 0)), kEthernet, defaultViaEth}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StatusOf(c.dump), c.status);
    }
}

TEST(NetlinkRoutesTest, BadLengthsEndTheParseAsMalformed) {
    // The link message takes 44 bytes (16 header, 16 ifinfomsg, 12 name attribute) and the route
    // 36, which makes 80 in all.
    const Bytes good = Join({kEthernet, Route(AF_INET, 0, RT_TABLE_MAIN, {Attribute(RTA_OIF, Int32(2))})});
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes lyingMessage = kEthernet;
    // Only the first byte is patched, the low one on a little-endian machine, so the length goes
    // from 44 to 240.
    lyingMessage[0] = 0xF0;   // nlmsg_len far beyond the buffer
    Bytes shortMessage = kEthernet;
    shortMessage[0] = 8;      // shorter than its own header
    // Clearing the upper bytes makes the length exactly 8, below the 16 of a message header. A
    // parser that advanced by such a length would land inside the header.
    shortMessage[1] = shortMessage[2] = shortMessage[3] = 0;
    Bytes lyingAttribute = kEthernet;
    // The first attribute starts at byte 32, after the message header and ifinfomsg. Its length
    // grows from 9 to 255 while the message stays 44 bytes long.
    lyingAttribute[NLMSG_HDRLEN + sizeof(ifinfomsg)] = 0xFF;   // rta_len beyond the message
    Bytes tinyAttribute = kEthernet;
    // A length of 2 cannot even cover the 4-byte attribute header, so subtracting the header from
    // it would underflow.
    tinyAttribute[NLMSG_HDRLEN + sizeof(ifinfomsg)] = 2;       // rta_len below its own header
    Bytes lyingHop = Route(AF_INET, 0, RT_TABLE_MAIN, {Multipath({2})});
    // The hop starts after the message header, rtmsg and the attribute header, again at byte 32.
    // Its length goes from 8 to 127.
    lyingHop[NLMSG_HDRLEN + sizeof(rtmsg) + sizeof(rtattr)] = 0x7F;   // rtnh_len beyond the attribute
    // The first cut leaves 10 of 16 header bytes. The second keeps the link whole and leaves 30 of
    // the route's 36 bytes, so a valid first message does not rescue the parse. The short bodies
    // have honest message lengths, but their 4 bytes cannot hold an ifinfomsg, rtmsg or nlmsgerr.
    const std::vector<Case> cases = {
        {"a cut header", Bytes(good.begin(), good.begin() + 10)},
        {"a cut message", Bytes(good.begin(), good.end() - 6)},
        {"a message longer than the buffer", lyingMessage},
        {"a message shorter than its header", shortMessage},
        {"an attribute longer than its message", lyingAttribute},
        {"an attribute shorter than its header", tinyAttribute},
        {"a hop longer than its attribute", lyingHop},
        {"a link body too short", Message(RTM_NEWLINK, Bytes(4, 0))},
        {"a route body too short", Message(RTM_NEWROUTE, Bytes(4, 0))},
        {"an error body too short", Message(NLMSG_ERROR, Bytes(4, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetlinkBatch batch;
        EXPECT_EQ(NetlinkRoutes::Parse(c.bytes.data(), c.bytes.size(), batch), NetlinkRoutes::ParseResult::Malformed);
    }
}

TEST(NetlinkRoutesTest, ErrorsAndUnterminatedNamesAreRead) {
    Bytes body;
    nlmsgerr error{};
    // The kernel reports errors as negative errno values. The batch holds the positive one, as
    // checked below.
    error.error = -EPERM;
    Put(body, error);
    Bytes unterminated;
    ifinfomsg info{};
    info.ifi_index = 7;
    Put(unterminated, info);
    // The name fills its payload to the last byte, so the parser has to bound it by the attribute
    // length instead of searching for a zero.
    const Bytes name = Attribute(IFLA_IFNAME, Bytes{'a', 'b', 'c', 'd'});   // no terminating zero
    unterminated.insert(unterminated.end(), name.begin(), name.end());
    const Bytes bytes = Join({Message(NLMSG_ERROR, body), Message(RTM_NEWLINK, unterminated)});
    NetlinkBatch batch;
    // An error message is not a malformed one: the parse returns Ok, records the error and goes on
    // to the link behind it.
    ASSERT_EQ(NetlinkRoutes::Parse(bytes.data(), bytes.size(), batch), NetlinkRoutes::ParseResult::Ok);
    EXPECT_EQ(batch.error, EPERM);
    ASSERT_EQ(batch.links.size(), 1u);
    EXPECT_EQ(batch.links[0].name, "abcd");
}

}  // namespace
