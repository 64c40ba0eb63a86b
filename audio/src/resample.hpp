#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kavex::audio {

/// Changes the rate of mono sound by linear interpolation. A run of blocks converts as one signal, so a
/// single block may give a sample more or less than its share.
class Resampler {
public:
    /// Both in Hz, and neither 0.
    Resampler(std::uint32_t source_rate, std::uint32_t target_rate);

    [[nodiscard]] std::vector<float> process(std::span<const float> input);

private:
    void smooth(std::span<const float> input);
    std::vector<float> interpolate();

    double ratio_;                ///< Input samples for each output sample.
    std::size_t window_;          ///< Of the moving average that keeps a falling rate from aliasing.
    std::vector<float> history_;  ///< The raw input that the next averages reach back to.
    std::vector<float> queued_;   ///< Smoothed, and not yet passed by `position_`.
    double position_ = 0;         ///< Of the next output, in `queued_`.
};

}  // namespace kavex::audio
