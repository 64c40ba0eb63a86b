/*
 * Fills each device buffer from `queue_`, taking source blocks, resampled to the device's rate,
 * only while the queue holds too few frames.
 */
#include "speaker.hpp"

#include <algorithm>

#include "formats.hpp"

namespace kavex::audio {

Speaker::Speaker(const StreamConfig& config, std::uint32_t source_rate, Source source)
    : config_(config), resampler_(source_rate, config.rate), source_(std::move(source)) {}

void Speaker::operator()(std::span<std::byte> samples) {
    const std::size_t frames = frames_in(config_, samples.size());
    while (queue_.size() < frames) queue_block();
    const std::size_t written = upmix(config_, queue_, samples);
    // What the last block gave beyond this buffer opens the next.
    queue_.erase(queue_.begin(), queue_.begin() + written);
}

// May add more or less than `block_size`, hence the caller's loop.
void Speaker::queue_block() {
    std::array<float, block_size> block{};
    std::ranges::transform(source_(), block.begin(), i16_to_f32);
    const auto converted = resampler_.process(block);
    queue_.insert(queue_.end(), converted.begin(), converted.end());
}

}  // namespace kavex::audio
