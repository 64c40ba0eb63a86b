#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavex_base/ipv4.hpp"
#include "kavex_core/pair.hpp"

/// As much of mDNS as it takes to find phones.
namespace kavex::core {

inline constexpr std::string_view mdns_service = "_kavex._tcp.local";

/// One address of a phone that announces our service.
struct MdnsHit {
    std::vector<ByteArray<adv_tag_size>> tags;
    Ipv4 addr;  ///< Always a private one.
    std::uint16_t port = 0;
    bool pairable = false;
};

struct DnsName {
    std::string text;
    std::size_t end = 0;  ///< The offset of what follows the name in its record.
};

Bytes build_mdns_query(std::string_view name, bool unicast_response);

[[nodiscard]] std::optional<DnsName> read_dns_name(ByteView packet, std::size_t offset);

/// Of a damaged response, what comes before the damage still counts.
std::vector<MdnsHit> parse_mdns_response(ByteView packet);

/// The hits that carry a tag made with the advertisement key.
std::vector<MdnsHit> matching_mdns_hits(ByteView packet, const Key& key);

}  // namespace kavex::core
