#pragma once

#include "kavex_audio/device_layer.hpp"

#include "resample.hpp"

namespace kavex::audio {

/// The output stream's callback: fills the device's buffers from a source of mono blocks.
class Speaker {
public:
    using Source = std::move_only_function<Block()>;

    Speaker(const StreamConfig& config, std::uint32_t source_rate, Source source);

    void operator()(std::span<std::byte> samples);

private:
    void queue_block();

    StreamConfig config_;
    Resampler resampler_;
    Source source_;
    std::vector<float> queue_;  ///< At the device's rate, not yet written.
};

}  // namespace kavex::audio
