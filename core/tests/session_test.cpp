/*
 * Checks the two stages of a paired link: the handshake, in which a phone answers a desktop's
 * Hello, and the PeerSession that afterwards seals and opens control, bulk and audio traffic.
 * PhoneSide plays the other end and seals with whatever counter a test passes, which lets the
 * tests replay, reorder and forge. The steps of a session test share one session, so their order
 * matters: an expectation rests on the counters accepted before it.
 */
#include <gtest/gtest.h>

#include "phone_side.hpp"

namespace kavex::core {
namespace {

TEST(Handshake, NamesTheDesktopOnlyToItsPhone) {
    const auto desktop = KeyPair::generate();
    const auto phone = KeyPair::generate();
    const Json hello = Hello{}.message_for(desktop, phone.public_bytes());
    // The phone reaches the same ECDH secret from its own private key and the desktop's public
    // one, so it can recompute `k` and recognise the desktop. The nonce goes in as raw bytes, not
    // as base64 text.
    const Digest mac =
        hmac(*phone.ecdh(desktop.public_bytes()), {bytes_of("kavex-key-id"), *unb64(hello["nc"].text())});
    EXPECT_EQ(hello["k"], b64(slice<8>(mac)));
    EXPECT_NE(Hello{}.message()["e"], hello["e"]);
    EXPECT_FALSE(Hello{}.message_for(desktop, Bytes(65)).contains("k"));
}

TEST(Handshake, FinishesOnlyWithThePairedPhonesAnswerToThisAttempt) {
    const auto desktop = KeyPair::generate();
    PhoneSide phone;
    const Hello hello;
    const Json good = phone.answer(hello.message(), desktop.public_bytes());
    const Bytes mac = *unb64(good["mac"].text());

    // Each answer differs from the good one in a single respect: the phone, the hello it answers,
    // the nonce, the ephemeral key or the length of the MAC.
    for (const Json& bad :
         {PhoneSide{}.answer(hello.message(), desktop.public_bytes()),
          phone.answer(Hello{}.message(), desktop.public_bytes()), Json(good).set("nc", ""),
          Json(good).set("e", b64(Bytes(65))), Json(good).set("mac", b64(slice<31>(mac)))}) {
        EXPECT_FALSE(hello.finish(desktop, phone.own.public_bytes(), bad)) << bad;
    }
    // Comes last to show that the refusals did not use up the attempt.
    EXPECT_TRUE(hello.finish(desktop, phone.own.public_bytes(), good));
}

struct Session : testing::Test {
    PhoneSide phone;
    // Must stay below `phone`, since members are initialised in the order declared and this one
    // calls into it.
    PeerSession session = phone.meet();

    std::string refusal(const Json& envelope) {
        return session.open_control(envelope) ? "" : session.last_error();
    }
};

TEST_F(Session, EachOutgoingChannelCountsFromOne) {
    session.seal_control(Json::object());
    const Json second = session.seal_control({{"t", "ping"}});
    EXPECT_EQ(second["c"], 2);
    // Control is channel 1 and audio channel 3. Audio starts at 1 although two control messages
    // went before, and carries its counter in front as four little-endian bytes.
    EXPECT_EQ(text_of(*gcm_open(phone.receiving, 1, 2, *unb64(second["d"].text()))), R"({"t":"ping"})");
    EXPECT_EQ(session.seal_audio(bytes_of("voice")),
              concat({*unhex("01000000"), gcm_seal(phone.receiving, 3, 1, bytes_of("voice"))}));
}

TEST_F(Session, ForgedAndReplayedEnvelopesAreRefusedAndLeaveItUsable) {
    EXPECT_EQ(refusal(phone.control(7)), "");
    EXPECT_EQ(refusal(phone.control(7)), "replay 7 <= 7");
    EXPECT_EQ(refusal(phone.control(5)), "replay 5 <= 7");
    EXPECT_EQ(refusal(phone.control(8).set("d", "")), "b64");
    for (const Json& counter : Json::Array{0, -3, "8", 8.0})
        EXPECT_EQ(refusal(phone.control(8).set("c", counter)), "counter");
    // The envelope was sealed under 8, so the claim of 900 fails the tag. It must not move the
    // counter: the genuine 9 at the end would then be refused as a replay.
    EXPECT_EQ(refusal(phone.control(8).set("c", 900)), "tag");
    EXPECT_EQ(refusal(phone.control(8).set("d", b64(Bytes(15)))), "tag");
    EXPECT_EQ(refusal(phone.bulk(8, bytes_of("{}"))), "tag");
    // The tag is right here, so the text reaches the JSON parser, which has to turn down 30,000
    // nested arrays without exhausting the stack.
    EXPECT_EQ(refusal(phone.control(8, std::string(30'000, '['))), "not json");
    EXPECT_EQ(session.open_control(phone.control(9, "[1]")), Json::array({1}));
}

TEST_F(Session, BulkHasItsOwnCounterAndIsDeflatedOnlyByTheIntegerOne) {
    ASSERT_TRUE(session.open_control(phone.control(5)));
    // Control already stands at 5, so accepting bulk 1 proves that the two are counted apart.
    EXPECT_TRUE(session.open_bulk(phone.bulk(1, {}).set("z", 1))->deflated);
    EXPECT_FALSE(session.open_bulk(phone.bulk(2, {}).set("z", true))->deflated);
    EXPECT_FALSE(session.open_bulk(phone.bulk(2, {})));
}

TEST_F(Session, AudioIsTakenOnceWithinAWindowOf64) {
    // A forgery far ahead must not shift the window, or counter 0 below would be too old.
    Bytes forged = phone.audio(1000);
    forged.back() ^= std::byte{1};
    EXPECT_FALSE(session.open_audio(forged));
    EXPECT_FALSE(session.open_audio(Bytes(3)));

    // Once 74 is taken the window spans 11 to 74: 11 is 63 behind and still taken once, while 10
    // is 64 behind.
    const std::pair<int, bool> arrivals[] = {{0, true},  {10, true},  {8, true},  {10, false}, {8, false},
                                             {74, true}, {10, false}, {11, true}, {11, false}};
    for (const auto& [counter, taken] : arrivals) {
        EXPECT_EQ(session.open_audio(phone.audio(counter)).has_value(), taken) << counter;
    }
}

}  // namespace
}  // namespace kavex::core
