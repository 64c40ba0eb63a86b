/*
 * Checks the file channel and the wifi datagrams against bytes put together by hand, and the path
 * meter against short packet histories. The channel tests share a fixture that plays the server:
 * it knows the key, and its hello proves that with a MAC over both nonces. Each cipher is then set
 * up again here from the derived keys, so a change of label, nonce or layout shows up as different
 * bytes.
 */
#include <gtest/gtest.h>

#include "kavex_core/ft.hpp"
#include "kavex_core/wifi.hpp"

namespace kavex::core {
namespace {

struct FileChannel : testing::Test {
    const Key key = random<32>();
    const ft::HelloNonce ours = random<16>();
    const Bytes theirs = random(16);
    const ByteView id = bytes_of("f-1");
    const Bytes server_hello =
        concat({bytes_of("KvF1"), theirs, hmac(key, {bytes_of("S"), id, ours, theirs})});
};

TEST_F(FileChannel, RefusesAServerThatDoesNotHoldTheKey) {
    const auto finishes = [&](ByteView hello) {
        return ft::finish_handshake(key, id, ours, hello, Algorithm::Aes256Gcm).has_value();
    };
    EXPECT_FALSE(finishes(slice<51>(server_hello)));
    // The hello has 52 bytes: 4 of magic, 16 of nonce and 32 of MAC. The changes hit the first
    // byte of the magic, the first of the nonce and the last of the MAC.
    for (const std::size_t at : {0, 4, 51}) {
        Bytes changed = server_hello;
        changed[at] ^= std::byte{1};
        EXPECT_FALSE(finishes(changed)) << at;
    }
}

TEST_F(FileChannel, CarriesFramesInOrderUnderEitherCipher) {
    EXPECT_EQ(ft::client_hello(id, ours), concat({bytes_of("KvF1f-1"), ours}));
    for (const Algorithm algorithm : {Algorithm::Aes256Gcm, Algorithm::ChaCha20Poly1305}) {
        auto channel = *ft::finish_handshake(key, id, ours, server_hello, algorithm);
        EXPECT_EQ(channel.client_mac, hmac(key, {bytes_of("C"), id, ours, theirs}));

        Cipher to_server{algorithm, hmac(key, {bytes_of("c2s"), ours, theirs})};
        for (const int counter : {0, 1}) {
            EXPECT_EQ(
                ft::frame(channel.sending, 2, bytes_of("abc")),
                concat({*unhex("00000014"), to_server.seal(counter_nonce(0, counter), bytes_of("\2abc"))}));
        }

        Cipher to_client{algorithm, hmac(key, {bytes_of("s2c"), ours, theirs})};
        Bytes first = to_client.seal(counter_nonce(0, 0), bytes_of("\3xy"));
        // The copy is taken before the first opening, so that the second call gets the same sealed
        // bytes whatever the first did to its buffer. It has to fail because counter 0 is used up.
        Bytes replayed = first;
        const auto frame = ft::open_frame(channel.receiving, first);
        EXPECT_EQ(frame->kind, 3);
        EXPECT_EQ(text_of(frame->payload), "xy");
        EXPECT_FALSE(ft::open_frame(channel.receiving, replayed));
    }
}

TEST_F(FileChannel, RefusesALengthBeforeReadingTheBody) {
    for (const auto& [length, taken] :
         {std::pair{16U, false}, {17, true}, {525'329, true}, {525'330, false}}) {
        EXPECT_EQ(ft::frame_len(big_endian(length)).has_value(), taken) << length;
    }
}

TEST(WifiDatagram, IsKnownByItsTypeLengthAndToken) {
    const wifi::Token token = slice<8>(bytes_of("12345678"));
    const auto parse = [&](std::string_view text) { return wifi::parse(bytes_of(text), token); };
    // An octal escape ends after three digits, so \001 is the type byte and the token starts with
    // the character 1 after it.
    EXPECT_EQ(text_of(wifi::hello(token, true)), "KvW1\00112345678\001");
    EXPECT_EQ(std::get<wifi::Reply>(*parse("KvW1\00212345678")).flag, std::nullopt);
    EXPECT_EQ(std::get<wifi::Reply>(*parse("KvW1\00212345678\002")).flag, false);
    // In turn: no type byte, a hello, which parse does not take, a foreign token, a token one byte
    // short, two flag bytes, an audio body of 19 bytes where 20 are needed, and a wrong magic.
    for (const char* bad : {"KvW1", "KvW1\00112345678", "KvW1\00287654321", "KvW1\0021234567",
                            "KvW1\00212345678ab", "KvW1\0031234567890123456789", "KvW2\00212345678"}) {
        EXPECT_FALSE(parse(bad)) << bad;
    }

    const Bytes datagram = wifi::audio(concat({*unhex("02010000"), Bytes(16)}));
    EXPECT_EQ(wifi::counter(std::get<wifi::Audio>(*wifi::parse(datagram, token)).payload), 0x0102);
}

using Window = wifi::PathMeter::Window;

TEST(PathMeter, CountsLossAndLatenessButNotStragglersOrRestarts) {
    wifi::PathMeter meter;
    for (const auto& [sequence, now] :
         {std::pair{2001, 10}, {2002, 30}, {2005, 120}, {2003, 125}, {1, 130}, {701, 140}}) {
        meter.on_packet(sequence, now);
    }
    // Packet 2005 comes 90 ms after 2002, where three steps of 20 ms would take 60, so it is 30 ms
    // late. Two numbers are missing there, which leaves 500 of the lost for the jump from 1 to
    // 701, though that skips 699.
    EXPECT_EQ(meter.window(150),
              (Window{.received = 5, .lost = 502, .late_p95_ms = 30, .longest_gap_ms = 90}));
}

TEST(PathMeter, LearnsThePacketIntervalAndCarriesSilenceOver) {
    wifi::PathMeter meter;
    for (int i = 1; i <= 6; ++i) meter.on_packet(i, 60 * i);
    // Packets 60 ms apart first count as 40 ms late against a step of 20. One packet later the
    // step has been learned, and the new window holds none of the old lateness.
    EXPECT_EQ(meter.window(360)->late_p95_ms, 40);
    meter.on_packet(7, 420);
    EXPECT_EQ(meter.window(420)->late_p95_ms, 0);

    EXPECT_FALSE(meter.window(5420));
    meter.on_packet(-5000, 5430);
    // The silence runs from the packet at 420 to the empty window at 5420, and is reported by the
    // next window that has a packet.
    EXPECT_EQ(meter.window(5440)->longest_gap_ms, 5000);
}

}  // namespace
}  // namespace kavex::core
