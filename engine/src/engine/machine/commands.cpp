// The router of the window's commands. A missing or mistyped argument reads as empty, false or absent.

#include "engine/machine/machine.hpp"

namespace kavex::engine {
namespace {

using Handler = void(Machine&, const Json&);

// Has the shape of a handler, so that on_cmd() can fall back on it when the table has no row for a
// name.
void note_unknown(Machine& m, const Json& command) {
    m.step.note("button: unknown {}", command["cmd"].text());
}

// A switch that can't be used now is noted just like a command that does not exist, and nothing
// else happens.
void internet(Machine& m, const Json& command) {
    if (!m.link.set_internet(command["on"] == true)) note_unknown(m, command);
}

// Takes the result of reading a pasted text or an image. Without an offer the pairing fails with
// "not_a_code", and a typed code that is being searched for carries on undisturbed.
void pair_with(Machine& m, std::optional<core::Offer> offer) {
    if (!offer) {
        m.pairing.fail("not_a_code");
        return;
    }
    // Must come first: a link that comes up is given to the typed code for as long as that is
    // searching, so the phone of this offer would end up with the wrong family.
    m.typed_code.stop();
    m.pairing.pair_with(std::move(*offer));
}

// The window has one cancel command for both ways to pair, so both are told, whichever of them is
// under way.
void pair_cancel(Machine& m, const Json& /*command*/) {
    m.typed_code.stop();
    m.pairing.cancel();
}

// Here "sim" is a number that picks a SIM, while in the delete commands the same key is a yes or
// no.
void send_sms(Machine& m, const Json& command) {
    m.texts.send_text(command["to"].text(), command["body"].text(), command["sim"].as_int());
}

// How far a deletion goes. "here" wins over "sim": with both true the result is ThisComputer, with
// only "sim" true it is PhoneToo, and with neither it is AllComputers. A missing or mistyped "sim"
// therefore never reaches the phone's own copy.
DeleteOn reach_of(const Json& command) {
    if (command["here"] == true) return DeleteOn::ThisComputer;
    return command["sim"] == true ? DeleteOn::PhoneToo : DeleteOn::AllComputers;
}

void delete_sms(Machine& m, const Json& command) {
    m.text_sync.delete_text(command["id"].text(), reach_of(command));
}

void delete_thread(Machine& m, const Json& command) {
    m.text_sync.delete_thread(command["peer"].text(), reach_of(command));
}

// The number comes under "to", the same key that "dial" and "send_sms" use.
void add_contact(Machine& m, const Json& command) {
    m.data_sync.add_contact(command["name"].text(), command["to"].text());
}

// clang-format off
constexpr Route<Handler> commands[] = {
    {"unpair",        [](Machine& m, const Json&)   { m.link.unpair(); }},
    {"internet",      internet},

    {"pair_text",     [](Machine& m, const Json& j) { pair_with(m, core::parse_qr(j["text"].text())); }},
    {"pair_image",    [](Machine& m, const Json& j) { pair_with(m, offer_from_data_url(j["data"].text())); }},
    {"pair_code",     [](Machine& m, const Json& j) { m.typed_code.pair_code(j["code"].text()); }},
    {"pair_replace",  [](Machine& m, const Json&)   { m.pairing.replace(); }},
    {"pair_cancel",   pair_cancel},

    {"dial",          [](Machine& m, const Json& j) { m.calls.dial(j["to"].text(), j["sim"].as_int()); }},
    {"answer",        [](Machine& m, const Json&)   { m.calls.answer(); }},
    {"hangup",        [](Machine& m, const Json&)   { m.calls.hangup(); }},
    {"mute",          [](Machine& m, const Json& j) { m.calls.mute(j["on"] == true); }},
    {"dtmf",          [](Machine& m, const Json& j) { m.calls.dtmf(j["d"].text()); }},
    {"heard",         [](Machine& m, const Json& j) { m.calls.heard(j["ok"] == true); }},
    {"call_sim",      [](Machine& m, const Json& j) { m.calls.choose_sim(j["slot"].as_int()); }},
    {"calls_seen",    [](Machine& m, const Json&)   { m.missed.mark_seen(); }},
    {"wifi_check",    [](Machine& m, const Json& j) { m.wifi.wifi_check(j["force"] == true); }},

    {"send_sms",      send_sms},
    {"retry_sms",     [](Machine& m, const Json& j) { m.texts.retry(j["id"].text()); }},
    {"read",          [](Machine& m, const Json& j) { m.text_sync.read_thread(j["peer"].text()); }},
    {"delete_sms",    delete_sms},
    {"delete_thread", delete_thread},
    {"refresh",       [](Machine& m, const Json&)   { m.data_sync.request_sync(); }},
    {"add_contact",   add_contact},

    {"files_send",    [](Machine& m, const Json& j) { m.files.send(j["files"]); }},
    {"files_accept",  [](Machine& m, const Json&)   { m.files.accept(); }},
    {"files_decline", [](Machine& m, const Json&)   { m.files.decline(); }},
    {"files_cancel",  [](Machine& m, const Json&)   { m.files.cancel(); }},
    {"files_reset",   [](Machine& m, const Json&)   { m.files.reset(); }},

    {"browse_show",   [](Machine& m, const Json& j) { m.browse.show(j["kind"].text()); }},
    {"browse_more",   [](Machine& m, const Json& j) { m.browse.more(j["kind"].text()); }},
    {"browse_again",  [](Machine& m, const Json& j) { m.browse.again(j["kind"].text()); }},
    {"browse_hide",   [](Machine& m, const Json&)   { m.browse.hide(); }},
    {"browse_wake",   [](Machine& m, const Json&)   { m.browse.wake(); }},
    {"browse_get",    [](Machine& m, const Json& j) { m.browse.get(j["ids"]); }},

    {"log_offer",     [](Machine& m, const Json&)   { m.log_relay.offer(); }},
    {"log_confirm",   [](Machine& m, const Json&)   { m.log_relay.confirm(); }},
    {"log_decline",   [](Machine& m, const Json&)   { m.log_relay.decline(); }},
    {"log_cancel",    [](Machine& m, const Json&)   { m.log_relay.cancel(); }},
    {"log_reset",     [](Machine& m, const Json&)   { m.log_relay.reset(); }},
    {"adb_qr_close",  [](Machine& m, const Json&)   { m.adb_qr.close_by_user(); }},
};
// clang-format on

}  // namespace

// Runs one command from the window. A command without a name reads as an empty one, finds no row
// and is noted as unknown.
void Machine::on_cmd(const Json& command) {
    const std::string& name = command["cmd"].text();
    // Pairing needs a nearby link, as its answers are not accepted over the relay. The loss is
    // reported right here, because disconnect_link() would only ask for it and the handler below
    // would run with the relay still up. The prefix alone decides, so "pair_cancel" ends a relay
    // link too, while "unpair" does not match.
    if (name.starts_with("pair_") && channel.over_relay()) link.on_disconnected("switching to local pairing");

    // The row's function gets the whole command and picks its own arguments, so a new command
    // needs only a new row.
    Handler* handler = find_route(commands, name);
    (handler ? handler : note_unknown)(*this, command);
}

}  // namespace kavex::engine
