/*
 * Builds a probe datagram and checks the reply to it. Both carry the nonce of the probe and eight
 * bytes of an HMAC made with the shared key, so a reply counts only for the probe it answers and
 * only from a holder of that key.
 */
#include "kavex_core/discovery.hpp"

#include "kavex_core/labels.hpp"

namespace kavex::core {
namespace {

// The magic and the type byte.
constexpr std::string_view probe_header = "KvD1\x01";
constexpr std::string_view reply_header = "KvD1\x02";

// Each offset builds on the one before: header at 0, nonce at 5, port at 13, flags at 15 and MAC
// at 16, 24 bytes in all.
constexpr std::size_t nonce_at = reply_header.size();
constexpr std::size_t port_at = nonce_at + sizeof(ProbeNonce);
constexpr std::size_t flags_at = port_at + 2;
constexpr std::size_t mac_at = flags_at + 1;
constexpr std::size_t reply_size = mac_at + 8;
static_assert(reply_size == 24);

constexpr std::byte hotspot_flag{1};

}  // namespace

ByteArray<8> probe_tag(const Key& key, const ProbeNonce& nonce) {
    return slice<8>(hmac(key, {labels::probe, nonce}));
}

Bytes build_probe(const Key& key, const ProbeNonce& nonce) {
    return concat({bytes_of(probe_header), nonce, probe_tag(key, nonce)});
}

ByteArray<8> reply_mac(const Key& key, const ProbeNonce& nonce, std::uint16_t port, std::byte flags) {
    return slice<8>(hmac(key, {labels::reply, nonce, big_endian(port), ByteArray<1>{flags}}));
}

std::optional<ProbeReply> parse_reply(ByteView datagram, const Key& key, const ProbeNonce& nonce) {
    // The exact size is checked first, so the reads below stay inside the datagram.
    if (datagram.size() != reply_size || !text_of(datagram).starts_with(reply_header)) return std::nullopt;
    const auto port = read_big_endian<std::uint16_t>(datagram, port_at);
    const std::byte flags = datagram[flags_at];
    // Port and flags are already read here, but they leave the function only if the MAC that
    // covers them matches.
    if (!ct_eq(datagram.subspan(nonce_at, nonce.size()), nonce) || port == 0 ||
        !ct_eq(datagram.subspan(mac_at), reply_mac(key, nonce, port, flags))) {
        return std::nullopt;
    }
    return ProbeReply{.port = port, .hotspot = (flags & hotspot_flag) == hotspot_flag};
}

}  // namespace kavex::core
