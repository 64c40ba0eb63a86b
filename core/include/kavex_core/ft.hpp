#pragma once

#include <cstdint>
#include <optional>

#include "kavex_core/cipher.hpp"

/// The bytes of a file-transfer channel: its handshake and its sealed frames.
namespace kavex::core::ft {

using HelloNonce = ByteArray<16>;

inline constexpr std::size_t server_hello_size = 52;

// A frame is its length, then the sealed body: the kind byte, the payload and the tag.
inline constexpr std::size_t length_size = 4;
inline constexpr std::size_t payload_offset = length_size + 1;
inline constexpr std::size_t frame_overhead = payload_offset + tag_size;
inline constexpr std::size_t max_payload = 513_KiB;

/// One direction's cipher. Each frame uses up one counter value, even one that fails to open.
class Aead {
public:
    Aead(Algorithm algorithm, const Key& key) : cipher_(algorithm, key) {}

    /// In place: `buffer` is the plaintext followed by room for the tag.
    void seal(std::span<std::byte> buffer);
    /// In place: gives the plaintext's part of `buffer`.
    [[nodiscard]] std::optional<ByteView> open(std::span<std::byte> buffer);

private:
    Cipher cipher_;
    std::uint64_t counter_ = 0;
};

struct Handshake {
    Aead sending;
    Digest client_mac;  ///< To be sent before the first frame.
    Aead receiving;
};

/// `client_part` names the channel to the phone.
Bytes client_hello(ByteView client_part, const HelloNonce& nonce);

/// Nothing unless the server has proved that it holds `key`.
[[nodiscard]] std::optional<Handshake> finish_handshake(const Key& key, ByteView client_part,
                                                        const HelloNonce& nonce, ByteView server_hello,
                                                        Algorithm algorithm);

Bytes frame(Aead& sending, std::uint8_t kind, ByteView payload);
/// The same without a copy: `buffer` is `frame_overhead` longer than the payload, which it holds at
/// `payload_offset`.
void frame_in_place(Aead& sending, std::uint8_t kind, std::span<std::byte> buffer);

/// The length of the body that follows `header`, unless no frame can be that long or short.
[[nodiscard]] std::optional<std::size_t> frame_len(const ByteArray<length_size>& header);

struct Frame {
    std::uint8_t kind = 0;
    ByteView payload;  ///< Points into the opened body.
};

/// Opens `body` in place.
[[nodiscard]] std::optional<Frame> open_frame(Aead& receiving, std::span<std::byte> body);

}  // namespace kavex::core::ft
