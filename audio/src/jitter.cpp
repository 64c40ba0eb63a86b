/*
 * Holds samples between a pushing and a pulling thread behind one mutex: pulls give silence until
 * `start_level` samples have gathered, and again after one that ran short.
 */
#include "kavex_audio/jitter.hpp"

#include <algorithm>

namespace kavex::audio {

void Jitter::push(std::span<const Sample> samples) {
    const std::lock_guard lock{mutex_};
    samples_.insert(samples_.end(), samples.begin(), samples.end());
    // Cuts down to `start_level`, so one burst's delay goes at once.
    if (samples_.size() > max_level) samples_.erase(samples_.begin(), samples_.end() - start_level);
    if (samples_.size() >= start_level) started_ = true;
}

Block Jitter::pull() {
    Block block{};
    const std::lock_guard lock{mutex_};
    if (!started_) return block;

    const std::size_t count = std::min(block.size(), samples_.size());
    std::copy_n(samples_.begin(), count, block.begin());
    samples_.erase(samples_.begin(), samples_.begin() + count);
    // The missing tail stays zero. Taking exactly the last sample is not short; the next pull
    // would be.
    if (count < block.size()) {
        started_ = false;
        ++underruns_;
    }
    return block;
}

void Jitter::clear() {
    const std::lock_guard lock{mutex_};
    samples_.clear();
    started_ = false;
    underruns_ = 0;
}

std::size_t Jitter::underruns() const {
    const std::lock_guard lock{mutex_};
    return underruns_;
}

}  // namespace kavex::audio
