/*
 * Does the IPv4 subnet arithmetic, tells private addresses from others, and converts the phone's
 * network report from and to JSON. The arithmetic goes through netmask(), so the limits it sets on
 * a prefix hold for each subnet function. Reports are read leniently: an unusable entry is left
 * out and the rest is kept.
 */
#include "kavex_core/network.hpp"

#include <fmt/core.h>

#include "kavex_base/text.hpp"

namespace kavex::core {
namespace {

// Prefix 24 shifts by 8 and gives 0xFFFFFF00. The range keeps the shift between 2 and 24, as a
// shift by 32 would be undefined, and leaves out /31 and /32, which have no broadcast address.
std::optional<std::uint32_t> netmask(int prefix) {
    if (prefix < 8 || prefix > 30) return std::nullopt;
    return ~std::uint32_t{0} << (32 - prefix);
}

bool read_flag(const Json& value) {
    return value == true || value == 1;
}

std::optional<std::string> read_name(const Json& value) {
    const std::string_view name = trim(value.text());
    if (name.empty()) return std::nullopt;
    return std::string{name};
}

}  // namespace

bool is_private_addr(Ipv4 address) {
    return in_subnet(address, "10.0.0.0/8") || in_subnet(address, "172.16.0.0/12") ||
           in_subnet(address, "192.168.0.0/16");
}

// Host names do not parse as an address and are refused.
bool is_private_ipv4(std::string_view text) {
    const auto address = Ipv4::parse(trim(text));
    return address && is_private_addr(*address);
}

std::optional<std::string> subnet_cidr(Ipv4 address, int prefix) {
    const auto mask = netmask(prefix);
    if (!mask) return std::nullopt;
    return fmt::format("{}/{}", Ipv4{address.bits & *mask}.text(), prefix);
}

std::optional<Ipv4> broadcast_addr(Ipv4 address, int prefix) {
    const auto mask = netmask(prefix);
    if (!mask) return std::nullopt;
    return Ipv4{address.bits | ~*mask};
}

bool in_subnet(Ipv4 address, std::string_view cidr) {
    const auto sides = split(cidr, '/');
    if (sides.size() != 2) return false;
    const auto network = Ipv4::parse(sides[0]);
    // An unreadable prefix becomes 0, which has no mask, so the answer is false.
    const auto mask = netmask(parse_number<int>(sides[1]).value_or(0));
    return network && mask && (address.bits & *mask) == (network->bits & *mask);
}

// A net needs its subnet to be kept, while a missing gateway is allowed. A port that does not fit
// 16 bits becomes 0.
BridgeNet BridgeNet::from_msg(const Json& message) {
    BridgeNet report{
        .hs_name = read_name(message["hs_name"]),
        .ssid = read_name(message["ssid"]),
        .port = message["port"].as_int<std::uint16_t>().value_or(0),
        .wifi = read_flag(message["wifi"]),
        .hs = read_flag(message["hs"]),
    };
    for (const Json& net : message["nets"].items()) {
        const auto subnet = read_name(net["sub"]);
        if (subnet)
            report.nets.push_back({.sub = *subnet, .gw = read_name(net["gw"]), .hs = read_flag(net["hs"])});
    }
    for (const Json& address : message["ips"].items()) {
        if (is_private_ipv4(address.text())) report.ips.push_back(address.text());
    }
    return report;
}

// Uses the keys that from_msg() reads, with flags as 1 or 0; the two must change together.
Json BridgeNet::to_json() const {
    Json slices = Json::array();
    for (const NetSlice& net : nets) slices.push({{"sub", net.sub}, {"gw", net.gw}, {"hs", int{net.hs}}});
    return {{"nets", slices}, {"ips", ips},        {"hs_name", hs_name}, {"ssid", ssid},
            {"port", port},   {"wifi", int{wifi}}, {"hs", int{hs}}};
}

}  // namespace kavex::core
