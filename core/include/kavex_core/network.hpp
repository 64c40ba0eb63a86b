#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavex_base/ipv4.hpp"
#include "kavex_base/json.hpp"

/// Addresses and subnets, and where on them the phone and this computer are.
namespace kavex::core {

/// The TCP port of a phone that names none.
inline constexpr std::uint16_t usual_phone_port = 47821;

/// Where a phone listens.
struct Place {
    std::string host;
    std::uint16_t port = 0;

    auto operator<=>(const Place&) const = default;
};

/// RFC 1918.
[[nodiscard]] bool is_private_addr(Ipv4 address);
/// The same for a text, which may have white space around it.
[[nodiscard]] bool is_private_ipv4(std::string_view text);

// A subnet's prefix has 8 to 30 bits; any other gives nothing.
/// "a.b.c.d/p" of the masked address.
[[nodiscard]] std::optional<std::string> subnet_cidr(Ipv4 address, int prefix);
[[nodiscard]] std::optional<Ipv4> broadcast_addr(Ipv4 address, int prefix);
[[nodiscard]] bool in_subnet(Ipv4 address, std::string_view cidr);

struct NetSlice {
    std::string sub;
    std::optional<std::string> gw;
    bool hs = false;  ///< This is the phone's own hotspot.

    bool operator==(const NetSlice&) const = default;
};

/// The phone's report of its networks.
struct BridgeNet {
    std::vector<NetSlice> nets;
    std::vector<std::string> ips;  ///< Private, but as sent: not trimmed.
    std::optional<std::string> hs_name;
    std::optional<std::string> ssid;
    std::uint16_t port = 0;  ///< 0 when not given.
    bool wifi = false;
    bool hs = false;

    /// Reads a "lan_net" message, or what `to_json` wrote.
    static BridgeNet from_msg(const Json& message);
    [[nodiscard]] Json to_json() const;

    bool operator==(const BridgeNet&) const = default;
};

/// This computer's private networks.
struct LocalSnapshot {
    std::vector<std::string> subnets;
    std::vector<std::string> gateways;
    std::optional<std::string> ssid;

    [[nodiscard]] bool online() const { return !subnets.empty() || !gateways.empty(); }
};

}  // namespace kavex::core
