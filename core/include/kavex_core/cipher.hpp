#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "kavex_core/crypto.hpp"

struct evp_cipher_ctx_st;

namespace kavex::core {

enum class Algorithm { Aes256Gcm, ChaCha20Poly1305 };

using Nonce = ByteArray<12>;
inline constexpr std::size_t tag_size = 16;

/// The channel's byte, three zeros and the big-endian counter.
Nonce counter_nonce(std::uint8_t channel, std::uint64_t counter);

/// Authenticated encryption under one key. Sealed bytes are the ciphertext followed by the tag.
class Cipher {
public:
    Cipher(Algorithm algorithm, const Key& key);

    Bytes seal(const Nonce& nonce, ByteView plain, ByteView associated = {});
    [[nodiscard]] std::optional<Bytes> open(const Nonce& nonce, ByteView sealed, ByteView associated = {});

    /// `buffer` is the plaintext followed by room for the tag.
    void seal_in_place(const Nonce& nonce, std::span<std::byte> buffer, ByteView associated = {});
    /// Gives the plaintext's part of `buffer`. After a failure the buffer holds nothing of use.
    [[nodiscard]] std::optional<ByteView> open_in_place(const Nonce& nonce, std::span<std::byte> buffer,
                                                        ByteView associated = {});

private:
    enum class Direction { Open, Seal };

    [[nodiscard]] bool transform(Direction direction, const Nonce& nonce, std::span<std::byte> buffer,
                                 ByteView associated);

    std::unique_ptr<evp_cipher_ctx_st, void (*)(evp_cipher_ctx_st*)> context_;
};

/// AES-256-GCM of one message, under `counter_nonce`.
Bytes gcm_seal(const Key& key, std::uint8_t channel, std::uint64_t counter, ByteView plain);
[[nodiscard]] std::optional<Bytes> gcm_open(const Key& key, std::uint8_t channel, std::uint64_t counter,
                                            ByteView sealed);

}  // namespace kavex::core
