#pragma once

#include <optional>

#include "kavex_base/json.hpp"
#include "kavex_core/crypto.hpp"
#include "kavex_core/session.hpp"

namespace kavex::core {

/// Lets a phone with several paired computers tell which one is calling, and tells nobody else.
ByteArray<8> key_id_from_secret(ByteView shared_secret, ByteView nonce);

/// Our half of one attempt at the handshake that opens every connection: a fresh key and nonce.
class Hello {
public:
    /// The "hello" message.
    [[nodiscard]] Json message() const;
    /// The same with the key id, if `phone_pub` is a valid key.
    [[nodiscard]] Json message_for(const KeyPair& own, ByteView phone_pub) const;

    /// The session, if the "hello_ok" in `reply` proves that the phone holds its long-term key.
    [[nodiscard]] std::optional<PeerSession> finish(const KeyPair& own, ByteView phone_pub,
                                                    const Json& reply) const;

private:
    KeyPair ephemeral_ = KeyPair::generate();
    PublicKey ephemeral_pub_ = ephemeral_.public_bytes();
    ByteArray<16> nonce_ = random<16>();
};

}  // namespace kavex::core
