/*
 * Plays the phone against the real desktop code in tests. It answers a hello, derives the same
 * keys from its side and then seals control, bulk and audio messages. The methods that seal use
 * the key set by answer, so a handshake, for example through meet, has to come first.
 */
#pragma once

#include "kavex_core/cipher.hpp"
#include "kavex_core/handshake.hpp"

namespace kavex::core {

/// The phone's end of a session, with its labels and channel numbers spelled out a second time.
struct PhoneSide {
    KeyPair own = KeyPair::generate();
    Key sending{};
    Key receiving{};

    Json answer(const Json& hello, const PublicKey& desktop_pub) {
        const auto ephemeral = KeyPair::generate();
        const Bytes nonce = random(16);
        const Bytes desktop_ephemeral = *unb64(hello["e"].text());
        const Bytes keys =
            hkdf(concat({*own.ecdh(desktop_pub), *ephemeral.ecdh(desktop_ephemeral)}),
                 concat({*unb64(hello["nc"].text()), nonce}),
                 concat({bytes_of("kavex-ses"), desktop_ephemeral, ephemeral.public_bytes()}), 96);
        // The names are the phone's: the first 32 bytes protect what the desktop sends, the next
        // 32 what the phone sends, and the last 32 sign the answer.
        receiving = slice<32>(keys, 0);
        sending = slice<32>(keys, 32);
        return {{"t", "hello_ok"},
                {"e", b64(ephemeral.public_bytes())},
                {"nc", b64(nonce)},
                {"mac", b64(hmac(slice<32>(keys, 64), bytes_of("kvx-ok")))}};
    }

    /// Shakes hands with a new desktop, and gives that one's session.
    PeerSession meet() {
        const auto desktop = KeyPair::generate();
        const Hello hello;
        return *hello.finish(desktop, own.public_bytes(), answer(hello.message(), desktop.public_bytes()));
    }

    // The caller picks the counter, so a test can repeat or skip one.
    [[nodiscard]] Json control(int counter, std::string_view text = "{}") const {
        return {{"t", "x"}, {"c", counter}, {"d", b64(gcm_seal(sending, 2, counter, bytes_of(text)))}};
    }

    [[nodiscard]] Json bulk(int counter, ByteView content) const {
        return {{"t", "xb"}, {"c", counter}, {"d", b64(gcm_seal(sending, 5, counter, content))}};
    }

    [[nodiscard]] Bytes audio(std::uint32_t counter) const {
        // The counter travels in the clear before the sealed part, as the nonce is built from it.
        return concat({little_endian(counter), gcm_seal(sending, 4, counter, bytes_of("voice"))});
    }
};

}  // namespace kavex::core
