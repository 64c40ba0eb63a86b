// The router of the inputs.

#include "kavex_base/overloaded.hpp"

#include "engine/machine/machine.hpp"

namespace kavex::engine {
namespace {

// Bluetooth reports its value size when it connects. The relay goes through the same
// on_connected() and is given this fixed one.
constexpr std::size_t relay_value_size = 60'000;

// A link that was refused is already being closed, so nobody hears that it came up.
void on_connected(Machine& m, Medium medium, std::size_t value_size) {
    if (m.link.on_connected(medium, value_size)) m.link_came_up();
}

// While a typed code is being searched for, the end of a Bluetooth link is no loss to report. A
// closed LAN link is, and on_lan_closed() hands it to the typed code.
void on_closed(Machine& m) {
    if (!m.typed_code.searching()) m.link.on_disconnected("link closed");
}

void on_lan_connected(Machine& m, const LanIn::Connected& connection) {
    const bool for_code = connection.via == "code";
    // The connection has to fit what is going on. One made for a code is taken only during a code
    // search, and any other only outside of one. A code connection that arrives after the search
    // has ended is closed, and an ordinary one during a search is passed over.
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

void on_wifi_audio(Machine& m, ByteView sealed) {
    // Sound that the Wi-Fi path does not accept is dropped before it can count as a sign of life.
    if (m.wifi.on_audio()) on_audio(m, sealed);
}

// clang-format off
void route(Machine& m, const LanIn& event) {
    match(event,
        [&](const LanIn::Connected& in)   { on_lan_connected(m, in); },
        [&](const LanIn::Closed& in)      { on_lan_closed(m, in.reason); },
        [&](const LanIn::Frame& in)       { m.on_control(in.bytes); },
        [&](const LanIn::NotFound& in)    { m.lan.on_not_found(in); },
        [&](const LanIn::Note& in)        { m.step.note("{}", in.text); });
}

void route(Machine& m, const WifiIn& event) {
    match(event,
        [&](const WifiIn::Answered& in)   { m.wifi.on_answered(in.own_hotspot); },
        [&](const WifiIn::Quiet&)         { m.wifi.on_quiet(); },
        [&](const WifiIn::Audio& in)      { on_wifi_audio(m, in.bytes); },
        [&](const WifiIn::CheckDone& in)  { m.wifi.on_check_done(in.answered); },
        [&](const WifiIn::Note& in)       { m.step.note("wifi: {}", in.text); });
}

// The last case catches every event that is not named above it, so a new kind of event goes to the
// files unless it gets its own line.
void route(Machine& m, const FtIn& event) {
    match(event,
        [&](const FtIn::BrowseItems& in)  { m.browse.on(in); },
        [&](const FtIn::BrowseFailed& in) { m.browse.on(in); },
        [&](const FtIn::BrowseClosed& in) { m.browse.on(in); },
        [&](const auto& of_the_transfer)  { m.files.on(of_the_transfer); });
}

// The LAN, Wi-Fi and file inputs go on to the overloads above, which must stay declared before
// this one.
void route(Machine& m, const In& input) {
    match(input,
        [&](const In::Connected& in)      { on_connected(m, Medium::Bluetooth, in.value_size); },
        [&](const In::Closed&)            { on_closed(m); },
        [&](const In::Control& in)        { m.on_control(in.bytes); },
        [&](const In::Audio& in)          { on_audio(m, in.bytes); },
        [&](const In::Lan& in)            { route(m, in); },
        [&](const In::Wifi& in)           { route(m, in); },
        [&](const In::Ft& in)             { route(m, in); },
        [&](const In::Mic& in)            { m.sound.on_mic(in.samples); },
        [&](const In::Tick&)              { m.on_tick(); },
        [&](const In::Command& in)        { m.on_cmd(in.json); });
}
// clang-format on

}  // namespace

void Machine::handle(const In& input) {
    // An input from a second link ends here and does not even cause the upkeep.
    if (link.turns_away(input)) return;
    route(*this, input);
    upkeep();
}

// The relay does not come up through handle(), so the upkeep is run here as well.
void Machine::open_relay() {
    step.emit(BleCmd::Stop{});
    on_connected(*this, Medium::Relay, relay_value_size);
    upkeep();
}

}  // namespace kavex::engine
