#pragma once

#include <cstddef>
#include <optional>

#include "kavex_base/json.hpp"
#include "kavex_core/session.hpp"

#include "engine/step.hpp"

namespace kavex::engine {

enum class Medium { Bluetooth, Lan, Relay };

/// The way to the phone, and how far it has come: down, up, secure, and at last with its gate open.
/// Each of these includes the one before.
class PhoneChannel {
public:
    explicit PhoneChannel(Step& step) : step_(step) {}

    [[nodiscard]] std::optional<Medium> medium() const { return medium_; }
    [[nodiscard]] bool link_up() const { return medium_.has_value(); }
    [[nodiscard]] bool over_lan() const { return medium_ == Medium::Lan; }
    [[nodiscard]] bool over_relay() const { return medium_ == Medium::Relay; }
    [[nodiscard]] bool secure() const { return session_.has_value(); }
    /// What the phone last said of its service; nothing until it says.
    [[nodiscard]] std::optional<bool> serving() const { return serving_; }
    [[nodiscard]] bool gate_open() const { return secure() && serving_ == true; }
    /// The longest frame of the last link that had such a limit.
    [[nodiscard]] std::size_t value_size() const { return value_size_; }

    /// Seals and sends. Without a session the message is dropped, so this may be called at any time.
    /// False when it did not leave: for want of a session, or because it is too long for the link.
    bool send(const Json& message);
    /// Only for the handshake and for pairing.
    bool send_plain(const Json& message);

    /// Only while `secure`.
    [[nodiscard]] core::PeerSession& session() { return *session_; }

    // The transitions, for the link, the session and the gate.
    void come_up(Medium medium, std::optional<std::size_t> value_size = std::nullopt);
    void open_session(core::PeerSession session);
    void set_serving(std::optional<bool> serving) { serving_ = serving; }
    void close_session();
    void go_down();

private:
    static constexpr std::size_t usual_value_size = 182;

    Step& step_;
    std::optional<Medium> medium_;
    std::size_t value_size_ = usual_value_size;
    std::optional<core::PeerSession> session_;
    std::optional<bool> serving_;
};

}  // namespace kavex::engine
