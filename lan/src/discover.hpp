#pragma once

#include <expected>

#include "kavex_base/socket.hpp"
#include "kavex_core/diagnosis.hpp"
#include "kavex_lan/snapshot.hpp"

#include "ask.hpp"

/// The three searches. Each is one blocking round, which ends soon after `stop` with whatever it has.
namespace kavex::lan {

using Places = std::vector<core::Place>;

/// For the paired phone.
struct Search {
    core::Key key{};
    std::optional<core::Place> last;
    std::optional<core::BridgeNet> net;
};

/// For the phone that showed a QR code.
struct Pair {
    std::vector<std::string> addrs;
    std::uint16_t port = 0;
};

/// For a phone to ask about a typed code.
struct PairCode {
    Places skip;
    Places behind;
    std::optional<core::Place> last;
};

/// A place to try, and what led to it.
struct Candidate {
    core::Place place;
    std::string_view via;  ///< A literal.
    bool hotspot = false;

    bool operator==(const Candidate&) const = default;
};

struct Found : Candidate {
    TcpStream stream;
    std::string note;
};

struct Missed {
    std::string note;
    std::optional<core::NetDiag> diag;
};

using RoundResult = std::expected<Found, Missed>;

/// By its last place, the gateway, mDNS and a broadcast probe, in this order. The places in `avoid` are not
/// tried on a mere guess, only when the phone names them.
RoundResult find_paired(const Search& search, const Places& avoid, const Snapshot& snapshot,
                        const std::stop_token& stop);

/// By the code's addresses, the gateway and mDNS, in this order.
RoundResult connect_pairing(const Pair& pair, const Snapshot& snapshot, const std::stop_token& stop);

/// `dead` lasts from round to round: the places that took no connection, the latest last.
RoundResult find_for_code(const PairCode& code, Places& dead, const Snapshot& snapshot,
                          const std::stop_token& stop);

/// The places to ask about a typed code, the most promising first.
std::vector<Candidate> code_places(const PairCode& code, std::vector<Hit> hits,
                                   std::span<const std::string> gateways, const Places& dead);

}  // namespace kavex::lan
