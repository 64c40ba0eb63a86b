/*
 * Authenticated encryption over one OpenSSL context that is keyed once and takes a nonce with each
 * message. Sealed data is the ciphertext followed by its tag. All sealing and opening ends in
 * transform, which works in place: seal and open first copy into a buffer of their own, while the
 * _in_place pair overwrites the caller's. gcm_seal and gcm_open build a cipher for a single
 * message.
 */
#include "kavex_core/cipher.hpp"

#include <openssl/evp.h>

#include "kavex_base/fatal.hpp"

namespace kavex::core {

// The channel is the first byte, the counter fills the last eight in big-endian order, and zeros
// lie between. Counter 258 ends in 01 02. One key must never seal two messages with the same pair,
// as a repeated nonce breaks either cipher.
Nonce counter_nonce(std::uint8_t channel, std::uint64_t counter) {
    Nonce nonce{std::byte{channel}};
    std::ranges::copy_backward(big_endian(counter), nonce.end());
    return nonce;
}

Cipher::Cipher(Algorithm algorithm, const Key& key) : context_(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free) {
    const EVP_CIPHER* cipher =
        algorithm == Algorithm::Aes256Gcm ? EVP_aes_256_gcm() : EVP_chacha20_poly1305();
    // Only the key matters here. transform sets the nonce and the direction for each message, and
    // the key stays in the context.
    ensure(context_ && EVP_EncryptInit_ex(context_.get(), cipher, nullptr, c_bytes(key), nullptr) == 1,
           "a cipher takes a 32-byte key");
}

Bytes Cipher::seal(const Nonce& nonce, ByteView plain, ByteView associated) {
    Bytes sealed = concat({plain, ByteArray<tag_size>{}});
    seal_in_place(nonce, sealed, associated);
    return sealed;
}

std::optional<Bytes> Cipher::open(const Nonce& nonce, ByteView sealed, ByteView associated) {
    Bytes buffer = to_bytes(sealed);
    if (!open_in_place(nonce, buffer, associated)) return std::nullopt;
    buffer.resize(buffer.size() - tag_size);
    return buffer;
}

void Cipher::seal_in_place(const Nonce& nonce, std::span<std::byte> buffer, ByteView associated) {
    ensure(transform(Direction::Seal, nonce, buffer, associated), "aead encrypt does not fail");
}

// The result is a view into `buffer`. After a failure the buffer may hold decrypted text that did
// not pass the tag check, so its content must not be used.
std::optional<ByteView> Cipher::open_in_place(const Nonce& nonce, std::span<std::byte> buffer,
                                              ByteView associated) {
    if (!transform(Direction::Open, nonce, buffer, associated)) return std::nullopt;
    return buffer.first(buffer.size() - tag_size);
}

bool Cipher::transform(Direction direction, const Nonce& nonce, std::span<std::byte> buffer,
                       ByteView associated) {
    if (buffer.size() < tag_size) return false;
    const auto text = buffer.first(buffer.size() - tag_size);
    const bool sealing = direction == Direction::Seal;
    EVP_CIPHER_CTX* const context = context_.get();
    int written = 0;

    // A null output tells OpenSSL that the input is associated data, which is authenticated but
    // not encrypted.
    const auto feed = [&](ByteView input, unsigned char* output) {
        return input.empty() || EVP_CipherUpdate(context, output, &written, c_bytes(input),
                                                 static_cast<int>(input.size())) == 1;
    };
    const auto tag = [&](int request) {
        return EVP_CIPHER_CTX_ctrl(context, request, tag_size, buffer.last(tag_size).data()) == 1;
    };
    // Neither cipher has bytes left to write at this point, so this leaves the text as it is.
    const auto finish = [&] { return EVP_CipherFinal_ex(context, c_buffer(buffer), &written) == 1; };

    // Sealing can read the tag only after the final step. Opening must supply it before that step,
    // which does the comparison.
    return EVP_CipherInit_ex(context, nullptr, nullptr, nullptr, c_bytes(nonce), sealing ? 1 : 0) == 1 &&
           feed(associated, nullptr) && feed(text, c_buffer(text)) &&
           (sealing ? finish() && tag(EVP_CTRL_AEAD_GET_TAG) : tag(EVP_CTRL_AEAD_SET_TAG) && finish());
}

Bytes gcm_seal(const Key& key, std::uint8_t channel, std::uint64_t counter, ByteView plain) {
    return Cipher{Algorithm::Aes256Gcm, key}.seal(counter_nonce(channel, counter), plain);
}

std::optional<Bytes> gcm_open(const Key& key, std::uint8_t channel, std::uint64_t counter, ByteView sealed) {
    return Cipher{Algorithm::Aes256Gcm, key}.open(counter_nonce(channel, counter), sealed);
}

}  // namespace kavex::core
