#include "engine/pairing/pairing.hpp"

#include "kavex_base/base64.hpp"
#include "kavex_base/text.hpp"
#include "kavex_core/network.hpp"
#include "kavex_core/qr_image.hpp"

namespace kavex::engine {
namespace {

constexpr auto offer_lifetime = 25s;

}  // namespace

std::optional<core::Offer> offer_from_data_url(std::string_view data) {
    if (const auto comma = data.find(','); comma != std::string_view::npos) data.remove_prefix(comma + 1);
    return unb64_standard(trim(data)).and_then(core::offer_from_image);
}

PairingStage Pairing::stage() const {
    if (!attempt_) return PairingStage::None;
    return attempt_->peer_full ? PairingStage::Held : PairingStage::Offer;
}

const core::Offer* Pairing::offer() const {
    return stage() == PairingStage::Offer ? &attempt_->offer : nullptr;
}

std::optional<std::string> Pairing::peer_full() const {
    return attempt_ ? attempt_->peer_full : std::nullopt;
}

void Pairing::pair_with(core::Offer offer) {
    begin(std::move(offer), step_.in(offer_lifetime));
    if (channel_.link_up()) {
        // It may lead to another phone. Waiting for it to report its loss would let a new link overtake
        // that report.
        link_.disconnect_link();
        link_.on_disconnected("link closed");
    } else {
        hub_.want_scan();
    }
    step_.changed(View::Link);
}

void Pairing::pair_here(core::Offer offer, Timestamp deadline) {
    begin(std::move(offer), deadline);
    send_pair(false);
    step_.changed(View::Link);
}

void Pairing::begin(core::Offer offer, Timestamp deadline) {
    start_afresh();
    attempt_ = Attempt{.offer = std::move(offer), .deadline = deadline};
}

void Pairing::start_afresh() {
    attempt_.reset();
    error_.reset();
    lan_.start_afresh();
}

void Pairing::fail(std::string_view error) {
    error_ = error;
    step_.changed(View::Link);
}

void Pairing::replace() {
    if (stage() != PairingStage::Held) return;
    attempt_->peer_full.reset();
    attempt_->deadline = step_.in(offer_lifetime);
    attempt_->replace_chosen = true;

    if (channel_.link_up()) {
        step_.note("pairing: user chose replace, resending pair");
        send_pair(true);
    } else {
        step_.note("pairing: user chose replace, the link went meanwhile: connecting again");
        hub_.want_scan();
    }
    step_.changed(View::Link);
}

void Pairing::cancel() {
    attempt_.reset();
    if (!channel_.secure()) link_.disconnect_link();
    hub_.want_scan();
    step_.changed(View::Link);
}

void Pairing::find_phone() {
    if (offer()) step_.emit(BleCmd::Scan{.pairing = true});
    if (offer() && !lan_.resting()) {
        step_.emit(
            LanCmd::Pair{.addrs = offer()->ips, .port = offer()->port.value_or(core::usual_phone_port)});
    } else {
        step_.emit(LanCmd::Stop{});
    }
}

void Pairing::on_link_up() {
    step_.note("{}: connected, sending the pairing", channel_.over_lan() ? "lan" : "link");
    // Over Bluetooth the choice is not carried to a new link: a phone that is still full asks again.
    send_pair(channel_.over_lan() && attempt_->replace_chosen);
}

void Pairing::send_pair(bool replace) {
    const auto build = channel_.over_lan() ? core::lan_pair_message : core::pair_message_multi;
    channel_.send_plain(build(identity_.key, attempt_->offer, identity_.peer_kind(), replace));
}

void Pairing::on_link_lost(std::optional<Medium> was) {
    if (stage() == PairingStage::Held && was != Medium::Lan) attempt_.reset();
}

// Anyone could have sent this. The handshake that follows shows whether it was the offer's phone.
void Pairing::on_pair_ok() {
    if (!offer()) return;
    const std::string phone = b64(offer()->phone_pub);
    start_afresh();
    channel_.close_session();  // one may have opened under the old pairing while the offer was out
    if (step_.saved().bridge_pub != phone) hub_.phone_replaced();
    if (channel_.over_lan()) lan_.await_proof();

    Saved& saved = step_.saved();
    saved.bridge_pub = phone;
    saved.internet = false;
    saved.ble = !channel_.over_lan();
    step_.save_now();
    step_.note("pairing: done");
    session_.reset();  // a handshake still pending was made for the old pairing
    session_.start_hello();
    step_.changed(View::Link);
}

void Pairing::on_pair_err(const Json& message) {
    const std::string& error = message["err"].text();
    // An offer without addresses was meant for Bluetooth; the local network was only worth a try.
    if (offer() && offer()->ips.empty() && channel_.over_lan() && (error == "bad token" || error == "off")) {
        step_.note("pairing: not over Wi-Fi ({}), Bluetooth goes on", error);
        lan_.rest_until(attempt_->deadline);
    } else {
        step_.note("pairing: refused ({})", error);
        attempt_.reset();
        fail(error.empty() ? "refused" : error);
    }
    link_.disconnect_link();
}

void Pairing::on_peer_full(const Json& message) {
    if (!offer()) return;
    attempt_->peer_full = message["kind"].as_text().value_or("other");
    attempt_->replace_chosen = false;
    step_.note("pairing: full (same kind: {}), awaiting user choice", *attempt_->peer_full);
    step_.changed(View::Link);
}

void Pairing::expire_offer() {
    if (!offer() || step_.now() <= attempt_->deadline) return;
    attempt_.reset();
    fail(channel_.link_up() ? "found, not linked" : "no bridge answered");
    link_.disconnect_link();
    step_.emit(BleCmd::Stop{});
    step_.emit(LanCmd::Stop{});
    hub_.want_scan();
}

}  // namespace kavex::engine
