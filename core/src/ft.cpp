/*
 * The client's side of an encrypted link: a handshake with a shared key, then sealed frames with a
 * length in front. finish_handshake checks the server's answer to client_hello and gives the
 * client's proof and one Aead for each direction. A received header goes through frame_len and the
 * body then through open_frame. Each Aead counts its messages to make the nonces, so frames must
 * be opened in the order they were sealed, with none left out.
 */
#include "kavex_core/ft.hpp"

#include "kavex_core/labels.hpp"

namespace kavex::core::ft {
namespace {

constexpr std::string_view magic = "KvF1";
// A body with no payload is the kind byte and the tag, 17 bytes. The largest payload is thus
// 525,329 - 17 = 525,312 bytes.
constexpr std::size_t min_body = frame_overhead - length_size;
constexpr std::size_t max_body = min_body + max_payload;

static_assert(server_hello_size == magic.size() + sizeof(HelloNonce) + sizeof(Digest));
static_assert(min_body == 17 && max_body == 525'329);

}  // namespace

void Aead::seal(std::span<std::byte> buffer) {
    cipher_.seal_in_place(counter_nonce(0, counter_++), buffer);
}

std::optional<ByteView> Aead::open(std::span<std::byte> buffer) {
    if (buffer.size() < tag_size) return std::nullopt;
    // A failed open uses up a counter value just as a good one does.
    return cipher_.open_in_place(counter_nonce(0, counter_++), buffer);
}

Bytes client_hello(ByteView client_part, const HelloNonce& nonce) {
    return concat({bytes_of(magic), client_part, nonce});
}

std::optional<Handshake> finish_handshake(const Key& key, ByteView client_part, const HelloNonce& nonce,
                                          ByteView server_hello, Algorithm algorithm) {
    if (server_hello.size() != server_hello_size || !text_of(server_hello).starts_with(magic))
        return std::nullopt;
    const ByteView server_nonce = server_hello.subspan(magic.size(), sizeof(HelloNonce));
    const ByteView server_mac = server_hello.last(sizeof(Digest));

    // Both nonces go into each HMAC, so a server hello recorded earlier does not fit a new client
    // nonce.
    const auto proof = [&](ByteView label) { return hmac(key, {label, client_part, nonce, server_nonce}); };
    // Both directions use channel 0 and count alike, so one key for both would repeat nonces. The
    // label gives each its own.
    const auto cipher = [&](ByteView label) {
        return Aead{algorithm, hmac(key, {label, nonce, server_nonce})};
    };
    if (!ct_eq(server_mac, proof(labels::server_proof))) return std::nullopt;
    return Handshake{
        .sending = cipher(labels::client_to_server),
        .client_mac = proof(labels::client_proof),
        .receiving = cipher(labels::server_to_client),
    };
}

Bytes frame(Aead& sending, std::uint8_t kind, ByteView payload) {
    Bytes buffer = concat({ByteArray<payload_offset>{}, payload, ByteArray<tag_size>{}});
    frame_in_place(sending, kind, buffer);
    return buffer;
}

// The payload must already lie at payload_offset, with room for the tag behind it. The length does
// not count its own field: 3 bytes of payload give 20.
void frame_in_place(Aead& sending, std::uint8_t kind, std::span<std::byte> buffer) {
    const auto body = buffer.subspan(length_size);
    std::ranges::copy(big_endian(static_cast<std::uint32_t>(body.size())), buffer.begin());
    body.front() = std::byte{kind};
    sending.seal(body);
}

std::optional<std::size_t> frame_len(const ByteArray<length_size>& header) {
    const auto length = read_big_endian<std::uint32_t>(header);
    // Refused before the body is read, so a header cannot ask for an oversized buffer.
    if (length < min_body || length > max_body) return std::nullopt;
    return length;
}

std::optional<Frame> open_frame(Aead& receiving, std::span<std::byte> body) {
    const auto plain = receiving.open(body);
    if (!plain || plain->empty()) return std::nullopt;
    return Frame{.kind = std::to_integer<std::uint8_t>(plain->front()), .payload = plain->subspan(1)};
}

}  // namespace kavex::core::ft
