// The routers of the phone's messages: those that come in clear, and those of the session.

#include "engine/machine/machine.hpp"

namespace kavex::engine {
namespace {

using Handler = void(Machine&, const Json&);

// An envelope gives nothing when no session is open or when it can't be opened, and it is then
// dropped here. What does open goes to the gate first and not straight to dispatch().
void pass_to_gate(Machine& m, const std::optional<Json>& opened) {
    if (opened) m.gate.on_secure(*opened);
}

// Reached only through the table of sealed messages. The same word sent in clear finds no row, so
// it can't make this computer forget its phone.
void on_unpaired(Machine& m, const Json& /*message*/) {
    m.step.note("link: the SIM phone removed this computer");
    m.forget();
}

// Several types share this handler. The whole message is passed on, so the log relay tells them
// apart by their "t".
void to_log_relay(Machine& m, const Json& message) {
    m.log_relay.on_message(message);
}

// clang-format off
constexpr Route<Handler> clear_on_any_link[] = {
    {"x",         [](Machine& m, const Json& j) { pass_to_gate(m, m.session.open_control(j)); }},
    {"xb",        [](Machine& m, const Json& j) { pass_to_gate(m, m.session.open_bulk(j)); }},
    {"hello_ok",  [](Machine& m, const Json& j) { m.session.on_hello_ok(j); }},
    {"hello_err", [](Machine& m, const Json& j) { m.session.on_hello_err(j); }},
};

// Nothing vouches for these, so the relay is not trusted with them.
constexpr Route<Handler> clear_on_nearby_links[] = {
    {"restart",   [](Machine& m, const Json&)   { m.session.on_restart(); }},
    {"pair_ok",   [](Machine& m, const Json&)   { m.pairing.on_pair_ok(); }},
    {"pair_err",  [](Machine& m, const Json& j) { m.pairing.on_pair_err(j); }},
    {"peer_full", [](Machine& m, const Json& j) { m.pairing.on_peer_full(j); }},
};

// Types that ask nothing of us, such as "pong", "status" and "ack", have no row.
constexpr Route<Handler> sealed[] = {
    {"service",           [](Machine& m, const Json& j) { m.gate.on_service(j); }},
    {"device",            [](Machine& m, const Json& j) { m.on_device(j); }},
    {"peers",             [](Machine& m, const Json& j) { m.bridge.on_peers(j); }},
    {"ping",              [](Machine& m, const Json& j) { m.session.on_ping(j); }},
    {"lan_net",           [](Machine& m, const Json& j) { m.lan.on_lan_net(j); }},
    {"unpaired",          on_unpaired},

    {"ring",              [](Machine& m, const Json& j) { m.calls.on_ring(j); }},
    {"answered",          [](Machine& m, const Json& j) { m.calls.on_answered(j); }},
    {"connected",         [](Machine& m, const Json& j) { m.calls.on_connected(j); }},
    {"answer_unknown",    [](Machine& m, const Json& j) { m.calls.on_answer_unknown(j); }},
    {"call_state",        [](Machine& m, const Json& j) { m.calls.on_call_state(j); }},
    {"call_on",           [](Machine& m, const Json& j) { m.calls.on_call_on(j); }},
    {"call_failed",       [](Machine& m, const Json& j) { m.calls.on_call_failed(j); }},
    {"end",               [](Machine& m, const Json& j) { m.calls.on_end(j); }},
    {"busy_elsewhere",    [](Machine& m, const Json& j) { m.calls.on_busy_elsewhere(j); }},
    {"audio_unavailable", [](Machine& m, const Json& j) { m.calls.on_audio_unavailable(j); }},
    {"calls_seen",        [](Machine& m, const Json& j) { m.missed.on_calls_seen(j); }},
    {"wv_where",          [](Machine& m, const Json& j) { m.wifi.on_wv_where(j); }},

    {"sms",               [](Machine& m, const Json& j) { m.texts.on_sms(j); }},
    {"sms_out",           [](Machine& m, const Json& j) { m.texts.on_sms_out(j); }},
    {"sms_status",        [](Machine& m, const Json& j) { m.texts.on_sms_status(j); }},
    {"sms_dlv",           [](Machine& m, const Json& j) { m.texts.on_sms_dlv(j); }},
    {"sms_seen",          [](Machine& m, const Json& j) { m.text_sync.on_sms_seen(j); }},
    {"sms_hide",          [](Machine& m, const Json& j) { m.text_sync.on_sms_hide(j); }},
    {"sms_st_ok",         [](Machine& m, const Json& j) { m.text_sync.on_sms_st_ok(j); }},
    {"sms_del_done",      [](Machine& m, const Json& j) { m.text_sync.on_sms_del_done(j); }},

    {"contacts",          [](Machine& m, const Json& j) { m.data_sync.on_contacts_page(j); }},
    {"calls",             [](Machine& m, const Json& j) { m.data_sync.on_calls_page(j); }},
    {"smslog",            [](Machine& m, const Json& j) { m.data_sync.on_smslog_page(j); }},
    {"contacts_changed",  [](Machine& m, const Json&)   { m.data_sync.request_sync(); }},
    {"calls_changed",     [](Machine& m, const Json&)   { m.data_sync.request_sync(); }},
    {"smslog_changed",    [](Machine& m, const Json&)   { m.data_sync.request_sync(); }},
    {"contacts_err",      [](Machine& m, const Json& j) { m.data_sync.on_list_error(j); }},
    {"calls_err",         [](Machine& m, const Json& j) { m.data_sync.on_list_error(j); }},
    {"smslog_err",        [](Machine& m, const Json& j) { m.data_sync.on_list_error(j); }},
    {"contacts_same",     [](Machine& m, const Json&)   { m.data_sync.ask_photos(); }},
    {"photo",             [](Machine& m, const Json& j) { m.data_sync.on_photo(j); }},

    {"ft_offer",          [](Machine& m, const Json& j) { m.files.on_offer(j); }},
    {"ft_where",          [](Machine& m, const Json& j) { m.files.on_where(j); }},
    {"ft_pause",          [](Machine& m, const Json& j) { m.files.on_pause(j); }},
    {"ft_resume",         [](Machine& m, const Json& j) { m.files.on_resume(j); }},
    {"ft_net",            [](Machine& m, const Json& j) { m.browse.on_net(j); }},

    {"adb_qr",            [](Machine& m, const Json& j) { m.adb_qr.on_adb_qr(j); }},
    {"adb_qr_end",        [](Machine& m, const Json& j) { m.adb_qr.on_adb_qr_end(j); }},
    {"lg_ask",            to_log_relay},
    {"lg_ok",             to_log_relay},
    {"lg_no",             to_log_relay},
    {"lg_wait",           to_log_relay},
    {"lg_go",             to_log_relay},
    {"lg_done",           to_log_relay},
    {"lg_stop",           to_log_relay},
    {"lg_an",             to_log_relay},
};
// clang-format on

void route_clear(Machine& m, const Json& message) {
    // Handles what arrives outside an envelope. A type that belongs in the session, such as "sms",
    // has no row in either clear table and is ignored without a note.
    const std::string& type = message["t"].text();
    Handler* handler = find_route(clear_on_any_link, type);
    // The second table is tried only on a nearby link. A "restart" over Bluetooth starts the
    // handshake again, while over the relay it finds no handler and changes nothing.
    if (!handler && !m.channel.over_relay()) handler = find_route(clear_on_nearby_links, type);
    if (handler) handler(m, message);
}

// Called when the reassembler reports too many unfinished messages from a peer that has not proven
// itself.
void drop_flooding_peer(Machine& m) {
    // During a code search the link is the typed code's affair, so it does the leaving and the
    // ordinary link is not touched.
    if (m.typed_code.searching()) {
        m.typed_code.code_leave();
        return;
    }
    // The LAN search is told before the link is asked to close, while the channel still says which
    // link this was.
    if (m.channel.over_lan()) m.lan.fail_if_unproven();
    m.link.disconnect_link();
}

}  // namespace

// The way in for every control frame, from Bluetooth and the LAN alike. The session joins frames
// into a message, and the state of the typed code then decides who gets it.
void Machine::on_control(ByteView frame) {
    // A link that we have given up may still have had frames on their way.
    if (!channel.link_up()) return;

    // A frame that only adds a part to a longer message gives neither a message nor an overflow,
    // and nothing more happens until the rest has come.
    const auto [message, overflow] = session.receive(frame);
    // Checked before the message, so that nothing from a peer that is being dropped is still acted
    // upon.
    if (overflow) {
        drop_flooding_peer(*this);
    } else if (message) {
        // During a code search every message goes to the typed code, even a "hello_ok" or an "x"
        // that the clear tables would know.
        typed_code.searching() ? typed_code.on_message(*message) : route_clear(*this, *message);
    }
}

// Hands a message of the session to its family. The table is searched by the exact type, and a
// type without a row is ignored, so a phone that sends newer types does no harm.
void Machine::dispatch(const Json& message) {
    // Comes before the search for a handler, so the calls see every message, including types
    // without a row. A "pong", for example, is looked at here and then goes no further.
    calls.look_for_proof(message);
    if (Handler* handler = find_route(sealed, message["t"].text())) handler(*this, message);
}

}  // namespace kavex::engine
