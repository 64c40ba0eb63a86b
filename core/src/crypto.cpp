/*
 * Wraps OpenSSL's key agreement, hashes, HMAC and HKDF, and the system's random source, in
 * functions that take and return plain values. x25519 reports failure as an empty result, because
 * a peer's point can cause it; the other OpenSSL calls and the random source treat failure as
 * fatal or pass it to ensure. Owning handles release the OpenSSL objects on every return. Only
 * Sha256 keeps state between calls.
 */
#include "kavex_core/crypto.hpp"

#include <cerrno>

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>
#include <sys/random.h>

#include "kavex_base/fatal.hpp"
#include "kavex_base/io_error.hpp"
#include "kavex_base/owned.hpp"

namespace kavex::core {
namespace {

using PKey = Owned<EVP_PKEY, EVP_PKEY_free>;
using PKeyContext = Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free>;

// `size` must match the algorithm, since OpenSSL writes the full digest whatever room there is: 32
// bytes for SHA-256, 64 for SHA-512.
template <std::size_t size>
ByteArray<size> digest(const EVP_MD* algorithm, ByteView data) {
    ByteArray<size> result;
    ensure(EVP_Digest(data.data(), data.size(), c_buffer(result), nullptr, algorithm, nullptr) == 1,
           "hashing does not fail");
    return result;
}

/// OpenSSL reads a null pointer as "not given", even with a length of zero.
const unsigned char* never_null(ByteView bytes) {
    // Static, so that the pointer stays valid after the return.
    static constexpr unsigned char nothing = 0;
    return bytes.empty() ? &nothing : c_bytes(bytes);
}

// OpenSSL takes these lengths as int, so the input must stay below 2^31 bytes.
int length_of(ByteView bytes) {
    return static_cast<int>(bytes.size());
}

}  // namespace

// Callers must handle the empty result. A point of small order gives zeros for every scalar, so
// the secret would depend on neither side's key.
std::optional<Key> x25519(const Key& scalar, const Key& point) {
    const PKey own{EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, c_bytes(scalar), scalar.size())};
    const PKey peer{EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, c_bytes(point), point.size())};
    const PKeyContext context{EVP_PKEY_CTX_new(own.get(), nullptr)};
    Key shared;
    // Goes in as the room in the buffer and comes back as the number of bytes written.
    std::size_t size = shared.size();
    // OpenSSL itself refuses a result of all zeros.
    const bool derived = context && EVP_PKEY_derive_init(context.get()) == 1 &&
                         EVP_PKEY_derive_set_peer(context.get(), peer.get()) == 1 &&
                         EVP_PKEY_derive(context.get(), c_buffer(shared), &size) == 1;
    if (!derived) return std::nullopt;
    return shared;
}

Digest sha256(ByteView data) {
    return digest<32>(EVP_sha256(), data);
}

ByteArray<64> sha512(ByteView data) {
    return digest<64>(EVP_sha512(), data);
}

Sha256::Sha256() : context_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
    ensure(context_ && EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) == 1,
           "hashing does not fail");
}

void Sha256::update(ByteView data) {
    ensure(EVP_DigestUpdate(context_.get(), data.data(), data.size()) == 1, "hashing does not fail");
}

Digest Sha256::finish() {
    Digest result;
    // The second call, with a null algorithm, keeps SHA-256 and starts afresh, so the object can
    // hash another message at once.
    ensure(EVP_DigestFinal_ex(context_.get(), c_buffer(result), nullptr) == 1 &&
               EVP_DigestInit_ex(context_.get(), nullptr, nullptr) == 1,
           "hashing does not fail");
    return result;
}

// The pieces are joined with no lengths between them: "ab", "c" and "a", "bc" give the same
// result. Callers must use pieces of fixed size or encode the lengths themselves.
Digest hmac(ByteView key, std::initializer_list<ByteView> pieces) {
    const Bytes data = concat(pieces);
    Digest mac;
    ensure(HMAC(EVP_sha256(), never_null(key), length_of(key), never_null(data), data.size(), c_buffer(mac),
                nullptr) != nullptr,
           "hmac does not fail");
    return mac;
}

Bytes hkdf(ByteView material, ByteView salt, ByteView info, std::size_t size) {
    // HKDF numbers its blocks with a single byte, so 255 * 32 = 8160 bytes is the most it can
    // give.
    ensure(size <= 255 * sizeof(Digest), "hkdf length is within 255 blocks");
    const PKeyContext context{EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr)};
    Bytes output(size);
    ensure(context && EVP_PKEY_derive_init(context.get()) == 1 &&
               EVP_PKEY_CTX_set_hkdf_md(context.get(), EVP_sha256()) == 1 &&
               EVP_PKEY_CTX_set1_hkdf_key(context.get(), never_null(material), length_of(material)) == 1 &&
               EVP_PKEY_CTX_set1_hkdf_salt(context.get(), never_null(salt), length_of(salt)) == 1 &&
               EVP_PKEY_CTX_add1_hkdf_info(context.get(), never_null(info), length_of(info)) == 1 &&
               EVP_PKEY_derive(context.get(), c_buffer(output), &size) == 1,
           "hkdf does not fail");
    return output;
}

// The time taken does not show where the contents first differ, so a MAC cannot be found byte by
// byte. The lengths are not hidden.
bool ct_eq(ByteView a, ByteView b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

Bytes random(std::size_t count) {
    Bytes bytes(count);
    // One call may give less than was asked for: if 300 of 1000 bytes arrive, the next call asks
    // for 700. An interrupted call drew nothing and is repeated.
    for (std::span rest{bytes}; !rest.empty();) {
        const ssize_t drawn = getrandom(rest.data(), rest.size(), 0);
        if (drawn < 0 && errno == EINTR) continue;
        if (drawn < 0) fatal("the system has no random source: " + last_error().error().message);
        rest = rest.subspan(drawn);
    }
    return bytes;
}

}  // namespace kavex::core
