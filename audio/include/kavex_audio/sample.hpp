#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

/// Inside the program, call sound is always signed 16-bit mono at 16 kHz.
namespace kavex::audio {

using Sample = std::int16_t;
using Samples = std::vector<Sample>;

inline constexpr std::uint32_t call_rate = 16000;  // Hz

constexpr std::size_t samples_in(std::chrono::milliseconds time) {
    return static_cast<std::size_t>(time.count()) * call_rate / 1000;
}

/// The unit of the microphone and the codec.
inline constexpr std::size_t frame_size = samples_in(std::chrono::milliseconds{20});
/// The unit of the speaker and the echo canceller.
inline constexpr std::size_t block_size = samples_in(std::chrono::milliseconds{10});
using Block = std::array<Sample, block_size>;

/// A failure is a text, fit for a note.
template <typename T>
using Result = std::expected<T, std::string>;

}  // namespace kavex::audio
