/*
 * Works out one reason why computer and phone do not reach each other. Both diagnose functions
 * first try diagnose_from_search, which needs only the local snapshot and the search results. If
 * that settles nothing, diagnose_pairing compares the offered addresses with the local subnets,
 * and diagnose_unreachable compares the networks that the phone reported. NetDiag then gives the
 * result as a name or as JSON.
 */
#include "kavex_core/diagnosis.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "kavex_base/text.hpp"

namespace kavex::core {
namespace {

// The value of the kind is the index, so the words must stay in the order of the enum, and a new
// kind needs a word here.
std::string_view word_for(NetDiag::Kind kind) {
    constexpr std::array words{"computer_offline", "firewall_blocked", "client_isolation",
                               "different_network", "phone_wifi_off"};
    return words[std::to_underlying(kind)];
}

/// What can be told without knowing which network the phone is on.
std::optional<NetDiag> diagnose_from_search(const LocalSnapshot& local, SeenFlags seen, bool windows) {
    // The order decides. With tcp_failed, udp_reply and mdns_hit all set, the answer is
    // FirewallBlocked: a UDP reply shows that packets do pass between the two, which rules out
    // isolation.
    if (!local.online()) return NetDiag{.kind = NetDiag::ComputerOffline};
    if (!seen.tcp_failed) return std::nullopt;
    if (seen.udp_reply) return NetDiag{.kind = NetDiag::FirewallBlocked, .windows = windows};
    if (seen.mdns_hit || seen.gateway_reply) return NetDiag{.kind = NetDiag::ClientIsolation};
    return std::nullopt;
}

bool all_elsewhere(const LocalSnapshot& local, std::span<const std::string> offered) {
    bool any_address = false;
    for (const std::string& text : offered) {
        const auto address = Ipv4::parse(trim(text));
        if (!address) continue;
        any_address = true;
        if (std::ranges::any_of(local.subnets,
                                [&](const auto& subnet) { return in_subnet(*address, subnet); })) {
            return false;
        }
    }
    // Without an address or a subnet there is nothing to compare, and that is no sign of another
    // network.
    return any_address && !local.subnets.empty();
}

bool share_subnet(const LocalSnapshot& local, const BridgeNet& phone) {
    return std::ranges::find_first_of(phone.nets, local.subnets, {}, &NetSlice::sub) != phone.nets.end();
}

/// Nothing in the two sides' addresses says that they are on different networks.
bool addresses_agree(const LocalSnapshot& local, const BridgeNet& phone) {
    const auto has_our_gateway = [&](const NetSlice& net) {
        return net.gw && std::ranges::count(local.gateways, *net.gw) > 0;
    };
    // An empty list on either side counts as agreement, since it proves no difference.
    return phone.nets.empty() || local.subnets.empty() || share_subnet(local, phone) ||
           std::ranges::any_of(phone.nets, has_our_gateway);
}

/// The two bands of one router have different names, but one subnet.
bool names_disagree(const LocalSnapshot& local, const BridgeNet& phone) {
    if (!phone.ssid || !local.ssid || phone.ssid == local.ssid) return false;
    // "Home" and "Home-5G" count as one network if they share a subnet, and as two if they do not.
    return !share_subnet(local, phone) ||
           same_wifi_name::base(*phone.ssid) != same_wifi_name::base(*local.ssid);
}

}  // namespace

std::string_view NetDiag::name() const {
    // Only this name has a variant for known SSIDs. The JSON keeps the plain word and carries the
    // SSIDs as fields.
    return kind == DifferentNetwork && phone_ssid && pc_ssid ? "different_network_named" : word_for(kind);
}

Json NetDiag::to_json() const {
    Json json{{"kind", word_for(kind)}};
    if (kind == FirewallBlocked) json.set("windows", windows);
    if (kind == DifferentNetwork) json.set("phone_ssid", phone_ssid).set("pc_ssid", pc_ssid);
    if (kind == DifferentNetwork || kind == PhoneWifiOff) json.set("hs_name", hs_name);
    return json;
}

NetDiag diagnose_pairing(const LocalSnapshot& local, std::span<const std::string> offered, SeenFlags seen,
                         bool windows) {
    if (auto found = diagnose_from_search(local, seen, windows)) return *found;
    return {.kind = all_elsewhere(local, offered) ? NetDiag::DifferentNetwork : NetDiag::PhoneWifiOff};
}

NetDiag diagnose_unreachable(const LocalSnapshot& local, const std::optional<BridgeNet>& phone,
                             SeenFlags seen, bool windows) {
    if (auto found = diagnose_from_search(local, seen, windows)) return *found;
    if (!phone) return {.kind = NetDiag::PhoneWifiOff};

    // This answer also stands when the phone does have a network and neither names nor addresses
    // disagree.
    NetDiag diagnosis{.kind = NetDiag::PhoneWifiOff, .hs_name = phone->hs_name};
    if (!phone->wifi && !phone->hs) return diagnosis;
    // Names come first because they supply the SSIDs to show. Addresses alone can only tell that
    // the networks differ.
    if (names_disagree(local, *phone)) {
        diagnosis.kind = NetDiag::DifferentNetwork;
        diagnosis.phone_ssid = phone->ssid;
        diagnosis.pc_ssid = local.ssid;
    } else if (!addresses_agree(local, *phone)) {
        diagnosis.kind = NetDiag::DifferentNetwork;
    }
    return diagnosis;
}

std::string same_wifi_name::base(std::string_view name) {
    constexpr std::string_view separators = " -._";
    std::string lower = to_lower(trim(name));
    for (const std::string_view band : {"5ghz", "2.4ghz", "2.4g", "2g", "5g"}) {
        if (!lower.ends_with(band)) continue;
        const std::string stem = lower.substr(0, lower.size() - band.size());
        // The band counts only after a separator: "Home 5GHz" and "Home_2.4G" both become "home",
        // while "cafe5g" and a bare "5g" stay whole.
        if (!stem.empty() && separators.contains(stem.back())) {
            return stem.substr(0, stem.find_last_not_of(separators) + 1);
        }
    }
    return lower;
}

}  // namespace kavex::core
