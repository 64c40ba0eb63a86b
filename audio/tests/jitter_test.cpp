/*
 * Checks the buffer's thresholds with numbered samples, so a block's first value tells how many
 * were played or dropped before it.
 */
#include "kavex_audio/jitter.hpp"

#include <numeric>

#include <gtest/gtest.h>

namespace kavex::audio {
namespace {

/// 1, 2, 3, ...
Samples ramp(std::size_t count) {
    Samples samples(count);
    std::iota(samples.begin(), samples.end(), Sample{1});
    return samples;
}

TEST(Jitter, WaitsFor60MsAtTheStartAndAfterRunningShort) {
    Jitter jitter;
    // One sample short of the 960 that start playback.
    jitter.push(ramp(959));
    EXPECT_EQ(jitter.pull(), Block{});
    jitter.push(ramp(101));
    for (int block = 0; block < 6; ++block) EXPECT_EQ(jitter.pull().front(), 1 + 160 * block);

    const Block last = jitter.pull();
    // 1060 samples fill six blocks and 100 places of the seventh, which ends on the second ramp's
    // 101.
    EXPECT_EQ(last[99], 101);
    EXPECT_EQ(last[100], 0);
    jitter.push(ramp(500));
    EXPECT_EQ(jitter.pull(), Block{});
    EXPECT_EQ(jitter.underruns(), 1);
}

TEST(Jitter, RunningExactlyEmptyIsNoUnderrun) {
    Jitter jitter;
    jitter.push(ramp(960));
    for (int block = 0; block < 6; ++block) std::ignore = jitter.pull();
    // Playback is still running, so 320 samples suffice; after `clear` they do not.
    jitter.push(ramp(320));
    EXPECT_EQ(jitter.pull().front(), 1);

    jitter.clear();
    jitter.push(ramp(320));
    EXPECT_EQ(jitter.pull(), Block{});
}

TEST(Jitter, MoreThan240MsIsCutBackToTheNewest60) {
    // 3841 is one too many: the newest 960 stay, from 2882 on.
    for (const auto& [pushed, first_played] : {std::pair{3840, 1}, {3841, 2882}}) {
        Jitter jitter;
        jitter.push(ramp(pushed));
        EXPECT_EQ(jitter.pull().front(), first_played);
    }
}

}  // namespace
}  // namespace kavex::audio
