#pragma once

#include <deque>
#include <mutex>
#include <span>

#include "kavex_audio/sample.hpp"
#include "kavex_base/time.hpp"

namespace kavex::audio {

/// Holds the caller's voice between its uneven arrival and its steady playout.
/// Pushed by the runtime thread and pulled by the speaker's, under one mutex.
class Jitter {
public:
    void push(std::span<const Sample> samples);

    /// Silence until enough has gathered, and again after running short.
    [[nodiscard]] Block pull();

    void clear();

    /// How often playout has run short since the last `clear`.
    [[nodiscard]] std::size_t underruns() const;

private:
    // Trimming goes all the way back to the start level: trimming only the excess
    // would leave the call a quarter of a second late for good.
    static constexpr std::size_t start_level = samples_in(60ms);
    static constexpr std::size_t max_level = samples_in(240ms);

    mutable std::mutex mutex_;
    std::deque<Sample> samples_;
    bool started_ = false;
    std::size_t underruns_ = 0;
};

}  // namespace kavex::audio
