/*
 * Runs the voice codec and its packet bookkeeping without an engine. Microphone frames go in
 * through `on_mic` and packets through `on_packet`. The tests then look at how many frames come
 * out, which depends on the sequence numbers and on the packet size the other side uses.
 */
#include "voice/voice.hpp"

#include <cmath>

#include <gmock/gmock.h>

#include "kavex_core/wire.hpp"

namespace kavex::engine {
namespace {

using testing::SizeIs;

struct CallVoice : testing::Test {
    Voice voice = Voice::create().value();

    static audio::Samples tone() {
        audio::Samples samples(audio::frame_size);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<audio::Sample>(8000 * std::sin(static_cast<double>(i) / 5));
        }
        return samples;
    }

    Rx receive(std::uint16_t seq, std::size_t frames = 1) {
        const std::vector silence(frames, Bytes(160, std::byte{0xFF}));
        return voice.on_packet(concat({little_endian(seq), core::voice_build(0, silence)}));
    }

    // Feeds frames until a packet is full, as `on_mic` gives nothing while it is still gathering.
    std::size_t frames_in_next_packet() {
        std::optional<Bytes> packet;
        while (!packet) packet = voice.on_mic(tone());
        return core::voice_parse(*packet, 2).size();
    }
};

TEST_F(CallVoice, ReachesTheOtherEndAndIsSilenceWhileMuted) {
    Voice other_end = Voice::create().value();
    // One sample short of the 320 in a frame, so no packet comes of it.
    EXPECT_FALSE(voice.on_mic(audio::Samples(319)));

    // Counted over both rounds, so muted has to come first: its five packets add nothing, and the
    // five with a tone add exactly one.
    int first_sounds = 0;
    for (const bool muted : {true, false}) {
        voice.mute(muted);
        for (int frame = 0; frame < 5; ++frame) {
            const Rx rx = other_end.on_packet(voice.on_mic(tone()).value());
            EXPECT_THAT(rx.frames, testing::ElementsAre(SizeIs(320)));
            first_sounds += rx.first_sound;
        }
        EXPECT_EQ(first_sounds, muted ? 0 : 1);
    }
}

TEST_F(CallVoice, TakesPacketsInOrderAndFillsShortGaps) {
    struct Case {
        std::uint16_t seq;
        std::size_t frames;
        std::size_t played;
    };
    // After 65535 the number wraps to 0. The empty packet 9 must not move the position, or 3 would
    // be late. Packet 3 follows a gap of two, filled at its own two frames each: 4 + 2. Before 103
    // there are 99 missing, but the filling stops at 20 frames. Before 204 there are 100, which
    // counts as a fresh start: nothing is filled, and `lost` stays at 2 + 99 = 101.
    for (const Case& c : {Case{65535, 1, 1},
                          {65535, 1, 0},
                          {65534, 1, 0},
                          {0, 1, 1},
                          {9, 0, 0},
                          {3, 2, 4 + 2},
                          {103, 1, 20 + 1},
                          {204, 1, 1}}) {
        const Rx rx = receive(c.seq, c.frames);
        EXPECT_THAT(rx.frames, SizeIs(c.played)) << c.seq;
        EXPECT_EQ(rx.fresh, c.played > 0);
    }
    EXPECT_EQ(voice.summary(), "voice in=5 out=0 lost=101 heard_sound=false");

    for (int packet = 0; packet < 7; ++packet) frames_in_next_packet();
    EXPECT_EQ(hex(voice.vq_packet()), "000001007671050000000700000001");
}

TEST_F(CallVoice, FollowsThePhonesPacketSizeAfterThreeInARow) {
    std::uint16_t seq = 0;
    // The single frame in the middle breaks the run, so the size stays 1 until a third packet of
    // two follows.
    for (const std::size_t frames : {2, 2, 1, 2, 2}) receive(seq++, frames);
    EXPECT_EQ(frames_in_next_packet(), 1);
    receive(seq++, 2);
    EXPECT_EQ(frames_in_next_packet(), 2);
    // Sizes above 4 count as 4, so these three make a run.
    for (const std::size_t frames : {4, 5, 9}) receive(seq++, frames);
    EXPECT_EQ(frames_in_next_packet(), 4);
}

}  // namespace
}  // namespace kavex::engine
