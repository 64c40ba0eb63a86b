/*
 * Runs our side of the key agreement with a phone. A Hello holds an ephemeral key pair and a
 * nonce, sends their public parts, and turns the phone's reply into a PeerSession. The same Hello
 * must be kept from message to reply, since finish() mixes its key and nonce into the session
 * keys.
 */
#include "kavex_core/handshake.hpp"

#include "kavex_core/labels.hpp"

namespace kavex::core {

// The id depends on the nonce, so one secret gives a different id for each hello, and only a
// holder of the secret can compute it.
ByteArray<8> key_id_from_secret(ByteView shared_secret, ByteView nonce) {
    return slice<8>(hmac(shared_secret, {labels::key_id, nonce}));
}

Json Hello::message() const {
    return {{"t", "hello"}, {"e", b64(ephemeral_pub_)}, {"nc", b64(nonce_)}};
}

// If phone_pub is no valid point, the hello goes out without "k".
Json Hello::message_for(const KeyPair& own, ByteView phone_pub) const {
    Json hello = message();
    if (const auto secret = own.ecdh(phone_pub)) hello.set("k", b64(key_id_from_secret(*secret, nonce_)));
    return hello;
}

std::optional<PeerSession> Hello::finish(const KeyPair& own, ByteView phone_pub, const Json& reply) const {
    const auto phone_ephemeral = unb64(reply["e"].text());
    const auto phone_nonce = unb64(reply["nc"].text());
    const auto mac = unb64(reply["mac"].text());
    if (!phone_ephemeral || !phone_nonce || !mac) return std::nullopt;

    // The long-term secret says who is there; the ephemeral one keeps past sessions safe if it leaks.
    const auto static_secret = own.ecdh(phone_pub);
    const auto ephemeral_secret = ephemeral_.ecdh(*phone_ephemeral);
    if (!static_secret || !ephemeral_secret) return std::nullopt;

    // Both ends must join the parts in this order, ours before the phone's. The 96 bytes are split
    // into three keys: 0 to 31 for sending, 32 to 63 for receiving, 64 to 95 for confirming.
    const Bytes keys =
        hkdf(concat({*static_secret, *ephemeral_secret}), concat({nonce_, *phone_nonce}),
             concat({labels::session_info, ephemeral_pub_, *phone_ephemeral}), 3 * sizeof(Key));
    const Key sending = slice<32>(keys, 0);
    const Key receiving = slice<32>(keys, 32);
    const Key confirming = slice<32>(keys, 64);
    // A matching code shows that the phone derived the same keys, which takes both of its private
    // keys.
    if (!ct_eq(*mac, hmac(confirming, labels::confirmation))) return std::nullopt;
    return PeerSession{sending, receiving};
}

}  // namespace kavex::core
