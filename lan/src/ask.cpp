/*
 * Finds phones by UDP in two ways: a keyed probe sent to given addresses, and an mDNS query to the
 * multicast group. Both open a socket for the one question, send, and leave the waiting to
 * `listen`, which passes each datagram to a callback that decides whether to go on. Probe answers
 * are kept in order of arrival without repeats, while mDNS announcements go through `collect_hit`,
 * which bounds the list.
 */
#include "ask.hpp"

#include <algorithm>
#include <functional>

#include "kavex_base/socket.hpp"
#include "kavex_core/discovery.hpp"

namespace kavex::lan {
namespace {

using Clock = std::chrono::steady_clock;
using Datagram = UdpSocket::Datagram;

constexpr std::uint16_t probe_port = 47822;
constexpr Ipv4 everybody{0xFFFFFFFF};
constexpr SocketAddress mdns_group{.host{0xE00000FB}, .port = 5353};  // 224.0.0.251

constexpr Duration single_probe_wait = 450ms;
// Spent in full unless stopped or cut short by a socket error, as more than one phone may answer.
constexpr Duration broadcast_probe_wait = 900ms;
constexpr Duration mdns_resend_interval = 300ms;
constexpr int mdns_sendings = 3;
// The longest a single receive waits, and so about how late a stop is noticed.
constexpr Duration stop_check_interval = 120ms;

constexpr std::size_t most_hits = 64;
// Direct hits and hearsay are counted apart, so announcements by others can't use up the places of
// a host that speaks for itself.
constexpr std::ptrdiff_t most_hits_per_address = 2;

enum class Until { FirstAnswer, TimeIsUp };

/// Hands datagrams to `enough` until that returns true. Gives true only when the time ran out first.
bool listen(const UdpSocket& socket, Duration wait, const std::stop_token& stop,
            const std::function<bool(const Datagram&)>& enough) {
    ByteArray<2_KiB> buffer;
    const auto deadline = Clock::now() + wait;
    while (!stop.stop_requested()) {
        // Rounded up, so that a remainder smaller than one tick isn't taken for zero, which would
        // end the wait early.
        const auto left = std::chrono::ceil<Duration>(deadline - Clock::now());
        if (left <= 0ms) return true;
        const auto datagram = socket.receive(buffer, std::min(left, stop_check_interval));
        // A slice that timed out only goes round again: 450 ms are waited as 120, 120, 120 and 90.
        // Another error ends the listening with false, just as an answer does.
        if (datagram ? enough(*datagram) : datagram.error().kind != ErrorKind::TimedOut) break;
    }
    return false;
}

std::vector<ProbeAnswer> probe(std::span<const Ipv4> targets, const core::Key& key, Until until,
                               Duration wait, const std::stop_token& stop) {
    const auto socket = UdpSocket::open();
    if (!socket || stop.stop_requested()) return {};
    // Sockets may not send to a broadcast address without this permission.
    if (until == Until::TimeIsUp) socket->allow_broadcast();
    const auto nonce = core::random<sizeof(core::ProbeNonce)>();
    const Bytes question = core::build_probe(key, nonce);
    for (const Ipv4 target : targets) socket->send_to(question, {target, probe_port});

    std::vector<ProbeAnswer> answers;
    listen(*socket, wait, stop, [&](const Datagram& datagram) {
        const auto reply = core::parse_reply(datagram.bytes, key, nonce);
        // A foreign or invalid datagram must not end the wait, so this returns false and the
        // listening goes on.
        if (!reply || !core::is_private_addr(datagram.sender.host)) return false;
        const core::Place place{datagram.sender.host.text(), reply->port};
        // A phone reached through two broadcast addresses answers twice; the first answer stands.
        if (std::ranges::count(answers, place, &ProbeAnswer::place) == 0) {
            answers.push_back({place, reply->hotspot});
        }
        return until == Until::FirstAnswer;
    });
    return answers;
}

/// Asks for an answer to us alone and for one to the group, as responders differ in which they give.
bool send_mdns_queries(const UdpSocket& socket) {
    // Two separate statements, as a direct `||` of the calls would skip the second query once the
    // first was sent.
    const bool unicast = socket.send_to(core::build_mdns_query(core::mdns_service, true), mdns_group);
    const bool multicast = socket.send_to(core::build_mdns_query(core::mdns_service, false), mdns_group);
    return unicast || multicast;
}

std::vector<Hit> mdns_query(const std::function<std::vector<core::MdnsHit>(ByteView)>& phones_in, Until until,
                            const std::stop_token& stop) {
    const auto socket = UdpSocket::open();
    if (!socket || stop.stop_requested() || !send_mdns_queries(*socket)) return {};

    std::vector<Hit> hits;
    const auto collect = [&](const Datagram& datagram) {
        for (const core::MdnsHit& phone : phones_in(datagram.bytes)) {
            // Port 0 can't be connected to.
            if (phone.port == 0) continue;
            const bool direct = phone.addr == datagram.sender.host;
            collect_hit(hits, {{phone.addr.text(), phone.port}, phone.pairable, direct});
        }
        // A response that names no wanted phone leaves `hits` empty, and the wait continues.
        return until == Until::FirstAnswer && !hits.empty();
    };
    // Sends again only after an interval ran out. With three sendings at 300 ms, a full query
    // takes 900 ms; an answer, a stop or a failed socket ends it at once.
    for (int sent = 1; listen(*socket, mdns_resend_interval, stop, collect) && sent < mdns_sendings; ++sent) {
        send_mdns_queries(*socket);
    }
    return hits;
}

}  // namespace

std::optional<ProbeAnswer> probe_one(Ipv4 target, const core::Key& key, const std::stop_token& stop) {
    const auto answers = probe(std::array{target}, key, Until::FirstAnswer, single_probe_wait, stop);
    return answers.empty() ? std::nullopt : std::optional{answers.front()};
}

std::vector<ProbeAnswer> probe_all(std::vector<Ipv4> broadcasts, const core::Key& key,
                                   const std::stop_token& stop) {
    if (std::ranges::count(broadcasts, everybody) == 0) broadcasts.push_back(everybody);
    return probe(broadcasts, key, Until::TimeIsUp, broadcast_probe_wait, stop);
}

void collect_hit(std::vector<Hit>& hits, const Hit& hit) {
    // A known place only gains flags, so a later, poorer announcement can't take back `ready` or
    // `direct`. This comes before the limits, which concern new places alone.
    if (const auto known = std::ranges::find(hits, hit.place, &Hit::place); known != hits.end()) {
        known->ready |= hit.ready;
        known->direct |= hit.direct;
        return;
    }
    const auto alike = [&](const Hit& other) {
        return other.place.host == hit.place.host && other.direct == hit.direct;
    };
    if (std::ranges::count_if(hits, alike) >= most_hits_per_address) return;

    if (hits.size() < most_hits) {
        hits.push_back(hit);
    } else if (hit.direct) {
        // In a full list a direct hit takes the place of the last hearsay. Further hearsay is
        // dropped, and so is a direct hit when all 64 are direct.
        const auto newest_hearsay = std::ranges::find(hits.rbegin(), hits.rend(), false, &Hit::direct);
        if (newest_hearsay != hits.rend()) *newest_hearsay = hit;
    }
}

std::vector<Hit> mdns_paired(const core::Key& key, const std::stop_token& stop) {
    const auto phones_in = [&](ByteView response) { return core::matching_mdns_hits(response, key); };
    return mdns_query(phones_in, Until::FirstAnswer, stop);
}

std::vector<Hit> mdns_any(std::span<const std::string> subnets, const std::stop_token& stop) {
    const auto elsewhere = [&](const core::MdnsHit& phone) {
        const auto holds_phone = [&](const std::string& subnet) {
            return core::in_subnet(phone.addr, subnet);
        };
        // Without subnets nothing counts as elsewhere; otherwise `none_of` over an empty list
        // would drop every phone.
        return !subnets.empty() && std::ranges::none_of(subnets, holds_phone);
    };
    const auto phones_in = [&](ByteView response) {
        auto phones = core::parse_mdns_response(response);
        std::erase_if(phones, elsewhere);
        return phones;
    };
    return mdns_query(phones_in, Until::TimeIsUp, stop);
}

}  // namespace kavex::lan
