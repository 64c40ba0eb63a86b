/*
 * Converts in two stages: `smooth` appends a moving average of the input to `queued_`, and
 * `interpolate` walks that queue in steps of `ratio_`. What both leave behind carries over, so an
 * object serves one signal, its blocks in order.
 */
#include "resample.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kavex::audio {

namespace {

constexpr double same_rate_tolerance = 1e-9;
constexpr double max_unsmoothed_ratio = 1.5;

}  // namespace

// 48000 to 16000 Hz gives a window of 3; at a ratio of exactly 1.5 it stays 1, which changes
// nothing.
Resampler::Resampler(std::uint32_t source_rate, std::uint32_t target_rate)
    : ratio_(static_cast<double>(source_rate) / target_rate),
      window_(ratio_ > max_unsmoothed_ratio ? static_cast<std::size_t>(std::lround(ratio_)) : 1) {}

std::vector<float> Resampler::process(std::span<const float> input) {
    if (std::abs(ratio_ - 1) < same_rate_tolerance) return {input.begin(), input.end()};
    smooth(input);
    return interpolate();
}

void Resampler::smooth(std::span<const float> input) {
    const std::size_t carried = history_.size();
    history_.insert(history_.end(), input.begin(), input.end());
    for (std::size_t end = carried + 1; end <= history_.size(); ++end) {
        // A signal's first averages have fewer values to take.
        const std::size_t count = std::min(window_, end);
        const float sum = std::accumulate(history_.data() + end - count, history_.data() + end, 0.0F);
        queued_.push_back(sum / static_cast<float>(count));
    }
    history_.erase(history_.begin(), history_.end() - std::min(window_ - 1, history_.size()));
}

std::vector<float> Resampler::interpolate() {
    const auto length = static_cast<double>(queued_.size());
    std::vector<float> output;
    output.reserve(static_cast<std::size_t>(length / ratio_) + 1);
    // Interpolation needs the following value too, so the newest one waits for the next block.
    while (position_ + 1 < length) {
        const auto index = static_cast<std::size_t>(position_);
        const auto fraction = static_cast<float>(position_ - static_cast<double>(index));
        output.push_back((1 - fraction) * queued_[index] + fraction * queued_[index + 1]);
        position_ += ratio_;
    }
    // The position may pass the queue's end: at ratio 3, 8 values leave it at 9, so all 8 go and 1
    // remains to skip.
    const std::size_t consumed = std::min(static_cast<std::size_t>(position_), queued_.size());
    queued_.erase(queued_.begin(), queued_.begin() + consumed);
    position_ -= static_cast<double>(consumed);
    return output;
}

}  // namespace kavex::audio
