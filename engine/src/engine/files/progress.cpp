#include "engine/files/progress.hpp"

#include <cmath>

namespace kavex::engine {
namespace {

constexpr Duration rate_window = 4s;
constexpr double longest_estimate = 1e18;  // still fits the result

}  // namespace

void Progress::record(Timestamp now, std::uint64_t moved, std::uint64_t files_done) {
    files_done_ = files_done;
    samples_.push_back({now, moved});
    std::erase_if(samples_, [&](const Sample& sample) { return elapsed(sample.at, now) > rate_window; });
}

unsigned Progress::percent_of(std::uint64_t total) const {
    if (total == 0) return 0;
    return static_cast<unsigned>(100.0L * std::min(moved(), total) / total);
}

double Progress::rate() const {
    if (samples_.empty()) return 0;
    const std::chrono::duration<double, std::milli> span = elapsed(samples_.front().at, samples_.back().at);
    if (span == 0ms) return 0;
    return static_cast<double>(saturating_sub(moved(), samples_.front().moved)) * 1000 / span.count();
}

std::optional<std::uint64_t> Progress::seconds_until(std::uint64_t total) const {
    if (rate() <= 1 || total <= moved()) return std::nullopt;
    return std::llround(std::min(static_cast<double>(total - moved()) / rate(), longest_estimate));
}

}  // namespace kavex::engine
