#pragma once

#include <cstdint>
#include <optional>

#include "kavex_core/crypto.hpp"

/// The UDP probe that only the paired phone can answer. The key is the advertisement key.
namespace kavex::core {

using ProbeNonce = ByteArray<8>;

struct ProbeReply {
    std::uint16_t port = 0;  ///< The phone's TCP port.
    bool hotspot = false;

    bool operator==(const ProbeReply&) const = default;
};

ByteArray<8> probe_tag(const Key& key, const ProbeNonce& nonce);
Bytes build_probe(const Key& key, const ProbeNonce& nonce);

ByteArray<8> reply_mac(const Key& key, const ProbeNonce& nonce, std::uint16_t port, std::byte flags);
[[nodiscard]] std::optional<ProbeReply> parse_reply(ByteView datagram, const Key& key,
                                                    const ProbeNonce& nonce);

}  // namespace kavex::core
