/*
 * Sends messages to the phone over whichever link is up, sealed once there is a session, whole on
 * the local network and cut into frames elsewhere.
 */
#include "engine/phone_channel.hpp"

#include "kavex_core/wire.hpp"

namespace kavex::engine {

bool PhoneChannel::send(const Json& message) {
    return session_ && send_plain(session_->seal_control(message));
}

bool PhoneChannel::send_plain(const Json& message) {
    if (over_lan()) {
        step_.emit(LanCmd::Write{to_bytes(bytes_of(message.dump()))});
        return true;
    }
    auto frames = core::encode(message, value_size_);
    if (!frames) {
        step_.note("link: a message of {} bytes is too long for values of {} bytes, not sent",
                   frames.error().bytes, value_size_);
        return false;
    }
    // Reached only when the whole message could be encoded, so none leaves in part.
    for (Bytes& frame : *frames) step_.emit(Out::Control{std::move(frame)});
    return true;
}

void PhoneChannel::come_up(Medium medium, std::optional<std::size_t> value_size) {
    close_session();
    medium_ = medium;
    value_size_ = value_size.value_or(value_size_);
}

void PhoneChannel::open_session(core::PeerSession session) {
    session_ = std::move(session);
    // What was said under an earlier session doesn't count: the gate stays shut until the phone
    // reports anew.
    serving_.reset();
}

void PhoneChannel::close_session() {
    session_.reset();
}

void PhoneChannel::go_down() {
    close_session();
    serving_.reset();
    medium_.reset();
}

}  // namespace kavex::engine
