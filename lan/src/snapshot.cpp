#include "kavex_lan/snapshot.hpp"

#include <algorithm>
#include <bit>

#include "kavex_base/text.hpp"

namespace kavex::lan {
namespace {

constexpr int usual_prefix = 24;
constexpr std::size_t longest_ssid = 64;

std::optional<int> netmask_to_prefix(Ipv4 netmask) {
    const int ones = std::countl_one(netmask.bits);
    if (ones == 0 || ones != std::popcount(netmask.bits)) return std::nullopt;
    return ones;
}

template <typename T>
void add_once(std::vector<T>& list, const std::optional<T>& item) {
    if (item && std::ranges::find(list, *item) == list.end()) list.push_back(*item);
}

}  // namespace

void Snapshot::add_address(Ipv4 address, std::optional<Ipv4> netmask, std::optional<Ipv4> broadcast) {
    if (!core::is_private_addr(address)) return;
    const int prefix = netmask.and_then(netmask_to_prefix).value_or(usual_prefix);
    add_once(subnets, core::subnet_cidr(address, prefix));
    add_once(broadcasts, broadcast ? broadcast : core::broadcast_addr(address, prefix));
}

void Snapshot::set_gateway(Ipv4 gateway) {
    if (core::is_private_addr(gateway)) gateways = {gateway.text()};
}

std::optional<std::string> clean_ssid(std::string_view name) {
    name = trim(name);
    while (name.starts_with('"')) name.remove_prefix(1);
    while (name.ends_with('"')) name.remove_suffix(1);
    name = trim(name);

    const std::string lower = to_ascii_lower(name);
    const bool placeholder =
        lower == "<unknown ssid>" || lower == "<redacted>" || name.contains("not associated");
    if (placeholder || name.empty() || name.size() > longest_ssid) return std::nullopt;
    if (std::ranges::any_of(to_chars(name), is_control)) return std::nullopt;
    return std::string{name};
}

}  // namespace kavex::lan
