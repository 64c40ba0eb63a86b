#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kavex_core/network.hpp"

namespace kavex::core {

/// What one round of searching saw.
struct SeenFlags {
    bool udp_reply = false;
    bool mdns_hit = false;
    bool gateway_reply = false;
    bool tcp_failed = false;
};

/// Why the phone can't be reached, in terms that the user can act on.
struct NetDiag {
    enum class Kind { ComputerOffline, FirewallBlocked, ClientIsolation, DifferentNetwork, PhoneWifiOff };
    using enum Kind;

    Kind kind = PhoneWifiOff;
    bool windows = false;                   ///< Of `FirewallBlocked`.
    std::optional<std::string> phone_ssid;  ///< Of `DifferentNetwork`.
    std::optional<std::string> pc_ssid;     ///< Of `DifferentNetwork`.
    std::optional<std::string> hs_name;     ///< Of `DifferentNetwork` and `PhoneWifiOff`.

    /// The word for it in notes.
    [[nodiscard]] std::string_view name() const;
    [[nodiscard]] Json to_json() const;

    bool operator==(const NetDiag&) const = default;
};

/// For a phone that could not be reached at the addresses of its pairing offer.
NetDiag diagnose_pairing(const LocalSnapshot& local, std::span<const std::string> offered, SeenFlags seen,
                         bool windows);

/// For the paired phone, given its last report.
NetDiag diagnose_unreachable(const LocalSnapshot& local, const std::optional<BridgeNet>& phone,
                             SeenFlags seen, bool windows);

namespace same_wifi_name {

/// The name without case or band: "Home-5GHz" and "home 2.4G" are both "home".
std::string base(std::string_view name);

}  // namespace same_wifi_name

}  // namespace kavex::core
