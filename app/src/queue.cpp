/*
 * Each message carries its own cost through the channel, so the receiver takes off the counters
 * exactly what the poster added.
 */
#include "queue.hpp"

namespace kavex::app {

bool Queue::post(Msg message) {
    return channel_.send({.message = std::move(message)});
}

void Queue::post_audio(Msg message) {
    // Audio also gives way when control frames alone have filled their limit.
    if (audio_packets_ >= max_audio_packets || crowded()) return;
    ++audio_packets_;
    channel_.send({.message = std::move(message), .audio_packets = 1});
}

bool Queue::post_control(Msg message, std::size_t size) {
    // Tiny frames take room too.
    const std::size_t cost = size + sizeof(Posted);
    // Added before the send; otherwise the receiver could subtract first and wrap the unsigned
    // count.
    control_bytes_ += cost;
    return channel_.send({.message = std::move(message), .control_bytes = cost});
}

std::optional<Msg> Queue::receive_until(Instant deadline) {
    auto posted = channel_.receive_until(deadline);
    if (!posted) return std::nullopt;
    audio_packets_ -= posted->audio_packets;
    control_bytes_ -= posted->control_bytes;
    return std::move(posted->message);
}

}  // namespace kavex::app
