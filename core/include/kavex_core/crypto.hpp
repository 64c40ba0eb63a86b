#pragma once

#include <initializer_list>
#include <memory>
#include <optional>

#include "kavex_base/base64.hpp"
#include "kavex_base/bytes.hpp"

struct evp_md_ctx_st;

/// Keys, digests and randomness. Nothing here shares state, so any thread may call it.
namespace kavex::core {

using Key = ByteArray<32>;
using Digest = ByteArray<32>;
/// A P-256 point in the only form that we write or accept: 0x04, X, Y.
using PublicKey = ByteArray<65>;

/// A P-256 key pair.
class KeyPair {
public:
    static KeyPair generate();
    /// Takes 24 to 32 big-endian bytes of a number from 1 to below the group's order.
    [[nodiscard]] static std::optional<KeyPair> from_private(ByteView bytes);

    [[nodiscard]] PublicKey public_bytes() const;
    [[nodiscard]] const Key& private_bytes() const { return scalar_; }

    /// The shared point's X, unhashed. Nothing unless `decode_pub` would accept `peer`.
    [[nodiscard]] std::optional<Key> ecdh(ByteView peer) const;

private:
    explicit KeyPair(const Key& scalar) : scalar_(scalar) {}

    Key scalar_;
};

/// Nothing unless the bytes are a point on the curve, in our form.
[[nodiscard]] std::optional<PublicKey> decode_pub(ByteView bytes);

/// RFC 7748. Nothing when the result is all zeros, as it is for a point of small order.
[[nodiscard]] std::optional<Key> x25519(const Key& scalar, const Key& point);

Digest sha256(ByteView data);
ByteArray<64> sha512(ByteView data);

/// SHA-256 of data that comes piece by piece.
class Sha256 {
public:
    Sha256();

    void update(ByteView data);
    /// Gives the digest, and starts over.
    Digest finish();

private:
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> context_;
};

/// HMAC-SHA256 of the pieces, one after the other.
Digest hmac(ByteView key, std::initializer_list<ByteView> pieces);

inline Digest hmac(ByteView key, ByteView data) {
    return hmac(key, {data});
}

/// HKDF-SHA256, for at most 255 blocks.
Bytes hkdf(ByteView material, ByteView salt, ByteView info, std::size_t size);

/// Compares in a time that depends on the lengths alone.
[[nodiscard]] bool ct_eq(ByteView a, ByteView b);

/// Straight from the operating system.
Bytes random(std::size_t count);

template <std::size_t count>
ByteArray<count> random() {
    return slice<count>(random(count));
}

}  // namespace kavex::core
