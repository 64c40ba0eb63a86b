#include "discover.hpp"

#include <algorithm>

#include <fmt/core.h>

#include "kavex_base/text.hpp"
#include "kavex_core/network.hpp"

namespace kavex::lan {
namespace {

// How long a connect may take: the less likely the phone is there, the shorter.
constexpr Duration offered_limit = 1500ms;
constexpr Duration announced_limit = 1200ms;
constexpr Duration last_place_limit = 1100ms;
constexpr Duration pairing_gateway_limit = 1000ms;
constexpr Duration silent_gateway_limit = 700ms;

constexpr std::size_t most_hits_tried = 16;
constexpr std::size_t most_code_places_tried = 4;

/// Only there does the diagnosis blame a firewall in other words.
constexpr bool on_windows = false;

bool holds(const auto& list, const auto& item) {
    return std::ranges::find(list, item) != list.end();
}

template <typename T>
std::vector<T> first(std::size_t count, std::vector<T> list) {
    list.resize(std::min(list.size(), count));
    return list;
}

std::uint16_t or_usual(std::uint16_t port) {
    return port != 0 ? port : core::usual_phone_port;
}

/// The connection attempts of one round, and what they saw.
struct Round {
    std::optional<Found> try_tcp(const Candidate& candidate, Duration limit) {
        const auto host = Ipv4::parse(trim(candidate.place.host));
        if (!host || !core::is_private_addr(*host) || candidate.place.port == 0 || stop.stop_requested()) {
            return std::nullopt;
        }
        auto stream = TcpStream::connect({*host, candidate.place.port}, limit, stop);
        if (!stream) {
            seen.tcp_failed = true;
            return std::nullopt;
        }
        return Found{candidate, std::move(*stream), fmt::format("lan: found by {}", candidate.via)};
    }

    std::optional<Found> try_hits(const std::vector<Hit>& hits) {
        for (const Hit& hit : hits) {
            seen.mdns_hit = true;
            if (auto found = try_tcp({hit.place, "mdns"}, announced_limit)) return found;
        }
        return std::nullopt;
    }

    std::optional<Found> try_answer(const ProbeAnswer& answer, std::string_view via) {
        seen.udp_reply = true;
        return try_tcp({answer.place, via, answer.hotspot}, announced_limit);
    }

