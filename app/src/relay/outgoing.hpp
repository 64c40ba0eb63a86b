#pragma once

#include <deque>
#include <mutex>
#include <optional>

#include "kavex_base/bytes.hpp"

#include "relay/socket.hpp"

namespace kavex::app {

/// What waits to go to the relay, bounded so that a stalled relay can't fill the memory. Filled by the
/// runtime thread and emptied by the worker's.
class Outgoing {
public:
    static constexpr std::size_t max_audio_packets = 64;
    // By bytes and not by count: asking for every contact's photo is thousands of small frames at once.
    static constexpr std::size_t max_control_bytes = 4_MiB;

    /// False, and the message is dropped, when there is no room for its kind.
    bool offer(RelaySocket::Message message, Instant now);

    /// The oldest message. Audio that has become too old to be worth hearing is dropped on the way.
    [[nodiscard]] std::optional<RelaySocket::Message> take(Instant now);

private:
    struct Item {
        RelaySocket::Message message;
        Instant queued;
    };

    std::mutex mutex_;
    std::deque<Item> items_;
    std::size_t audio_packets_ = 0;
    std::size_t control_bytes_ = 0;
};

}  // namespace kavex::app
