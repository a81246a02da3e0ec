// What the reachability watcher spends after each burst of kernel changes.
//
// ParseAndJudge: NetlinkRoutes::Parse and StatusOf over a made-up dump of the given number of
// links with four routes each (a busy machine: containers, tunnels), in microseconds per dump.
// KernelDump: a real RTM_GETLINK + RTM_GETROUTE round trip on this machine's namespace, parsed
// and judged, as the status query does it. One thread; run with --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true for the medians.
#include <benchmark/benchmark.h>

#include <linux/if.h>
#include <linux/if_arp.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

#include <cstring>
#include <string>
#include <vector>

#include "nativeplugin/NetlinkRoutes.h"
#include "nativeplugin/NetlinkSocket.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends a value's bytes.
template <class T>
void Put(Bytes& out, const T& value) {
    const size_t at = out.size();
    out.resize(at + sizeof value);
    std::memcpy(out.data() + at, &value, sizeof value);
}

// Appends one message of type whose body is the given bytes.
void AddMessage(Bytes& out, uint16_t type, const Bytes& body) {
    nlmsghdr header{};
    header.nlmsg_len = static_cast<uint32_t>(NLMSG_HDRLEN + body.size());
    header.nlmsg_type = type;
    Put(out, header);
    out.insert(out.end(), body.begin(), body.end());
    while (out.size() % 4 != 0) out.push_back(0);
}

// An attribute with a 4-byte payload.
void AddIntAttribute(Bytes& body, uint16_t type, int32_t value) {
    rtattr header{static_cast<unsigned short>(RTA_LENGTH(sizeof value)), type};
    Put(body, header);
    Put(body, value);
}

// links links (the last one up with the default route) and four routes per link.
Bytes MadeUpDump(int links) {
    Bytes dump;
    for (int i = 1; i <= links; ++i) {
        Bytes body;
        ifinfomsg info{};
        info.ifi_index = i;
        info.ifi_type = ARPHRD_ETHER;
        info.ifi_flags = i == links ? (IFF_UP | IFF_RUNNING) : IFF_UP;
        Put(body, info);
        const std::string name = "veth" + std::to_string(i);
        rtattr attribute{static_cast<unsigned short>(RTA_LENGTH(name.size() + 1)), IFLA_IFNAME};
        Put(body, attribute);
        body.insert(body.end(), name.begin(), name.end());
        body.push_back(0);
        while (body.size() % 4 != 0) body.push_back(0);
        AddMessage(dump, RTM_NEWLINK, body);
    }
    for (int i = 1; i <= links; ++i) {
        for (int r = 0; r < 4; ++r) {
            Bytes body;
            rtmsg route{};
            route.rtm_family = AF_INET;
            route.rtm_dst_len = (i == links && r == 0) ? 0 : 24;
            route.rtm_table = RT_TABLE_MAIN;
            route.rtm_type = RTN_UNICAST;
            Put(body, route);
            AddIntAttribute(body, RTA_OIF, i);
            AddIntAttribute(body, RTA_PRIORITY, r);
            AddMessage(dump, RTM_NEWROUTE, body);
        }
    }
    return dump;
}

void ParseAndJudge(benchmark::State& state) {
    const Bytes dump = MadeUpDump(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        nativeplugin::NetlinkBatch batch;
        nativeplugin::NetlinkRoutes::Parse(dump.data(), dump.size(), batch);
        benchmark::DoNotOptimize(nativeplugin::NetlinkRoutes::StatusOf(batch.links, batch.routes));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(dump.size()));
}
BENCHMARK(ParseAndJudge)->Arg(8)->Arg(256)->Unit(benchmark::kMicrosecond);

void KernelDump(benchmark::State& state) {
    std::string error;
    auto socket = nativeplugin::NetlinkSocket::OpenQuery(error);
    if (!socket) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        nativeplugin::NetlinkBatch batch;
        if (!socket->DumpLinksAndRoutes(batch, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(nativeplugin::NetlinkRoutes::StatusOf(batch.links, batch.routes));
    }
}
BENCHMARK(KernelDump)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