    std::stop_token stop;
    core::SeenFlags seen;
};

/// The gateway is the phone when the phone runs the hotspot.
std::optional<Found> try_gateway(Round& round, Ipv4 gateway, const Search& search, const Places& avoid) {
    if (const auto answer = probe_one(gateway, search.key, round.stop)) {
        round.seen.gateway_reply = true;
        return round.try_answer(*answer, "gateway");
    }
    const core::Place guess{gateway.text(), or_usual(search.net ? search.net->port : 0)};
    if (holds(avoid, guess)) return std::nullopt;
    return round.try_tcp({guess, "gateway", true}, silent_gateway_limit);
}

std::unexpected<Missed> not_found(const core::NetDiag& diag) {
    return std::unexpected{Missed{fmt::format("lan: not found ({})", diag.name()), diag}};
}

std::unexpected<Missed> nobody_to_ask(std::size_t hit_count, bool online, bool ready_phone_refused) {
    std::optional<core::NetDiag> diag;
    if (ready_phone_refused) diag = {.kind = core::NetDiag::ClientIsolation};
    if (!online) diag = {.kind = core::NetDiag::ComputerOffline};
    const std::string_view reason = diag ? diag->name() : "no reason seen";
    return std::unexpected{Missed{
        fmt::format("lan: nobody to ask about the typed code ({} seen, {})", hit_count, reason), diag}};
}

}  // namespace

RoundResult find_paired(const Search& search, const Places& avoid, const Snapshot& snapshot,
                        const std::stop_token& stop) {
    Round round{stop};
    if (search.last && !holds(avoid, *search.last)) {
        if (auto found = round.try_tcp({*search.last, "last"}, last_place_limit)) return std::move(*found);
    }
    for (const std::string& text : snapshot.gateways) {
        const auto gateway = Ipv4::parse(text);
        if (!gateway) continue;
        if (auto found = try_gateway(round, *gateway, search, avoid)) return std::move(*found);
    }
    if (auto found = round.try_hits(mdns_paired(search.key, stop))) return std::move(*found);
    for (const ProbeAnswer& answer : probe_all(snapshot.broadcasts, search.key, stop)) {
        if (auto found = round.try_answer(answer, "broadcast")) return std::move(*found);
    }
    return not_found(core::diagnose_unreachable(snapshot, search.net, round.seen, on_windows));
}

RoundResult connect_pairing(const Pair& pair, const Snapshot& snapshot, const std::stop_token& stop) {
    Round round{stop};
    const std::uint16_t port = or_usual(pair.port);
    for (const std::string& host : pair.addrs) {
        if (auto found = round.try_tcp({{host, port}, "qr"}, offered_limit)) return std::move(*found);
    }
    for (const std::string& gateway : snapshot.gateways) {
        if (holds(pair.addrs, gateway)) continue;
        auto found = round.try_tcp({{gateway, port}, "gateway", true}, pairing_gateway_limit);
        if (found) return std::move(*found);
    }
    auto hits = mdns_any(snapshot.subnets, stop);
    std::ranges::stable_partition(hits, &Hit::direct);
    if (auto found = round.try_hits(first(most_hits_tried, std::move(hits)))) return std::move(*found);
    return not_found(core::diagnose_pairing(snapshot, pair.addrs, round.seen, on_windows));
}

std::vector<Candidate> code_places(const PairCode& code, std::vector<Hit> hits,
                                   std::span<const std::string> gateways, const Places& dead) {
    std::erase_if(hits, [&](const Hit& hit) { return holds(code.skip, hit.place); });
    std::ranges::stable_sort(hits, {},
                             [&](const Hit& hit) { return std::pair{holds(dead, hit.place), !hit.direct}; });
    hits = first(most_hits_tried, std::move(hits));

    std::vector<Candidate> places;
    const auto add = [&](const Candidate& candidate) {
        const bool listed = std::ranges::count(places, candidate.place, &Candidate::place) > 0;
        if (!listed && !holds(code.skip, candidate.place)) places.push_back(candidate);
    };
    const auto add_hits = [&](bool promising) {
        for (const Hit& hit : hits) {
            if ((hit.ready && hit.direct) == promising) add({hit.place, "mdns"});
        }
    };
    add_hits(true);
    for (const std::string& gateway : gateways) add({{gateway, core::usual_phone_port}, "gateway", true});
    add_hits(false);
    if (code.last) add({*code.last, "last"});

    std::ranges::stable_sort(places, {}, [&](const Candidate& candidate) {
        const auto death = std::ranges::find(dead, candidate.place);
        return std::pair{death == dead.end() ? 0 : death - dead.begin() + 1,
                         holds(code.behind, candidate.place)};
    });
    return places;
}

RoundResult find_for_code(const PairCode& code, Places& dead, const Snapshot& snapshot,
                          const std::stop_token& stop) {
    Round round{stop};
    const auto hits = mdns_any(snapshot.subnets, stop);
    const auto places = first(most_code_places_tried, code_places(code, hits, snapshot.gateways, dead));
    bool ready_phone_refused = false;
    for (const Candidate& candidate : places) {
        if (auto found = round.try_tcp(candidate, announced_limit)) {
            found->note = fmt::format("lan: a phone to ask about the typed code, by {}", candidate.via);
            found->via = "code";
            return std::move(*found);
        }
        ready_phone_refused |= std::ranges::any_of(
            hits, [&](const Hit& hit) { return hit.ready && hit.place == candidate.place; });
        std::erase(dead, candidate.place);
        dead.push_back(candidate.place);
    }
    return nobody_to_ask(hits.size(), snapshot.online(), ready_phone_refused);
}

}  // namespace kavex::lan
