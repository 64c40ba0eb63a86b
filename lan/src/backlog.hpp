#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>

#include "kavex_base/bytes.hpp"

namespace kavex::lan {

/// Counts the frames that were read but not yet handled, over all connections, for any thread. It is shared
/// with its receipts, which may outlive the link.
class Backlog : public std::enable_shared_from_this<Backlog> {
public:
    /// False when `stop` ended the wait.
    [[nodiscard]] bool wait_for_room(const std::stop_token& stop) {
        std::unique_lock lock{mutex_};
        shrunk_.wait(lock, stop, [this] { return size_ < limit; });
        return !stop.stop_requested();
    }

    /// The frame counts for as long as the receipt lives.
    [[nodiscard]] std::shared_ptr<void> add(std::size_t frame_size) {
        const std::size_t cost = frame_size + cost_of_keeping;
        {
            const std::lock_guard lock{mutex_};
            size_ += cost;
        }
        return {this, [self = shared_from_this(), cost](void*) { self->remove(cost); }};
    }

private:
    static constexpr std::size_t limit = 4_MiB;
    /// Roughly what a queued event takes besides its bytes. Tiny frames would otherwise be nearly free.
    static constexpr std::size_t cost_of_keeping = 512;

    void remove(std::size_t cost) {
        const std::lock_guard lock{mutex_};
        size_ -= cost;
        shrunk_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable_any shrunk_;
    std::size_t size_ = 0;
};

}  // namespace kavex::lan
