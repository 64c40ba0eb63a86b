/*
 * Tests Opus with a tone, refused input and a packet made by libopus directly, and mu-law
 * expansion against exact samples.
 */
#include "kavex_audio/codec.hpp"

#include <gmock/gmock.h>
#include <opus.h>

#include "kavex_base/owned.hpp"

#include "sounds.hpp"

namespace kavex::audio {
namespace {

using testing::ElementsAre;

TEST(Opus, AToneSurvivesTheRoundTripAndALostPacket) {
    auto encoder = OpusEncoder::create(24000).value();
    auto decoder = OpusDecoder::create().value();
    // One second of sound, so the bits counted at the end are the bit rate; 27000 leaves an eighth
    // above the 24000 asked for.
    const Samples sent = tone(440, call_rate);
    Samples heard;
    std::size_t bytes = 0;
    for (std::size_t at = 0; at < sent.size(); at += frame_size) {
        const Bytes packet = encoder.encode(std::span{sent}.subspan(at, frame_size)).value();
        bytes += packet.size();
        // The 26th packet is withheld, and the decoder must fill the gap with a frame of similar
        // loudness.
        const bool lost = at == 25 * frame_size;
        const Samples frame = (lost ? decoder.decode(std::nullopt) : decoder.decode(packet)).value();
        EXPECT_NEAR(decibels(frame), decibels(sent), 6);
        heard.insert(heard.end(), frame.begin(), frame.end());
    }
    EXPECT_EQ(heard.size(), sent.size());
    EXPECT_NEAR(pitch(std::span{heard}.subspan(frame_size)), 440, 5);
    EXPECT_LT(8 * bytes, 27000);
}

TEST(Opus, BadInputIsRefusedAndTheCodecGoesOn) {
    EXPECT_FALSE(OpusEncoder::create(-5));
    auto encoder = OpusEncoder::create(24000).value();
    EXPECT_EQ(encoder.encode(Samples(319)).error(), "a frame is 320 samples, got 319");

    auto decoder = OpusDecoder::create().value();
    // An empty packet is an error, unlike `std::nullopt`, which stands for a lost one.
    EXPECT_FALSE(decoder.decode(ByteView{}));
    EXPECT_FALSE(decoder.decode(bytes_of("\xff\xff")));
    EXPECT_EQ(decoder.decode(encoder.encode(Samples(320)).value()).value().size(), 320);
}

TEST(Opus, APacketOfThreeFramesIsDecodedWhole) {
    const Owned<::OpusEncoder, opus_encoder_destroy> phone{
        opus_encoder_create(call_rate, 1, OPUS_APPLICATION_VOIP, nullptr)};
    Bytes packet(400);
    // 960 samples are 60 ms, three times `frame_size`. The buffer starts with room for 400 bytes
    // and shrinks to the length that `opus_encode` returns.
    packet.resize(opus_encode(phone.get(), tone(440, 960).data(), 960, c_buffer(packet), 400));
    EXPECT_EQ(OpusDecoder::create()->decode(packet).value().size(), 960);
}

TEST(Ulaw, ExpandsAndDoublesTheRate) {
    // Each sample is followed by its midpoint to the next, here 0 between the two extremes. The
    // last has no next and is repeated.
    EXPECT_THAT(ulaw_to_16k(*unhex("0080")), ElementsAre(-32124, 0, 32124, 32124));
    EXPECT_THAT(ulaw_to_16k(*unhex("ff7fce")), ElementsAre(0, 0, 0, 494, 988, 988));
    EXPECT_THAT(ulaw_to_16k({}), ElementsAre());
}

}  // namespace
}  // namespace kavex::audio
