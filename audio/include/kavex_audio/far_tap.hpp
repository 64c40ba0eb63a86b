#pragma once

#include <deque>
#include <mutex>
#include <span>

#include "kavex_audio/sample.hpp"
#include "kavex_base/time.hpp"

namespace kavex::audio {

/// What the speaker has played, on its way from the speaker's thread to the echo canceller on the
/// microphone's.
class FarTap {
public:
    void push(std::span<const Sample> samples);

    /// Takes all the whole blocks; a partial one waits for its rest.
    [[nodiscard]] Samples drain();

private:
    // Without a microphone nobody drains the tap.
    static constexpr std::size_t capacity = samples_in(1s);

    std::mutex mutex_;
    std::deque<Sample> samples_;
};

}  // namespace kavex::audio
