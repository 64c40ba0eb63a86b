/*
 * Implements P-256 key pairs and Diffie-Hellman on top of OpenSSL. Bytes from outside become
 * usable only through from_private(), which checks the range of a scalar, and read_point(), which
 * checks that a point is on the curve. multiply() relies on both checks and treats a failure as a
 * broken invariant, not as bad input.
 */
#include <openssl/ec.h>
#include <openssl/obj_mac.h>

#include "kavex_base/fatal.hpp"
#include "kavex_base/owned.hpp"
#include "kavex_core/crypto.hpp"

namespace kavex::core {
namespace {

using Number = Owned<BIGNUM, BN_clear_free>;
using Point = Owned<EC_POINT, EC_POINT_clear_free>;

constexpr std::size_t shortest_private_key = 24;
constexpr std::byte uncompressed{0x04};

// Built once, on first use, and shared; callers must not free it.
const EC_GROUP* curve() {
    static const Owned<EC_GROUP, EC_GROUP_free> p256{EC_GROUP_new_by_curve_name(NID_X9_62_prime256v1)};
    return p256.get();
}

// Marks the number for OpenSSL's constant-time paths, and its owner wipes it when freeing.
Number secret_number(const Key& bytes) {
    Number number{BN_bin2bn(c_bytes(bytes), static_cast<int>(bytes.size()), nullptr)};
    ensure(number != nullptr, "a scalar can be read");
    BN_set_flags(number.get(), BN_FLG_CONSTTIME);
    return number;
}

/// Null unless the bytes are a point on the curve.
Point read_point(ByteView bytes) {
    // OpenSSL would also take the compressed and hybrid forms.
    if (bytes.size() != sizeof(PublicKey) || bytes.front() != uncompressed) return nullptr;
    Point point{EC_POINT_new(curve())};
    if (EC_POINT_oct2point(curve(), point.get(), c_bytes(bytes), bytes.size(), nullptr) != 1) return nullptr;
    return point;
}

// A scalar from 1 to the order minus 1 never takes a valid point to infinity, because the order is
// prime. Infinity would encode as a single byte and fail the length check.
PublicKey multiply(const Key& scalar, const EC_POINT* point) {
    const Point product{EC_POINT_new(curve())};
    PublicKey bytes;
    ensure(EC_POINT_mul(curve(), product.get(), nullptr, point, secret_number(scalar).get(), nullptr) == 1 &&
               EC_POINT_point2oct(curve(), product.get(), POINT_CONVERSION_UNCOMPRESSED, c_buffer(bytes),
                                  bytes.size(), nullptr) == bytes.size(),
           "a valid scalar times a valid point is a point");
    return bytes;
}

}  // namespace

KeyPair KeyPair::generate() {
    // Drawing again keeps the keys uniform; reducing by the order would not.
    while (true) {
        // The order lies just below 2^256, so a draw is refused about once in 2^32 times.
        if (const auto pair = from_private(random(sizeof(Key)))) return *pair;
    }
}

std::optional<KeyPair> KeyPair::from_private(ByteView bytes) {
    Key scalar{};
    if (bytes.size() < shortest_private_key || bytes.size() > scalar.size()) return std::nullopt;
    // Right-aligns a big-endian number that lost its leading zeros: 31 bytes fill places 1 to 31,
    // and place 0 stays zero.
    std::ranges::copy_backward(bytes, scalar.end());
    const Number number = secret_number(scalar);
    // Zero and values from the order upwards are no private keys.
    if (BN_is_zero(number.get()) || BN_cmp(number.get(), EC_GROUP_get0_order(curve())) >= 0)
        return std::nullopt;
    return KeyPair{scalar};
}

PublicKey KeyPair::public_bytes() const {
    return multiply(scalar_, EC_GROUP_get0_generator(curve()));
}

std::optional<Key> KeyPair::ecdh(ByteView peer) const {
    const Point point = read_point(peer);
    if (!point) return std::nullopt;
    // The shared secret is the x coordinate alone: bytes 1 to 32, after the form byte and before
    // y.
    return slice<sizeof(Key)>(multiply(scalar_, point.get()), 1);
}

std::optional<PublicKey> decode_pub(ByteView bytes) {
    if (!read_point(bytes)) return std::nullopt;
    return slice<sizeof(PublicKey)>(bytes);
}

}  // namespace kavex::core
