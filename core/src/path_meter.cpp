/*
 * Measures the quality of a packet stream from sequence numbers and arrival times in milliseconds.
 * on_packet() gathers losses, gaps and lateness, and window() hands them out and starts afresh.
 * The expected interval between packets is learned from one window and used to judge lateness in
 * the next ones.
 */
#include <algorithm>
#include <utility>

#include "kavex_base/saturating.hpp"
#include "kavex_core/wifi.hpp"

namespace kavex::core::wifi {
namespace {

// A packet further back than this is no straggler: the sender has started over.
constexpr std::int64_t max_reordering = 1000;
// Limits what one jump adds, so a leap from 10 to 10000 counts as 500 lost.
constexpr std::int64_t max_lost_at_once = 500;
constexpr std::size_t min_intervals_for_median = 5;
constexpr double shortest_interval_ms = 5;
constexpr double longest_interval_ms = 200;

// Works on a copy, as nth_element reorders. The percentage must be below 100 to stay inside: 95 of
// 20 samples picks index 19, the largest.
template <typename T>
T percentile(std::vector<T> samples, std::size_t percent) {
    if (samples.empty()) return 0;
    const auto found = samples.begin() + samples.size() * percent / 100;
    std::ranges::nth_element(samples, found);
    return *found;
}

}  // namespace

void PathMeter::on_packet(std::int64_t sequence, std::int64_t now) {
    if (last_sequence_ && sequence >= *last_sequence_ - max_reordering) {
        // Duplicates and stragglers are ignored; a straggler stays counted as lost. After 5000,
        // number 4000 is ignored, while 3999 counts as a new start and is not measured against the
        // old one.
        if (sequence <= *last_sequence_) return;
        measure(sequence - *last_sequence_, now - last_arrival_);
    }
    ++current_.received;
    last_sequence_ = sequence;
    last_arrival_ = now;
}

// With 20 ms expected, a step of 3 after 90 ms means 2 lost, an interval of 30 ms and 30 ms of
// lateness.
void PathMeter::measure(std::int64_t step, std::int64_t gap) {
    current_.lost =
        saturating_add(current_.lost, static_cast<std::uint32_t>(std::min(step - 1, max_lost_at_once)));
    current_.longest_gap_ms = std::max(current_.longest_gap_ms, gap);

    const auto steps = static_cast<double>(step);
    const auto took = static_cast<double>(gap);
    intervals_ms_.push_back(took / steps);
    lateness_ms_.push_back(static_cast<std::int64_t>(std::max(0.0, took - steps * expected_interval_ms_)));
}

std::optional<PathMeter::Window> PathMeter::window(std::int64_t now) {
    // Counts a silence that is still going on. With no packet in the window, this gap stays for
    // the next one.
    if (last_arrival_ > 0) current_.longest_gap_ms = std::max(current_.longest_gap_ms, now - last_arrival_);
    if (current_.received == 0) return std::nullopt;

    auto intervals = std::exchange(intervals_ms_, {});
    // Fewer samples are discarded and the earlier estimate stays.
    if (intervals.size() >= min_intervals_for_median) {
        expected_interval_ms_ =
            std::clamp(percentile(std::move(intervals), 50), shortest_interval_ms, longest_interval_ms);
    }
    current_.late_p95_ms = saturating_cast<std::uint32_t>(percentile(std::exchange(lateness_ms_, {}), 95));
    return std::exchange(current_, {});
}

}  // namespace kavex::core::wifi
