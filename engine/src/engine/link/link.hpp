#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/hub.hpp"
#include "engine/identity.hpp"
#include "engine/link/lan_search.hpp"
#include "engine/phone_channel.hpp"
#include "engine/step.hpp"

namespace kavex::engine {

enum class Phase { Unpaired, Searching, Connected, Secure };

/// The enumerator's own name.
std::string_view name_of(Phase phase);

/// Which link leads to the phone. There is one at a time, and the first to come up stays until it is lost.
class Link {
public:
    Link(Step& step, const Identity& identity, PhoneChannel& channel, LanSearch& lan, Hub& hub)
        : step_(step), identity_(identity), channel_(channel), lan_(lan), hub_(hub) {}

    /// Not kept anywhere: it follows from the pairing, the link and the session.
    [[nodiscard]] Phase phase() const;
    /// A held offer does not count: nothing happens until the user has chosen.
    [[nodiscard]] bool pairing() const;
    [[nodiscard]] bool forget_pending() const { return forget_at_.has_value(); }

    /// Whether the input comes from a second link, which is then told to stop.
    [[nodiscard]] bool turns_away(const In& input);

    /// Looks for the paired phone on both nearby links, or stops them when there is none.
    void search();

    /// For Bluetooth and the relay. False when the link is of no use and is being closed.
    [[nodiscard]] bool on_connected(Medium medium, std::size_t value_size);
    void on_lan_connected(const LanIn::Connected& connection);
    /// Gives the link its full time, from now on, to become secure.
    void await_session();

    /// Only asks the link to close. Its loss comes later, as an input.
    void disconnect_link();
    void on_disconnected(std::string_view reason);

    // The relay.
    [[nodiscard]] bool relay_wanted() const;
    [[nodiscard]] std::optional<RelayCredentials> internet_credentials() const;
    /// False when the switch can't be used now.
    [[nodiscard]] bool set_internet(bool on);

    void unpair();
    void forget();

    // The timers.
    void search_again();
    void close_if_not_secure();
    void forget_when_due();

private:
    void come_up(Medium medium, std::optional<std::size_t> value_size);

    Step& step_;
    const Identity& identity_;
    PhoneChannel& channel_;
    LanSearch& lan_;
    Hub& hub_;

    Timestamp connected_at_ = 0;
    bool overdue_ = false;  ///< It has been told to close for not becoming secure.
    std::optional<Timestamp> forget_at_;
};

}  // namespace kavex::engine
