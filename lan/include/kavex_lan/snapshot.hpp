#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavex_core/network.hpp"

namespace kavex::lan {

/// This computer's network, as one round of searching sees it. Its sources fill it through the two
/// functions, so that all follow the same rules.
struct Snapshot : core::LocalSnapshot {
    std::vector<Ipv4> broadcasts;

    /// One address of an interface; any but a private one is left out. Without a usable `netmask` the
    /// prefix is 24, and without a `broadcast` address it is computed.
    void add_address(Ipv4 address, std::optional<Ipv4> netmask, std::optional<Ipv4> broadcast);

    /// Any but a private address changes nothing: a public gateway is no phone.
    void set_gateway(Ipv4 gateway);
};

/// Never fails: what can't be learnt stays empty. Called anew for each round, from several threads.
using SnapshotSource = std::function<Snapshot()>;

/// The source for systems with the BSD network programs: it runs ifconfig, route, networksetup and ipconfig.
Snapshot snapshot_from_programs();

/// A Wi-Fi name as the system gave it, or nothing when it is a placeholder or not fit to be shown.
[[nodiscard]] std::optional<std::string> clean_ssid(std::string_view name);

}  // namespace kavex::lan
