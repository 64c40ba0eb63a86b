#pragma once

#include <atomic>
#include <optional>

#include "clock.hpp"
#include "msg.hpp"

namespace kavex::app {

/// The one way into the runtime thread. Any thread may post, and posting never waits.
///
/// What the relay and the Wi-Fi path receive is bounded, so that no sender can fill the memory while the
/// runtime is busy: audio is dropped, and the relay stops reading.
class Queue {
public:
    static constexpr std::size_t max_audio_packets = 64;
    static constexpr std::size_t max_control_bytes = 4_MiB;

    /// False once the queue is closed.
    bool post(Msg message);

    /// As `post`, but drops the message while too much is waiting.
    void post_audio(Msg message);

    /// As `post`, for a frame of `size` bytes whose sender heeds `crowded`.
    bool post_control(Msg message, std::size_t size);
    [[nodiscard]] bool crowded() const { return control_bytes_ >= max_control_bytes; }

    /// Nothing when the time is up, or when the queue is `finished`.
    [[nodiscard]] std::optional<Msg> receive_until(Instant deadline);
    [[nodiscard]] bool empty() const { return channel_.size() == 0; }

    /// What has been posted can still be received.
    void close() { channel_.close(); }
    [[nodiscard]] bool finished() const { return channel_.closed() && empty(); }

private:
    struct Posted {
        Msg message;
        std::size_t audio_packets = 0;
        std::size_t control_bytes = 0;
    };

    Channel<Posted> channel_;
    std::atomic<std::size_t> audio_packets_ = 0;
    std::atomic<std::size_t> control_bytes_ = 0;
};

}  // namespace kavex::app
