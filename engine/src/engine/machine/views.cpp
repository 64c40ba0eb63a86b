// The router of the views, and those that draw on several families.

#include "kavex_base/text.hpp"

#include "engine/machine/machine.hpp"
#include "engine/phone_data/list_views.hpp"

namespace kavex::engine {
namespace {

using Builder = Json(const Machine&, std::string_view arg);

/// Trouble on the local network is no news to a user whose phone only ever talks Bluetooth.
bool lan_matters(const Machine& m) {
    const Saved& saved = m.step.saved();
    // Searching for a typed code goes over the local network alone, and a saved place there means
    // that the phone has been reached that way, so both count before any offer is looked at.
    if (m.typed_code.searching() || saved.lan_last) return true;
    // An offer being tried decides alone, whatever the old pairing used. One without addresses is
    // meant for Bluetooth, so the answer is false even though the local network gets a try as
    // well.
    if (const core::Offer* offer = m.pairing.offer()) return !offer->ips.empty();
    return saved.ble != true;
}

// A link that is up but has no session yet leaves "ble", "lan" and "internet" all false. At most
// one of them is true, since the channel has a single medium.
Json path_view(const Machine& m) {
    const auto secure_over = [&](Medium medium) {
        return m.channel.secure() && m.channel.medium() == medium;
    };
    Json path = m.wifi.view();
    path.set("ble", secure_over(Medium::Bluetooth));
    path.set("lan", secure_over(Medium::Lan));
    path.set("internet", secure_over(Medium::Relay));
    // Unlike the three above, this doesn't wait for a secure session: a local-network link that is
    // merely up is enough, or the Wi-Fi state by itself.
    path.set("hotspot", (m.channel.over_lan() && m.lan.connection().hotspot) || m.wifi.on_phones_hotspot());
    return path;
}

// "transport" says "ble" whenever the link is not on the local network, so also over the relay and
// with no link at all; "path" is what tells these apart.
Json link_view(const Machine& m, std::string_view /*arg*/) {
    const Stores& stores = m.step.stores();
    return {
        {"phase", to_ascii_lower(name_of(m.link.phase()))},
        {"paired", m.step.paired()},
        {"internet", m.step.saved().internet},
        {"pairing", m.link.pairing()},
        {"pair_error", m.pairing.error()},
        {"peer_full", m.pairing.peer_full()},
        {"serving", m.channel.serving()},
        {"gate", m.channel.gate_open()},
        {"bridge", m.bridge.device()},
        {"peers", m.bridge.peers()},
        {"me", stores.me.transform(&Contact::json)},
        {"call_sim", m.calls.call_sim()},
        {"call_on", m.calls.call_on()},
        {"sms_shared", stores.sms_state_offered},
        {"sms_deletes", stores.sms_del_offered},
        {"sms_del_refused", stores.sms_del_refused},
        {"transport", m.channel.over_lan() ? "lan" : "ble"},
        {"lan_via", m.lan.connection().via},
        {"lan_diag", lan_matters(m) ? m.lan.diag().transform(&core::NetDiag::to_json) : std::nullopt},
        {"lan_refused", lan_matters(m) ? m.lan.refused() : std::nullopt},
        {"path", path_view(m)},
    };
}

// clang-format off
constexpr Route<Builder> views[] = {
    {"link",         link_view},
    {"code_check",   [](const Machine&, std::string_view arg)   { return TypedCode::check(arg); }},
    {"call",         [](const Machine& m, std::string_view)     { return m.calls.view(); }},
    {"missed",       [](const Machine& m, std::string_view)     { return Json(m.missed.badge_count()); }},
    {"calls",        [](const Machine& m, std::string_view)     { return calls_view(m.step.stores()); }},
    {"threads",      [](const Machine& m, std::string_view)     { return threads_view(m.step.stores()); }},
    {"thread",       [](const Machine& m, std::string_view arg) { return thread_view(m.step.stores(), arg); }},
    {"contacts",     [](const Machine& m, std::string_view)     { return contacts_view(m.step.stores()); }},
    {"files",        [](const Machine& m, std::string_view)     { return m.files.view(); }},
    {"browse",       [](const Machine& m, std::string_view)     { return m.browse.view(); }},
    {"browse_items", [](const Machine& m, std::string_view arg) { return m.browse.items(arg); }},
    {"log",          [](const Machine& m, std::string_view)     { return m.log_relay.view(); }},
    {"adbqr",        [](const Machine& m, std::string_view)     { return m.adb_qr.view(); }},
};
// clang-format on

}  // namespace

// An unknown name gives a default Json rather than an error. Views that take no argument ignore
// `arg`.
Json Machine::view(std::string_view what, std::string_view arg) const {
    Builder* build = find_route(views, what);
    return build ? build(*this, arg) : Json();
}

// Zero `offer_addresses` has three causes: no offer, a held one, which `offer()` hides, or one
// without addresses. `pairing` tells them apart as None or TypedCode, Held, and Offer.
LinkFacts Machine::link_facts() const {
    const Saved& saved = step.saved();
    return {
        .paired = step.paired(),
        .paired_over_ble = saved.ble,
        .knows_lan_place = saved.lan_last.has_value(),
        .lan_failures = lan.failures(),
        .internet = saved.internet,
        .pairing = pairing_stage(),
        .offer_addresses = pairing.offer() ? pairing.offer()->ips.size() : 0,
        .forget_pending = link.forget_pending(),
        .link_up = channel.link_up(),
        .relay_link = channel.over_relay(),
        .has_call = calls.exists(),
    };
}

// `Pairing` knows nothing of a search, so the search is asked first. When a phone proves right,
// the search ends just before `pair_here` begins the attempt, and the stage goes from TypedCode to
// Offer.
PairingStage Machine::pairing_stage() const {
    return typed_code.searching() ? PairingStage::TypedCode : pairing.stage();
}

}  // namespace kavex::engine
