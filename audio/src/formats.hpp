#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "kavex_audio/device_layer.hpp"

/// Between a device's interleaved samples and mono floats of full scale 1.
namespace kavex::audio {

std::string_view name_of(SampleFormat format);

/// The functions below take only a supported format, and at least one channel.
[[nodiscard]] bool is_supported(SampleFormat format);

/// The mean of the channels. What is not a finite number reads as silence.
std::vector<float> downmix(const StreamConfig& config, ByteView samples);

/// How many samples of each channel fit into `size` bytes.
std::size_t frames_in(const StreamConfig& config, std::size_t size);

/// Writes each value to every channel, and silence once they run out. Gives the number of values used.
std::size_t upmix(const StreamConfig& config, std::span<const float> mono, std::span<std::byte> samples);

float i16_to_f32(Sample sample);
Sample f32_to_i16(float value);

}  // namespace kavex::audio
