#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "kavex_base/time.hpp"

namespace kavex::engine {

/// How far a transfer has come, and how fast it goes. Sizes are in bytes.
class Progress {
public:
    void record(Timestamp now, std::uint64_t moved, std::uint64_t files_done);

    [[nodiscard]] std::uint64_t moved() const { return samples_.empty() ? 0 : samples_.back().moved; }
    [[nodiscard]] std::uint64_t files_done() const { return files_done_; }
    [[nodiscard]] unsigned percent_of(std::uint64_t total) const;

    /// Bytes a second, over the last few seconds.
    [[nodiscard]] double rate() const;
    [[nodiscard]] std::optional<std::uint64_t> seconds_until(std::uint64_t total) const;

private:
    struct Sample {
        Timestamp at = 0;
        std::uint64_t moved = 0;
    };

    std::deque<Sample> samples_;
    std::uint64_t files_done_ = 0;
};

}  // namespace kavex::engine
