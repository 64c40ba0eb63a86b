// The router of the inputs.

#include "kavex_base/overloaded.hpp"

#include "engine/machine/machine.hpp"

namespace kavex::engine {
namespace {

constexpr std::size_t relay_value_size = 60'000;

void on_connected(Machine& m, Medium medium, std::size_t value_size) {
    if (m.link.on_connected(medium, value_size)) m.link_came_up();
}

void on_closed(Machine& m) {
    if (!m.typed_code.searching()) m.link.on_disconnected("link closed");
}

void on_lan_connected(Machine& m, const LanIn::Connected& connection) {
    const bool for_code = connection.via == "code";
    if (for_code == m.typed_code.searching()) {
        m.link.on_lan_connected(connection);
        m.link_came_up();
    } else if (for_code) {
        m.step.emit(LanCmd::Disconnect{});
    }
}

void on_lan_closed(Machine& m, std::string_view reason) {
    m.typed_code.searching() ? m.typed_code.on_link_lost() : m.link.on_disconnected(reason);
}

void on_audio(Machine& m, ByteView sealed) {
    m.session.on_audio();
    m.calls.take_audio(sealed);
}

void route(Machine& m, const LanIn& event) {
    match(
        event,  //
        [&](const LanIn::Connected& connection) { on_lan_connected(m, connection); },
        [&](const LanIn::Closed& closed) { on_lan_closed(m, closed.reason); },
        [&](const LanIn::Frame& frame) { m.on_control(frame.bytes); },
        [&](const LanIn::NotFound& result) { m.lan.on_not_found(result); },
        [&](const LanIn::Note& note) { m.step.note("{}", note.text); });
}

void route(Machine& m, const WifiIn& event) {
    match(
        event,  //
        [&](const WifiIn::Answered& answer) { m.wifi.on_answered(answer.own_hotspot); },
        [&](const WifiIn::Quiet&) { m.wifi.on_quiet(); },
        [&](const WifiIn::Audio& audio) {
            if (m.wifi.on_audio()) on_audio(m, audio.bytes);
        },
        [&](const WifiIn::CheckDone& done) { m.wifi.on_check_done(done.answered); },
        [&](const WifiIn::Note& note) { m.step.note("wifi: {}", note.text); });
}

void route(Machine& m, const FtIn& event) {
    match(
        event,  //
        [&](const FtIn::BrowseItems& page) { m.browse.on(page); },
        [&](const FtIn::BrowseFailed& failed) { m.browse.on(failed); },
        [&](const FtIn::BrowseClosed& closed) { m.browse.on(closed); },
        [&](const auto& of_the_transfer) { m.files.on(of_the_transfer); });
}

void route(Machine& m, const In& input) {
    match(
        input,  //
        [&](const In::Connected& connected) { on_connected(m, Medium::Bluetooth, connected.value_size); },
        [&](const In::Closed&) { on_closed(m); },
        [&](const In::Control& control) { m.on_control(control.bytes); },
        [&](const In::Audio& audio) { on_audio(m, audio.bytes); },
        [&](const In::Lan& event) { route(m, event); }, [&](const In::Wifi& event) { route(m, event); },
        [&](const In::Ft& event) { route(m, event); },
        [&](const In::Mic& mic) { m.sound.on_mic(mic.samples); }, [&](const In::Tick&) { m.on_tick(); },
        [&](const In::Command& command) { m.on_cmd(command.json); });
}

}  // namespace

void Machine::handle(const In& input) {
    if (link.turns_away(input)) return;
    route(*this, input);
    upkeep();
}

void Machine::open_relay() {
    step.emit(BleCmd::Stop{});
    on_connected(*this, Medium::Relay, relay_value_size);
    upkeep();
}

}  // namespace kavex::engine
