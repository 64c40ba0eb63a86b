#pragma once

#include <span>
#include <stop_token>
#include <vector>

#include "kavex_base/time.hpp"
#include "kavex_core/mdns.hpp"
#include "kavex_core/network.hpp"

/// Asking the network, by datagram, where phones are. Each question listens for a bounded time, gives up
/// soon after `stop`, and takes a socket's failure for silence.
namespace kavex::lan {

struct ProbeAnswer {
    core::Place place;
    bool hotspot = false;
};

/// Ends with the first valid answer.
[[nodiscard]] std::optional<ProbeAnswer> probe_one(Ipv4 target, const core::Key& key,
                                                   const std::stop_token& stop);

/// Asks at the broadcast addresses, and at 255.255.255.255. In the order of arrival.
std::vector<ProbeAnswer> probe_all(std::vector<Ipv4> broadcasts, const core::Key& key,
                                   const std::stop_token& stop);

/// A phone that was announced by mDNS.
struct Hit {
    core::Place place;
    bool ready = false;   ///< To be paired.
    bool direct = false;  ///< It spoke for itself: the announcement came from its own address.

    bool operator==(const Hit&) const = default;
};

/// Anybody may announce anything, so the list is bounded in a way that no flood can push a real phone out.
void collect_hit(std::vector<Hit>& hits, const Hit& hit);

/// The paired phone. Ends with the first response that names it.
std::vector<Hit> mdns_paired(const core::Key& key, const std::stop_token& stop);

/// Every phone in one of `subnets`, or anywhere when there are none.
std::vector<Hit> mdns_any(std::span<const std::string> subnets, const std::stop_token& stop);

}  // namespace kavex::lan
