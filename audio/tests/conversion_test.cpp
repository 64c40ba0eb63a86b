/*
 * Checks resampling, channel mixing and sample formats, mostly on inputs small enough to work out
 * by hand. `ramp` feeds the resampler, while `read` and `written` run `downmix` and `upmix` on
 * stereo buffers.
 */
#include <numeric>

#include <gmock/gmock.h>

#include "formats.hpp"
#include "resample.hpp"
#include "sounds.hpp"

namespace kavex::audio {
namespace {

using testing::ElementsAre;

std::vector<float> ramp(std::size_t count) {
    std::vector<float> values(count);
    std::iota(values.begin(), values.end(), 3.0F);
    return values;
}

TEST(Resampler, AveragesWhenTheRateFallsAndInterpolatesWhenItRises) {
    // The averages of 3 to 11 run 3, 3.5, 4, 5, 6, 7, 8, 9, 10, and every third is taken.
    EXPECT_THAT(Resampler(48000, 16000).process(ramp(9)), ElementsAre(3, 5, 8));
    EXPECT_THAT(Resampler(24000, 16000).process(ramp(6)), ElementsAre(3, 4.5, 6, 7.5));
    // Positions 0, 0.5, 1 and 1.5 are given; 2 would need a value after the 5.
    EXPECT_THAT(Resampler(16000, 32000).process(ramp(3)), ElementsAre(3, 3.5, 4, 4.5));
    EXPECT_EQ(Resampler(16000, 16000).process(ramp(3)), ramp(3));
}

TEST(Resampler, BlocksOfAnySizeConvertAsOneSignal) {
    for (const auto& [from, to] : {std::pair{44100, 16000}, {96000, 16000}, {8000, 16000}, {16000, 44100}}) {
        std::vector<float> second;
        for (const Sample sample : tone(440, from, from)) second.push_back(i16_to_f32(sample));
        const auto whole = Resampler(from, to).process(second);
        EXPECT_NEAR(static_cast<double>(whole.size()), to, 3);

        Resampler resampler(from, to);
        std::vector<float> pieced;
        // Pieces of 0, 1, 2, 3 and so on samples, so an empty one and some shorter than the
        // averaging window are among them.
        for (std::size_t at = 0, size = 0; at < second.size(); at += size++) {
            const auto piece =
                resampler.process(std::span{second}.subspan(at, std::min(size, second.size() - at)));
            pieced.insert(pieced.end(), piece.begin(), piece.end());
        }
        // `Pointwise` also demands equal lengths. The tolerance allows for positions that round
        // differently when cut into pieces.
        EXPECT_THAT(pieced, testing::Pointwise(testing::FloatNear(1e-5F), whole));
    }
}

template <typename T>
std::vector<float> read(SampleFormat format, std::vector<T> stereo) {
    return downmix({.channels = 2, .format = format}, std::as_bytes(std::span{stereo}));
}

template <typename T>
std::vector<T> written(SampleFormat format) {
    // Three frames and one sample over, filled with 99 so that an unwritten place would show.
    std::vector<T> stereo(7, 99);
    upmix({.channels = 2, .format = format}, std::vector{1.5F, -1.0F, 0.5F},
          std::as_writable_bytes(std::span{stereo}));
    return stereo;
}

TEST(Formats, ChannelsAreAveraged) {
    // NAN counts as 0, and so does the missing partner of the final 3, which gives 1.5.
    EXPECT_THAT(read<float>(SampleFormat::F32, {1, 0, NAN, 0.5, 3}), ElementsAre(0.5, 0.25, 1.5));
    EXPECT_THAT(read<std::int16_t>(SampleFormat::I16, {-32768, -32768, 16384, 0}), ElementsAre(-1, 0.25));
    EXPECT_THAT(read<std::uint16_t>(SampleFormat::U16, {0, 0, 49152, 32768}), ElementsAre(-1, 0.25));
}

TEST(Formats, EveryChannelGetsTheValueAndThenSilence) {
    // Floats pass 1.5 on unclamped, while the integer formats below stop at their limits. Silence
    // in U16 is its middle, 32768.
    EXPECT_THAT(written<float>(SampleFormat::F32), ElementsAre(1.5, 1.5, -1, -1, 0.5, 0.5, 0));
    EXPECT_THAT(written<std::int16_t>(SampleFormat::I16),
                ElementsAre(32767, 32767, -32768, -32768, 16384, 16384, 0));
    EXPECT_THAT(written<std::uint16_t>(SampleFormat::U16),
                ElementsAre(65535, 65535, 0, 0, 49152, 49152, 32768));
}

// The scale here is 32767, so -1 gives -32767, unlike the device's I16 above; 0.99999 gives
// 32766.67, cut to 32766.
TEST(Formats, CallSamplesAreClampedAndTruncated) {
    const std::vector<std::pair<float, Sample>> cases{
        {2.5F, 32767}, {-1.0F, -32767}, {0.99999F, 32766}, {-0.00002F, 0}, {NAN, 0}};
    for (const auto& [value, sample] : cases) EXPECT_EQ(f32_to_i16(value), sample) << value;
}

}  // namespace
}  // namespace kavex::audio
