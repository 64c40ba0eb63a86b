#pragma once

#include <algorithm>
#include <string_view>

#include "engine/bridge.hpp"
#include "engine/calls/call_sound.hpp"
#include "engine/calls/calls.hpp"
#include "engine/calls/missed_calls.hpp"
#include "engine/calls/wifi_path.hpp"
#include "engine/diagnostics/adb_qr.hpp"
#include "engine/diagnostics/log_relay.hpp"
#include "engine/files/browse.hpp"
#include "engine/files/files.hpp"
#include "engine/hub.hpp"
#include "engine/identity.hpp"
#include "engine/link/gate.hpp"
#include "engine/link/lan_search.hpp"
#include "engine/link/link.hpp"
#include "engine/link/session.hpp"
#include "engine/pairing/pairing.hpp"
#include "engine/pairing/typed_code.hpp"
#include "engine/phone_channel.hpp"
#include "engine/phone_data/data_sync.hpp"
#include "engine/phone_data/text_sync.hpp"
#include "engine/phone_data/texts.hpp"
#include "engine/step.hpp"

namespace kavex::engine {

/// The engine's families, wired together. It has no state of its own, and only it knows them all: its
/// routers hand out what comes from outside, and its fan-outs say who hears of an event, in which order.
struct Machine final : Hub {
    Machine(Identity who, Saved saved, Timestamp now)
        : identity(std::move(who)), step(std::move(saved), now) {}
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // What all families share.
    const Identity identity;
    Step step;
    PhoneChannel channel{step};
    Bridge bridge{step};

    // The way to the phone.
    LanSearch lan{step};
    Link link{step, identity, channel, lan, *this};
    Session session{step, identity, channel, link, lan, *this};
    Gate gate{step, channel, *this};
    Pairing pairing{step, identity, channel, link, lan, session, *this};
    TypedCode typed_code{step, channel, link, lan, pairing, *this};

    // What travels on it.
    Calls calls{step, channel, bridge, sound, missed, *this};
    MissedCalls missed{step, channel, bridge, calls};
    WifiPath wifi{step, channel, bridge, calls};
    CallSound sound{step, channel, bridge, wifi};
    Texts texts{step, channel, bridge};
    TextSync text_sync{step, channel, bridge, calls};
    DataSync data_sync{step, channel, bridge, missed};

    FtLine ft_line{channel, bridge};
    Files files{step, ft_line, browse, identity.config.folder};
    Browse browse{step, ft_line, channel, bridge, calls, files};

    LogRelay log_relay{step, channel, bridge, identity, link, calls, wifi};
    AdbQr adb_qr{step, channel};

    // inputs.cpp
    void handle(const In& input);
    void open_relay();

    // messages.cpp
    void on_control(ByteView frame);
    void dispatch(const Json& message) override;

    // commands.cpp
    void on_cmd(const Json& command);

    // timers.cpp
    void on_tick();

    // views.cpp
    [[nodiscard]] Json view(std::string_view what, std::string_view arg) const;
    [[nodiscard]] LinkFacts link_facts() const;
    [[nodiscard]] PairingStage pairing_stage() const override;

    // fan_outs.cpp
    void want_scan() override;
    void link_came_up();
    void session_opened() override;
    void on_device(const Json& message);
    void gate_opened() override;
    void link_lost(std::optional<Medium> was) override;
    void call_ended() override;
    void phone_replaced() override;
    void forget() override;
    /// Runs after every input that was routed.
    void upkeep();
};

/// A row of a router's table.
template <typename Handler>
struct Route {
    std::string_view name;
    Handler* handler;
};

/// Null for a name that the table lacks.
template <typename Handler, std::size_t size>
Handler* find_route(const Route<Handler> (&table)[size], std::string_view name) {
    const auto* route = std::ranges::find(table, name, &Route<Handler>::name);
    return route == std::end(table) ? nullptr : route->handler;
}

}  // namespace kavex::engine
