/*
 * Queues played samples under a mutex, drops the oldest beyond one second, and hands the rest out
 * in whole blocks.
 */
#include "kavex_audio/far_tap.hpp"

namespace kavex::audio {

void FarTap::push(std::span<const Sample> samples) {
    const std::lock_guard lock{mutex_};
    samples_.insert(samples_.end(), samples.begin(), samples.end());
    if (samples_.size() > capacity) samples_.erase(samples_.begin(), samples_.end() - capacity);
}

Samples FarTap::drain() {
    const std::lock_guard lock{mutex_};
    // Of 400 samples, 320 leave and 80 stay.
    const auto end = samples_.end() - samples_.size() % block_size;
    Samples blocks(samples_.begin(), end);
    samples_.erase(samples_.begin(), end);
    return blocks;
}

}  // namespace kavex::audio
