/*
 * One queue holds both kinds and so keeps their order, but each kind has its own limit, so a burst
 * of control frames can't use up the room for audio.
 */
#include "relay/outgoing.hpp"

#include "kavex_base/time.hpp"

namespace kavex::app {

namespace {

constexpr Duration max_audio_age = 160ms;

bool is_audio(const RelaySocket::Message& message) {
    return message.kind == RelaySocket::Kind::Binary;
}

}  // namespace

bool Outgoing::offer(RelaySocket::Message message, Instant now) {
    const std::lock_guard lock{mutex_};
    if (is_audio(message)) {
        if (audio_packets_ == max_audio_packets) return false;
        ++audio_packets_;
    } else {
        if (control_bytes_ + message.data.size() > max_control_bytes) return false;
        control_bytes_ += message.data.size();
    }
    items_.push_back({std::move(message), now});
    return true;
}

std::optional<RelaySocket::Message> Outgoing::take(Instant now) {
    const std::lock_guard lock{mutex_};
    while (!items_.empty()) {
        auto [message, queued] = std::move(items_.front());
        items_.pop_front();
        // Control frames are handed out however old they are.
        if (!is_audio(message)) {
            control_bytes_ -= message.data.size();
            return std::move(message);
        }
        // Counted off before the age is checked, because a stale packet leaves the queue too. One
        // queued 160 ms ago is still returned; at 161 ms the loop moves on to the next item.
        --audio_packets_;
        if (now - queued <= max_audio_age) return std::move(message);
    }
    return std::nullopt;
}

}  // namespace kavex::app
