#pragma once

#include <cstdint>
#include <optional>

#include "kavex_core/handshake.hpp"
#include "kavex_core/wire.hpp"

#include "engine/link/link.hpp"

namespace kavex::engine {

/// Our end of the control channel: joins its frames, opens its envelopes, makes it secure with the
/// handshake, and checks that the phone is still there.
class Session {
public:
    Session(Step& step, const Identity& identity, PhoneChannel& channel, Link& link, LanSearch& lan, Hub& hub)
        : step_(step), identity_(identity), channel_(channel), link_(link), lan_(lan), hub_(hub) {}

    /// The bytes of all control frames since the session opened.
    [[nodiscard]] std::uint64_t rx_bytes() const { return rx_bytes_; }

    /// Gives the message that this frame completes, if any.
    [[nodiscard]] core::Reassembler::Unproven receive(ByteView frame);
    /// Sound from the phone is a sign of life too.
    void on_audio() { last_rx_at_ = step_.now(); }

    // What an "x" and an "xb" envelope hold.
    [[nodiscard]] std::optional<Json> open_control(const Json& envelope);
    [[nodiscard]] std::optional<Json> open_bulk(const Json& envelope);

    /// Does nothing while a recent one is unanswered.
    void start_hello();
    void on_hello_ok(const Json& message);
    void on_hello_err(const Json& message);
    void on_restart();

    // Our first words in a session.
    void send_ready();
    void send_device();

    void on_ping(const Json& message);
    void keep_alive();

    /// Drops what is half done, when the link is a new one or gone.
    void reset();

private:
    Step& step_;
    const Identity& identity_;
    PhoneChannel& channel_;
    Link& link_;
    LanSearch& lan_;
    Hub& hub_;

    core::Reassembler reassembler_;
    std::optional<core::Hello> hello_;
    Timestamp hello_sent_at_ = 0;

    std::uint64_t rx_bytes_ = 0;
    Timestamp last_rx_at_ = 0;
    Timestamp last_ping_at_ = 0;
    bool ping_pending_ = false;
};

}  // namespace kavex::engine
