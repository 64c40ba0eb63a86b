/*
 * Tests echo cancelling in a simulated room, and the tap that feeds it. `converse` pushes each
 * played frame into the tap before the microphone's matching frame is processed, and returns what
 * would be sent. One canceller lasts a whole test, so a second `converse` meets the state the
 * first left.
 */
#include "echo.hpp"

#include <numeric>

#include <gmock/gmock.h>

#include "sounds.hpp"

namespace kavex::audio {
namespace {

class Room : public testing::Test {
protected:
    // Both need whole frames, and `played` must be no shorter than `heard`, since `subspan` does
    // not check its range.
    Samples converse(std::span<const Sample> played, std::span<const Sample> heard) {
        Samples sent;
        for (std::size_t at = 0; at < heard.size(); at += frame_size) {
            tap->push(played.subspan(at, frame_size));
            const Samples frame = canceller.process(heard.subspan(at, frame_size));
            sent.insert(sent.end(), frame.begin(), frame.end());
        }
        return sent;
    }

    std::shared_ptr<FarTap> tap = std::make_shared<FarTap>();
    EchoCanceller canceller{tap};
};

TEST_F(Room, TheEchoGoesAndTheUsersOwnSpeechStays) {
    // The first six seconds are left out of the measurement, giving the canceller time to adapt.
    constexpr std::size_t settled = samples_in(6s);
    const Samples caller = long_speech();
    ASSERT_GT(caller.size(), 2 * settled);
    const Samples echo = echo_in_a_room(caller);
    const Samples rest = converse(caller, echo);
    EXPECT_GE(decibels(std::span{echo}.subspan(settled)) - decibels(std::span{rest}.subspan(settled)), 35);
    EXPECT_THAT(
        canceller.summary(),
        testing::MatchesRegex(R"(path AEC3, delay (7[0-9]|80) ms, microphone [1-9][0-9]\.[0-9] dB quieter )"
                              R"(while the caller spoke \(1[0-9] s\), refused 0)"));

    const Samples user = speech("Thursday is fine, I shall be at home all afternoon.");
    // With a silent caller there is nothing to cancel, so the user's level must hold.
    EXPECT_NEAR(decibels(converse(Samples(user.size()), user)), decibels(user), 2);
}

TEST_F(Room, ASilentCallerCountsForNothingAndOddFramesPassUnchanged) {
    // One sample short of a frame.
    EXPECT_EQ(canceller.process(tone(440, 319)), tone(440, 319));
    EXPECT_THAT(canceller.summary(), testing::HasSubstr("delay not found"));
    converse(Samples(samples_in(2s)), tone(440, samples_in(2s)));
    EXPECT_THAT(canceller.summary(), testing::HasSubstr("0.0 dB quieter while the caller spoke (0 s)"));
}

TEST(FarTap, GivesWholeBlocksOfTheLastSecond) {
    FarTap tap;
    Samples ramp(16150);
    std::iota(ramp.begin(), ramp.end(), Sample{0});
    tap.push(ramp);
    // Of 16150 samples the oldest 150 are dropped, leaving 16000.
    EXPECT_EQ(tap.drain(), Samples(ramp.begin() + 150, ramp.end()));

    tap.push(std::span{ramp}.first(350));
    EXPECT_EQ(tap.drain().size(), 320);
    tap.push(std::span{ramp}.subspan(350, 130));
    // The 30 samples left over from 350 join these 130 as one block of 160.
    EXPECT_EQ(tap.drain(), Samples(ramp.begin() + 320, ramp.begin() + 480));
}

}  // namespace
}  // namespace kavex::audio
