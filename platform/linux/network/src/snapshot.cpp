/*
 * Builds a picture of the IPv4 network from the interface list, the kernel's routing table and the
 * Wi-Fi name. The default route is looked up before the name, because its interface decides which
 * device is asked. A source that yields nothing leaves its part unset, and the rest is still
 * returned.
 */
#include "kavex_network/snapshot.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <net/route.h>
#include <netinet/in.h>

#include "kavex_base/fd.hpp"
#include "kavex_base/owned.hpp"
#include "kavex_base/text.hpp"

#include "wifi_name.hpp"

namespace kavex::platform {
namespace {

std::optional<Ipv4> ipv4_of(const sockaddr* address) {
    if (!address || address->sa_family != AF_INET) return std::nullopt;
    return Ipv4{ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr)};
}

void add_interfaces(lan::Snapshot& snapshot) {
    constexpr unsigned working = IFF_UP | IFF_RUNNING;
    ifaddrs* first = nullptr;
    if (::getifaddrs(&first) != 0) return;
    const Owned<ifaddrs, freeifaddrs> all{first};
    for (const ifaddrs* each = all.get(); each; each = each->ifa_next) {
        const auto address = ipv4_of(each->ifa_addr);
        if (!address || (each->ifa_flags & working) != working) continue;
        // The broadcast field shares its storage with the peer address of a point-to-point link,
        // so it may only be read when the flag is set.
        auto broadcast = each->ifa_flags & IFF_BROADCAST ? ipv4_of(each->ifa_broadaddr) : std::nullopt;
        // That is how an address reads which was given no broadcast address.
        if (broadcast == address) broadcast.reset();
        snapshot.add_address(*address, ipv4_of(each->ifa_netmask), broadcast);
    }
}

struct Route {
    std::string interface;
    Ipv4 gateway;  ///< 0.0.0.0 when the route has none.
    std::uint32_t metric = 0;
};

/// One line of the kernel's table, if it is a default route.
std::optional<Route> parse_default_route(std::string_view line) {
    enum Column { Interface, Destination, Gateway, Flags, References, Uses, Metric, Mask };
    const auto row = words(line);
    if (row.size() <= Mask) return std::nullopt;
    const auto number = [&](Column column, int base = 16) {
        return parse_number<std::uint32_t>(row[column], base);
    };
    // Both bits are tested at once: up must be set and reject clear. Flags of 0003 pass, 0201 do
    // not, and unreadable ones count as 0 and fail.
    const bool usable = (number(Flags).value_or(0) & (RTF_UP | RTF_REJECT)) == RTF_UP;
    // An unreadable number is an empty optional, which does not equal 0, so the table's heading
    // row drops out here too.
    if (!usable || number(Destination) != 0 || number(Mask) != 0) return std::nullopt;
    return Route{
        .interface = std::string{row[Interface]},
        .gateway{ntohl(number(Gateway).value_or(0))},
        .metric = number(Metric, 10).value_or(UINT32_MAX),
    };
}

std::optional<Route> default_route() {
    const std::string table = read_file("/proc/net/route").value_or("");
    std::optional<Route> best;
    for (const auto line : split(table, '\n')) {
        auto route = parse_default_route(line);
        // Strictly less, so of two routes with the same metric the earlier line wins.
        if (route && (!best || route->metric < best->metric)) best = std::move(route);
    }
    return best;
}

}  // namespace

lan::Snapshot network_snapshot() {
    lan::Snapshot snapshot;
    add_interfaces(snapshot);
    const auto route = default_route();
    if (route) snapshot.set_gateway(route->gateway);
    // Without a default route the empty name lets any Wi-Fi device answer.
    snapshot.ssid = wifi_name(route ? route->interface : "").and_then(lan::clean_ssid);
    return snapshot;
}

}  // namespace kavex::platform
